#pragma once

#include <atomic>
#include <string>

#include "core/host.h"
#include "devices/controller_connection.h"
#include "net/tcp_controller_connection.h"
#include "sim/controller/rig_server.h"

namespace gt::sim {

// The simulated controller served on loopback and reached through the real TCP client, so the
// program's Ethernet path runs for real against the simulated rig. The address the program
// sets is checked like a real one and then taken to the loopback server. Each command carries
// the host's time to the server (the rig runs on the program's clock, virtual or not) and
// takes the command's time on it.
class ServedConnection : public ControllerConnection {
public:
    static constexpr double commandSeconds = 0.002;

    ServedConnection(ControllerInterpreter& controller, Host& host);
    ~ServedConnection() override;

    void setAddress(const std::string& address) override;
    std::string command(const std::string& command, const std::string& terminator, const std::string& prompt,
                        bool trim) override;

    int port() const { return server_.port(); }
    TcpControllerConnection& client() { return client_; }

private:
    Host& host_;
    std::atomic<double> clock_{0};
    RigServer server_;
    TcpControllerConnection client_;
};

}  // namespace gt::sim
