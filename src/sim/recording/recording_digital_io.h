#pragma once

#include <string>
#include <vector>

#include "devices/digital_io_library.h"

namespace gt::sim {

// Passes every call on to another digital I/O library and keeps one line per call, "call
// arguments -> result [value]", so a test can compare the program's calls, their arguments and
// their order with a transcript.
class RecordingDigitalIo : public DigitalIoLibrary {
public:
    explicit RecordingDigitalIo(DigitalIoLibrary& inner) : inner_(inner) {}

    const std::vector<std::string>& calls() const { return calls_; }
    std::string transcript() const;
    void clear() { calls_.clear(); }

    std::int32_t declareRevision(float revision) override;
    std::int32_t errHandling(std::int32_t reporting, std::int32_t handling) override;
    std::int32_t dConfigPort(std::int32_t board, std::int32_t port, std::int32_t direction) override;
    std::int32_t dOut(std::int32_t board, std::int32_t port, std::int32_t value) override;
    std::int32_t dIn(std::int32_t board, std::int32_t port, std::uint16_t& value) override;
    std::string errorText(std::int32_t code) override { return inner_.errorText(code); }

private:
    std::int32_t record(const std::string& call, std::int32_t result, const std::string& output = {});

    DigitalIoLibrary& inner_;
    std::vector<std::string> calls_;
};

}  // namespace gt::sim
