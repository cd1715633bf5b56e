/*
 * Acts as the PCI controller library in process: one controller under controllerNumber, one handle
 * once opened, and each command run by the interpreter with its time taken on the host's clock. A
 * reply that does not fit the caller's capacity is cut, and the rest is kept as the additional
 * response. additionalResponseLength and additionalResponse then hand that rest out in pieces
 * until the next command clears it. error() turns each result code into text, reading the
 * interpreter's refusal text for a command error.
 */
#include "sim/controller/simulated_controller_library.h"

namespace gt::sim {

namespace {
// Keeps at most capacity - 1 characters, leaving room for a terminator as a C buffer would;
// capacity 0 yields an empty string. For example, capacity 4 turns "12345" into "123".
void fill(std::string& buffer, std::string text, std::size_t capacity) {
    if (capacity == 0)
        text.clear();
    else if (text.size() >= capacity)
        text.resize(capacity - 1);
    buffer = std::move(text);
}
}  // namespace

SimulatedControllerLibrary::SimulatedControllerLibrary(ControllerInterpreter& controller, Host& host)
    : controller_(controller), host_(host) {}

std::int32_t SimulatedControllerLibrary::open(std::int32_t number, std::intptr_t, std::int32_t& handle) {
    // Any other number finds no controller and leaves handle untouched.
    if (number != controllerNumber) return controllerResult::noController;
    open_ = true;
    // There is no check for an already open controller; the handle is always openHandle.
    handle = openHandle;
    return controllerResult::ok;
}

std::int32_t SimulatedControllerLibrary::command(std::int32_t handle, std::string_view command, std::string& reply,
                                                 std::size_t capacity) {
    // The additional response of the previous command is dropped at the start of every call, even
    // one that then fails on its handle.
    additional_.clear();
    if (!valid(handle)) {
        reply.clear();
        return controllerResult::notOpen;
    }
    const auto response = controller_.execute(command, host_.now() * 86400.0);
    switch (response.kind) {
        case ControllerResponse::Kind::noReply:
            host_.elapse(timeoutSeconds);
            reply.clear();
            return controllerResult::timeout;
        case ControllerResponse::Kind::linkDropped:
            host_.elapse(commandSeconds);
            reply.clear();
            return controllerResult::linkLost;
        case ControllerResponse::Kind::answered: break;
    }
    host_.elapse(commandSeconds);
    // A reply exactly capacity long does not fit either, since one byte stays free: with capacity
    // 4, "ABCD" returns "ABC" and keeps "D". Capacity 0 skips this branch, giving an empty reply
    // with nothing kept.
    if (capacity > 0 && response.text.size() >= capacity) {
        fill(reply, response.text, capacity);
        additional_ = response.text.substr(reply.size());
        return controllerResult::replyTooLong;
    }
    fill(reply, response.text, capacity);
    // A bare "?" is the controller's refusal and comes back as a command error, with the "?" still
    // in the reply.
    return response.text == "?" ? controllerResult::commandError : controllerResult::ok;
}

std::int32_t SimulatedControllerLibrary::error(std::int32_t, std::int32_t code, std::string& text,
                                               std::size_t capacity) {
    std::string description;
    switch (code) {
        case controllerResult::ok: description = "No error"; break;
        // The refusal text is read from the interpreter at the time of this call.
        case controllerResult::commandError: description = "Command error: " + controller_.refusalText(); break;
        case controllerResult::replyTooLong:
            description = "Reply longer than the buffer: the rest is the additional response";
            break;
        case controllerResult::timeout: description = "Time-out: the controller did not answer"; break;
        case controllerResult::notOpen: description = "No controller open with this handle"; break;
        case controllerResult::noController: description = "No controller found with this number"; break;
        case controllerResult::linkLost: description = "The controller stopped answering on the bus"; break;
        default: description = "Unknown error code " + std::to_string(code); break;
    }
    fill(text, description, capacity);
    // error() itself returns ok for every code, unknown ones included.
    return controllerResult::ok;
}

std::int32_t SimulatedControllerLibrary::additionalResponseLength(std::int32_t handle, std::int32_t& length) {
    if (!valid(handle)) return controllerResult::notOpen;
    length = static_cast<std::int32_t>(additional_.size());
    return controllerResult::ok;
}

std::int32_t SimulatedControllerLibrary::additionalResponse(std::int32_t handle, std::string& response,
                                                            std::size_t capacity) {
    if (!valid(handle)) return controllerResult::notOpen;
    fill(response, additional_, capacity);
    // Only the part handed out is erased, so repeated calls walk through the rest. For example, 10
    // characters kept and capacity 4 give 3, 3, 3 and then 1.
    additional_.erase(0, response.size());
    return controllerResult::ok;
}

std::int32_t SimulatedControllerLibrary::close(std::int32_t handle) {
    if (!valid(handle)) return controllerResult::notOpen;
    // After close(), every call that takes a handle returns notOpen until open() runs again.
    open_ = false;
    return controllerResult::ok;
}

}  // namespace gt::sim
