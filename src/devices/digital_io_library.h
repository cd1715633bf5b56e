#pragma once

#include <cstdint>
#include <string>

namespace gt {

// Result codes of the digital I/O board library: 0 is success, anything else is the library's
// own code, which errorText turns into words.
namespace digitalIoResult {
constexpr std::int32_t ok = 0;
constexpr std::int32_t noBoard = 1;         // no board installed under that number
constexpr std::int32_t badPort = 2;         // the board has no such port
constexpr std::int32_t badDirection = 3;    // neither input nor output
constexpr std::int32_t wrongDirection = 4;  // a write to an input port, or a read of an output port
constexpr std::int32_t badValue = 5;        // a port value outside 0 … 255
constexpr std::int32_t boardFault = 6;      // the board stopped answering
}  // namespace digitalIoResult

// Ports and directions as the library numbers them: the first 8255-type port group of a board.
namespace digitalIoPort {
constexpr std::int32_t firstPortA = 10;
constexpr std::int32_t firstPortB = 11;
constexpr std::int32_t firstPortCLow = 12;   // four lines
constexpr std::int32_t firstPortCHigh = 13;  // four lines
constexpr std::int32_t output = 1;
constexpr std::int32_t input = 2;
}  // namespace digitalIoPort

// The digital I/O board library, shaped after the calls the program makes: declare the revision
// it was written for, choose how errors are handled, configure a port's direction, write a port,
// read a port. The port calls take the board number first; every call returns a result code
// (digitalIoResult). The library itself shows nothing: errorText gives the words for a code so
// that the program can tell the operator.
class DigitalIoLibrary {
public:
    virtual ~DigitalIoLibrary() = default;

    virtual std::int32_t declareRevision(float revision) = 0;
    virtual std::int32_t errHandling(std::int32_t reporting, std::int32_t handling) = 0;
    virtual std::int32_t dConfigPort(std::int32_t board, std::int32_t port, std::int32_t direction) = 0;
    virtual std::int32_t dOut(std::int32_t board, std::int32_t port, std::int32_t value) = 0;
    virtual std::int32_t dIn(std::int32_t board, std::int32_t port, std::uint16_t& value) = 0;

    virtual std::string errorText(std::int32_t code) = 0;
};

// The words of the library's result codes that every backend shares.
inline std::string digitalIoErrorText(std::int32_t code) {
    switch (code) {
        case digitalIoResult::ok: return "No error";
        case digitalIoResult::noBoard: return "Invalid board number: no digital I/O board is installed under it";
        case digitalIoResult::badPort: return "Invalid digital port";
        case digitalIoResult::badDirection: return "Invalid port direction";
        case digitalIoResult::wrongDirection: return "The port is configured for the other direction";
        case digitalIoResult::badValue: return "Port value out of range";
        case digitalIoResult::boardFault: return "The digital I/O board does not answer";
        default: return "Digital I/O error " + std::to_string(code);
    }
}

}  // namespace gt
