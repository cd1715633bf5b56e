#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "devices/digital_io_library.h"
#include "sim/rig/center_distance_slide.h"

namespace gt::sim {

// The digital I/O board on the simulated rig, wired to the center-distance slide's encoder: port
// A carries the encoder byte that the value on port C low selects, port B reads 0, port C high is
// written and kept. Ports must be configured before use, inputs are read and outputs written;
// half ports (C low, C high) take values up to 15. One board, under the number it is given.
// Faults on demand: the next call of a name fails with a code.
class SimulatedDigitalIo : public DigitalIoLibrary {
public:
    explicit SimulatedDigitalIo(const CenterDistanceSlide& slide, std::int32_t boardNumber = 1)
        : slide_(slide), boardNumber_(boardNumber) {}

    // The next call named `call` (dConfigPort, dOut or dIn) fails with `code` and does nothing
    // else. Throws std::invalid_argument for a name that is no port call.
    void failNextCall(const std::string& call, std::int32_t code = digitalIoResult::boardFault);

    // What the program last wrote to a port, -1 when never written (for tests).
    std::int32_t written(std::int32_t port) const;

    std::int32_t declareRevision(float revision) override;
    std::int32_t errHandling(std::int32_t reporting, std::int32_t handling) override;
    std::int32_t dConfigPort(std::int32_t board, std::int32_t port, std::int32_t direction) override;
    std::int32_t dOut(std::int32_t board, std::int32_t port, std::int32_t value) override;
    std::int32_t dIn(std::int32_t board, std::int32_t port, std::uint16_t& value) override;
    std::string errorText(std::int32_t code) override { return digitalIoErrorText(code); }

private:
    std::int32_t refusal(const char* call, std::int32_t board, std::int32_t port);

    const CenterDistanceSlide& slide_;
    std::int32_t boardNumber_;
    std::array<std::int32_t, 4> direction_{};  // by port - firstPortA; 0 not configured
    std::array<std::int32_t, 4> written_{-1, -1, -1, -1};
    std::map<std::string, std::int32_t> pendingFaults_;
};

}  // namespace gt::sim
