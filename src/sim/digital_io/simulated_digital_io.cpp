/*
 * Simulates the digital I/O board. Every port call first passes refusal(), which uses up a pending
 * fault for that call name or else checks the board number and port range. The call then checks
 * the port's configured direction. Directions and written values are kept per port, indexed from
 * firstPortA. Reading port A builds the encoder byte from the slide's count and the value last
 * written to port C low.
 */
#include "sim/digital_io/simulated_digital_io.h"

#include <stdexcept>

namespace gt::sim {

namespace {

using namespace digitalIoPort;

// Only the two half ports take 4-bit values.
bool halfPort(std::int32_t port) { return port == firstPortCLow || port == firstPortCHigh; }

}  // namespace

void SimulatedDigitalIo::failNextCall(const std::string& call, std::int32_t code) {
    if (call != "dConfigPort" && call != "dOut" && call != "dIn")
        throw std::invalid_argument("no digital I/O port call named \"" + call + "\"");
    // A second fault for the same call replaces the first; only one is kept per name.
    pendingFaults_[call] = code;
}

std::int32_t SimulatedDigitalIo::written(std::int32_t port) const {
    // A port outside A to C high reads -1, the same as a port never written.
    return port >= firstPortA && port <= firstPortCHigh ? written_[port - firstPortA] : -1;
}

std::int32_t SimulatedDigitalIo::refusal(const char* call, std::int32_t board, std::int32_t port) {
    // A pending fault comes before every other check and is used up by this one call, even when
    // the board or port is wrong.
    if (auto fault = pendingFaults_.find(call); fault != pendingFaults_.end()) {
        const std::int32_t code = fault->second;
        pendingFaults_.erase(fault);
        return code;
    }
    if (board != boardNumber_) return digitalIoResult::noBoard;
    if (port < firstPortA || port > firstPortCHigh) return digitalIoResult::badPort;
    return digitalIoResult::ok;
}

std::int32_t SimulatedDigitalIo::declareRevision(float) { return digitalIoResult::ok; }

std::int32_t SimulatedDigitalIo::errHandling(std::int32_t, std::int32_t) { return digitalIoResult::ok; }

std::int32_t SimulatedDigitalIo::dConfigPort(std::int32_t board, std::int32_t port, std::int32_t direction) {
    if (const auto code = refusal("dConfigPort", board, port)) return code;
    // A direction other than input or output is refused and leaves the port's earlier direction in
    // place.
    if (direction != input && direction != output) return digitalIoResult::badDirection;
    direction_[port - firstPortA] = direction;
    return digitalIoResult::ok;
}

std::int32_t SimulatedDigitalIo::dOut(std::int32_t board, std::int32_t port, std::int32_t value) {
    if (const auto code = refusal("dOut", board, port)) return code;
    // A port not configured for output, including one never configured, is refused.
    if (direction_[port - firstPortA] != output) return digitalIoResult::wrongDirection;
    // Half ports take 0 to 15 and full ports 0 to 255, so 16 written to port C high is refused.
    if (value < 0 || value > (halfPort(port) ? 15 : 255)) return digitalIoResult::badValue;
    written_[port - firstPortA] = value;
    return digitalIoResult::ok;
}

std::int32_t SimulatedDigitalIo::dIn(std::int32_t board, std::int32_t port, std::uint16_t& value) {
    // value is zeroed first so that every refused read returns 0.
    value = 0;
    if (const auto code = refusal("dIn", board, port)) return code;
    if (direction_[port - firstPortA] != input) return digitalIoResult::wrongDirection;
    // Only port A carries data; any other input port reads 0. If port C low was never written, -1
    // goes in as its selector.
    if (port == firstPortA) value = encoderPortByte(slide_.encoderCount(), written_[firstPortCLow - firstPortA]);
    return digitalIoResult::ok;
}

}  // namespace gt::sim
