#pragma once

#include <string>

#include "core/host.h"
#include "devices/controller_connection.h"
#include "net/tcp_controller_connection.h"

namespace gt {

// The real TCP client sent to one fixed address whatever address the program gives it (which is
// still checked as a real one): gear-tester's --controller, which puts a controller served
// elsewhere (gear-rig-sim as a process of its own) in place of the simulated rig's.
class RedirectedConnection : public ControllerConnection {
public:
    RedirectedConnection(Host& clock, std::string address) : address_(std::move(address)), client_(clock) {}

    void setAddress(const std::string& address) override;
    std::string command(const std::string& command, const std::string& terminator, const std::string& prompt,
                        bool trim) override {
        return client_.command(command, terminator, prompt, trim);
    }

private:
    std::string address_;
    TcpControllerConnection client_;
};

}  // namespace gt
