/*
 * Runs each command straight through the interpreter in process and turns its response into what
 * the TCP client would give: either a framed reply, or a ControllerError for no answer, a dropped
 * link or a garbled frame. A refused command is followed by a TC1 query whose text goes into the
 * error. A successful setAddress must come before any command is accepted.
 */
#include "sim/controller/simulated_connection.h"

#include "core/errors.h"
#include "core/trimmed_text.h"
#include "net/controller_address.h"
#include "net/controller_reply.h"

namespace gt::sim {

using Failure = ControllerError::Failure;

SimulatedConnection::SimulatedConnection(ControllerInterpreter& controller, Host& host)
    : controller_(controller), host_(host) {}

void SimulatedConnection::setAddress(const std::string& address) {
    // Cleared before parsing, so if parsing throws, no earlier address stays set and later
    // commands fail until a valid one is given.
    address_.clear();
    parseControllerAddress(address);
    address_ = address;
}

std::string SimulatedConnection::command(const std::string& command, const std::string&, const std::string& prompt,
                                         bool trim) {
    if (address_.empty())
        throw ControllerError(Failure::address, controllerAddressTitle,
                              "No controller address set for \"" + command + "\"");
    // Only the first character of the prompt serves as the framing mark; with no prompt, ':' is
    // used.
    const char promptMark = prompt.empty() ? ':' : prompt.front();
    auto send = [&](const std::string& text) {
        const auto response = controller_.execute(text, host_.now() * 86400.0);
        if (response.kind == ControllerResponse::Kind::noReply) {
            // A no-reply response costs the full time-out on the host's clock before the error is
            // thrown.
            host_.elapse(timeoutSeconds);
            throw ControllerError(Failure::link, "Controller link: no answer within 2 s",
                                  "No answer from the controller at " + address_ + " to \"" + text + "\" within 2 s");
        }
        // Every other response costs one command's time. For a dropped link this time is taken
        // before the loss is reported, so the lost-link routine starts at the later time.
        host_.elapse(commandSeconds);
        if (response.kind == ControllerResponse::Kind::linkDropped) {
            controller_.linkLost(host_.now() * 86400.0);
            throw ControllerError(Failure::link, "Controller link: closed by the controller",
                                  "The controller at " + address_ + " closed the link during \"" + text + "\"");
        }
        // An empty result from frameReply means the reply could not be framed.
        auto framed = frameReply(response.text, promptMark);
        if (!framed)
            throw ControllerError(Failure::link, "Controller link: garbled reply",
                                  "Garbled reply from the controller to \"" + text + "\"");
        return *framed;
    };
    const FramedReply reply = send(command);
    // A refused TC1, or empty TC1 text, leaves the message naming only the command.
    if (reply.refused) {
        // The reason query goes through send as well, so it costs another command's time and can
        // itself throw a link error.
        const FramedReply reason = send("TC1");
        const std::string text = trimmedText(reason.data);
        throw ControllerError(Failure::answer, controllerRefusedTitle,
                              "The controller refused \"" + command + "\"" +
                                  (reason.refused || text.empty() ? std::string() : ": " + text));
    }
    return trim ? trimmedText(reply.data) : reply.data;
}

}  // namespace gt::sim
