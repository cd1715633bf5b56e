#pragma once

#include "devices/digital_io_library.h"

namespace gt {

// The digital I/O library on a machine without the board: the set-up calls succeed, as the
// library's do, and every port call fails as it fails for a board number that names no board.
class MissingDigitalIoLibrary : public DigitalIoLibrary {
public:
    std::int32_t declareRevision(float) override { return digitalIoResult::ok; }
    std::int32_t errHandling(std::int32_t, std::int32_t) override { return digitalIoResult::ok; }
    std::int32_t dConfigPort(std::int32_t, std::int32_t, std::int32_t) override { return digitalIoResult::noBoard; }
    std::int32_t dOut(std::int32_t, std::int32_t, std::int32_t) override { return digitalIoResult::noBoard; }
    std::int32_t dIn(std::int32_t, std::int32_t, std::uint16_t& value) override {
        value = 0;
        return digitalIoResult::noBoard;
    }
    std::string errorText(std::int32_t code) override { return digitalIoErrorText(code); }
};

}  // namespace gt
