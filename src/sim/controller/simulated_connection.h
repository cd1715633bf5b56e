#pragma once

#include <string>

#include "core/host.h"
#include "devices/controller_connection.h"
#include "sim/controller/controller_interpreter.h"

namespace gt::sim {

// The Ethernet communication object's face of the simulated controller, in process, with no
// socket: the same framing, refusals ("?" then "TC1") and failures as the TCP client, on the
// host's clock. Any valid address reaches the simulated controller.
class SimulatedConnection : public ControllerConnection {
public:
    static constexpr double commandSeconds = 0.002;
    static constexpr double timeoutSeconds = 2.0;

    SimulatedConnection(ControllerInterpreter& controller, Host& host);

    void setAddress(const std::string& address) override;
    std::string command(const std::string& command, const std::string& terminator, const std::string& prompt,
                        bool trim) override;

    const std::string& address() const { return address_; }

private:
    ControllerInterpreter& controller_;
    Host& host_;
    std::string address_;
};

}  // namespace gt::sim
