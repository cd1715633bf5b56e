#pragma once

#include <array>
#include <memory>

#include "comedi/comedi_calls.h"
#include "devices/scanned_acquisition.h"

namespace gt {

// The acquisition unit as a DAQ board in the PC on comedi: each input of the map an analog
// input channel of a subdevice, read with the map's range; the raw sample becomes volts by
// comedi's range table, then the map's scale and offset make it the driver's value. At open
// the board is checked against the map: every mapped subdevice an analog input, every channel
// and range on it, every range in volts. A scan reads the scan's inputs, one call each; comedi
// reads one sample synchronously, so each call is bounded by the board's conversion.
class ComediAcquisition : public ScannedAcquisition {
public:
    ComediAcquisition(AcquisitionMap map, ScanClock clock, std::unique_ptr<ComediCalls> calls);
    ~ComediAcquisition() override;

protected:
    bool connect(std::string& why) override;
    void disconnect() override;
    bool readInputs(std::span<const int> inputs, std::span<float> values, std::string& why) override;

private:
    struct Conversion {
        ComediRange range;
        std::uint32_t maxData = 0;
    };
    std::unique_ptr<ComediCalls> calls_;
    bool open_ = false;
    std::array<Conversion, mappedInputCount> conversions_{};
};

}  // namespace gt
