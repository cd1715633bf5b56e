#pragma once

#include <cstdint>
#include <string>

namespace gt {

// One range of comedi's range table: what the lowest and highest raw values stand for.
struct ComediRange {
    double min = 0;
    double max = 0;
    bool volts = true;  // comedi's UNIT_volt; anything else is not read as volts
};

// The comedi calls the analog input makes on one board, so that they can be recorded and the
// board played by a test where there is none.
class ComediCalls {
public:
    virtual ~ComediCalls() = default;
    virtual bool open(const std::string& device) = 0;   // comedi_open
    virtual void close() = 0;                           // comedi_close
    virtual int subdeviceType(unsigned subdevice) = 0;  // comedi_get_subdevice_type
    virtual int channelCount(unsigned subdevice) = 0;   // comedi_get_n_channels
    virtual bool range(unsigned subdevice, unsigned channel, unsigned range,
                       ComediRange& found) = 0;                               // comedi_get_range
    virtual std::uint32_t maxData(unsigned subdevice, unsigned channel) = 0;  // comedi_get_maxdata; 0 on failure
    virtual bool dataRead(unsigned subdevice, unsigned channel, unsigned range,
                          std::uint32_t& data) = 0;  // comedi_data_read, ground-referenced
    virtual std::string lastError() = 0;             // comedi_strerror(comedi_errno())
};

// The calls on comedilib itself.
class ComediLibraryCalls : public ComediCalls {
public:
    ComediLibraryCalls();
    ~ComediLibraryCalls() override;
    ComediLibraryCalls(const ComediLibraryCalls&) = delete;
    ComediLibraryCalls& operator=(const ComediLibraryCalls&) = delete;

    bool open(const std::string& device) override;
    void close() override;
    int subdeviceType(unsigned subdevice) override;
    int channelCount(unsigned subdevice) override;
    bool range(unsigned subdevice, unsigned channel, unsigned range, ComediRange& found) override;
    std::uint32_t maxData(unsigned subdevice, unsigned channel) override;
    bool dataRead(unsigned subdevice, unsigned channel, unsigned range, std::uint32_t& data) override;
    std::string lastError() override;

private:
    void* device_ = nullptr;  // comedi_t*
};

}  // namespace gt
