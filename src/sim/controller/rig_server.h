#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "sim/controller/controller_interpreter.h"

namespace gt::sim {

// Serves the simulated controller on loopback TCP, as an Ethernet controller would: command
// lines ended by CR (or LF) in, answers in the controller's reply format out; a dropped-link
// fault closes the client's connection, a no-reply fault leaves the command unanswered.
// Clients are served one command at a time, in arrival order, on one thread. While a downloaded
// program runs, the server lets it go on every `programStepMs` between commands; a client's
// connection closing, by the client or by the fault, is a lost link to the program (#LINKLOST).
class RigServer {
public:
    // Listens on 127.0.0.1:`port` (0 takes a free port); `clock` gives the rig time of each
    // command in seconds. Throws std::runtime_error when the port cannot be taken.
    RigServer(ControllerInterpreter& controller, std::function<double()> clock, int port = 0);
    ~RigServer();
    RigServer(const RigServer&) = delete;
    RigServer& operator=(const RigServer&) = delete;

    static constexpr int programStepMs = 10;

    int port() const { return port_; }
    // The clients connected now; read from any thread.
    int clientCount() const { return clientCount_; }
    // Serves on a thread of its own until stop().
    void start();
    // Serves in the calling thread until stop() (from another thread or a signal handler).
    void run();
    void stop();

private:
    struct Client {
        int socket;
        std::string received;
    };
    bool serveClient(Client& client);  // false when the client is gone
    void closeAll();

    ControllerInterpreter& controller_;
    std::function<double()> clock_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::vector<Client> clients_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> clientCount_{0};
};

}  // namespace gt::sim
