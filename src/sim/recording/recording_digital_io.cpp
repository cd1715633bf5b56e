/*
 * Forwards each digital I/O call to the inner object and returns its result unchanged. Each call
 * is kept as one line, "name args -> result", followed by any value the call read. transcript
 * joins the lines, ending each with a newline.
 */
#include "sim/recording/recording_digital_io.h"

#include <charconv>

namespace gt::sim {

namespace {

std::string number(std::int32_t value) { return std::to_string(value); }

std::string number(float value) {
    char text[32];
    // to_chars without a format gives the shortest text that reads back to the same float: 6.0f
    // gives "6" and 0.1f gives "0.1".
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

}  // namespace

std::string RecordingDigitalIo::transcript() const {
    std::string text;
    for (const auto& call : calls_) text += call + "\n";
    return text;
}

std::int32_t RecordingDigitalIo::record(const std::string& call, std::int32_t result, const std::string& output) {
    // The output part, with its leading space, is added only when it is non-empty, so only dIn
    // lines carry one.
    calls_.push_back(call + " -> " + number(result) + (output.empty() ? "" : " " + output));
    return result;
}

std::int32_t RecordingDigitalIo::declareRevision(float revision) {
    return record("declareRevision " + number(revision), inner_.declareRevision(revision));
}

std::int32_t RecordingDigitalIo::errHandling(std::int32_t reporting, std::int32_t handling) {
    return record("errHandling " + number(reporting) + ", " + number(handling),
                  inner_.errHandling(reporting, handling));
}

std::int32_t RecordingDigitalIo::dConfigPort(std::int32_t board, std::int32_t port, std::int32_t direction) {
    return record("dConfigPort " + number(board) + ", " + number(port) + ", " + number(direction),
                  inner_.dConfigPort(board, port, direction));
}

std::int32_t RecordingDigitalIo::dOut(std::int32_t board, std::int32_t port, std::int32_t value) {
    return record("dOut " + number(board) + ", " + number(port) + ", " + number(value),
                  inner_.dOut(board, port, value));
}

std::int32_t RecordingDigitalIo::dIn(std::int32_t board, std::int32_t port, std::uint16_t& value) {
    // The inner call runs before the line is built so that value holds what it read. The value is
    // widened to int32 so that it prints as a number.
    const auto result = inner_.dIn(board, port, value);
    return record("dIn " + number(board) + ", " + number(port), result, "value=" + number(std::int32_t{value}));
}

}  // namespace gt::sim
