#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "net/tcp_controller_connection.h"

namespace gt::testing {

// A connection of a test's own to a controller served over TCP (gear-rig-sim), asking it with
// the controller's own commands how its axes stand.
class ControllerProbe {
public:
    explicit ControllerProbe(const std::string& address) { link_.setAddress(address); }

    std::string ask(const std::string& command) { return link_.command(command, "\r", ":", true); }
    // Both axes at rest with their motors off, as "TS" tells it.
    bool machineOff();
    // Both motors off and both spindles standing still, as "TS" and the velocities of "TV" tell it:
    // a motor switched off while its axis still turns leaves it coasting, which "TS" alone does
    // not show.
    bool machineAtRest();
    // Both axes in motion with their motors on.
    bool machineRunning();
    // An axis in motion.
    bool anyAxisMoving();
    // Asks `done` every 20 ms until it holds or `limit` has passed; whether it held.
    template <typename Done>
    static bool within(std::chrono::milliseconds limit, Done done) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    void close() { link_.disconnect(); }

private:
    TcpControllerConnection link_;
};

}  // namespace gt::testing
