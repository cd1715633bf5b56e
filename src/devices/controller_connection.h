#pragma once

#include <string>

namespace gt {

// The Ethernet controller's communication object: a connection address, and one command at a
// time answered with its reply text. Every failure (an address that cannot be reached, a
// command the controller refuses, no reply, a dropped link) raises ControllerError.
class ControllerConnection {
public:
    virtual ~ControllerConnection() = default;

    // Takes the controller's address ("host" or "host:port") and connects to it.
    virtual void setAddress(const std::string& address) = 0;

    // Sends `command` followed by `terminator` and returns the reply that precedes `prompt`;
    // with `trim`, surrounding blanks and line ends are removed from it.
    virtual std::string command(const std::string& command, const std::string& terminator, const std::string& prompt,
                                bool trim) = 0;
};

}  // namespace gt
