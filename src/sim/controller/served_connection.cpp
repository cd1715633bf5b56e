/*
 * Reaches the simulated controller through the real TCP client and a loopback RigServer on its own
 * thread. The host's time reaches the server through an atomic that the server's clock reads.
 */
#include "sim/controller/served_connection.h"

#include "net/controller_address.h"

namespace gt::sim {

ServedConnection::ServedConnection(ControllerInterpreter& controller, Host& host)
    : host_(host), server_(controller, [this] { return clock_.load(); }) {
    // Set before start() so the server's first pass already reads the host's time, with the same
    // 86400 scaling used for every call into the interpreter.
    clock_ = host.now() * 86400.0;
    server_.start();
}

ServedConnection::~ServedConnection() { server_.stop(); }

void ServedConnection::setAddress(const std::string& address) {
    // The parse result is not kept; the client is always pointed at the loopback port.
    parseControllerAddress(address);
    client_.setAddress("127.0.0.1:" + std::to_string(server_.port()));
}

std::string ServedConnection::command(const std::string& command, const std::string& terminator,
                                      const std::string& prompt, bool trim) {
    clock_ = host_.now() * 86400.0;
    // Elapse advances the host's clock in its destructor, so the command's time is taken whether
    // client_.command returns or throws.
    struct Elapse {
        Host& host;
        ~Elapse() { host.elapse(commandSeconds); }
    } elapse{host_};
    return client_.command(command, terminator, prompt, trim);
}

}  // namespace gt::sim
