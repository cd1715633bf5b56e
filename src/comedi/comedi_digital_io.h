#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "devices/digital_io_library.h"

namespace gt {

// The digital I/O board library on Linux's DAQ board library, comedi. Board n is the comedi
// device /dev/comedi(n-1), so the program's default board 1 is the machine's first board. Its
// first digital I/O subdevice of at least 24 lines carries the four ports in the usual 8255 order:
// port A lines 0-7, port B 8-15, port C low 16-19, port C high 20-23. A board that cannot be
// opened, or has no such subdevice, fails every port call with noBoard; the program reports it.
// The device is opened on the first port call for it and stays open until the library goes.
class ComediDigitalIo : public DigitalIoLibrary {
public:
    ComediDigitalIo();
    ~ComediDigitalIo() override;
    ComediDigitalIo(const ComediDigitalIo&) = delete;
    ComediDigitalIo& operator=(const ComediDigitalIo&) = delete;

    std::int32_t declareRevision(float revision) override;
    std::int32_t errHandling(std::int32_t reporting, std::int32_t handling) override;
    std::int32_t dConfigPort(std::int32_t board, std::int32_t port, std::int32_t direction) override;
    std::int32_t dOut(std::int32_t board, std::int32_t port, std::int32_t value) override;
    std::int32_t dIn(std::int32_t board, std::int32_t port, std::uint16_t& value) override;
    std::string errorText(std::int32_t code) override;

private:
    struct OpenBoard {
        void* device = nullptr;  // comedi_t*
        unsigned subdevice = 0;
    };
    // The board's device, opened on first use; none when it cannot be used.
    const OpenBoard* board(std::int32_t number);

    std::map<std::int32_t, OpenBoard> boards_;
    std::string lastFailure_;  // comedi's own words for the last failure
};

}  // namespace gt
