/*
 * Runs a mosquitto broker as a child process on a loopback port. The constructor picks the port
 * once and writes the configuration, so every later start listens on that same port. start spawns
 * the broker and polls until it accepts connections, and stop sends SIGTERM, then SIGKILL if
 * needed. freeze and killFrozen let a test suspend the broker and then kill it without an orderly
 * shutdown. pid_ is -1 whenever no child is running, so stop and killFrozen do nothing then.
 */
#include "mosquitto/local_broker.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

extern char** environ;

namespace gt::testing {

namespace {

// Upper bound for both start and stop; with the 20 ms poll interval this gives about 250 checks.
constexpr auto brokerWait = std::chrono::seconds(5);
constexpr auto pollInterval = std::chrono::milliseconds(20);

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Binding to port 0 makes the kernel choose a free port, and getsockname reads the chosen port
// back.
int freePort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    auto address = loopback(0);
    socklen_t length = sizeof address;
    if (socket < 0 || ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no free port on loopback");
    ::close(socket);
    return ntohs(address.sin_port);
}

// A connect that succeeds means the broker is already listening; the socket is closed at once
// either way.
bool accepts(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    const auto address = loopback(port);
    const bool connected = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return connected;
}

}  // namespace

LocalBroker::LocalBroker() : port_(freePort()) {
    // Started as root, the broker drops to its own user: a folder it cannot write keeps no
    // session over a restart, and what comes before a subscriber is back is lost to it.
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::all);
    // queue_qos0_messages makes the persistent session of an absent subscriber also keep QoS 0
    // messages.
    dir_.write("broker.conf", "listener " + std::to_string(port_) +
                                  " 127.0.0.1\n"
                                  "allow_anonymous true\n"
                                  "persistence true\n"
                                  "persistence_location " +
                                  dir_.path().string() +
                                  "/\n"
                                  "autosave_interval 1\n"
                                  "autosave_on_changes true\n"
                                  "queue_qos0_messages true\n"
                                  "log_dest none\n");
}

// stop throws only after it has already killed and reaped the broker, so nothing is left running
// and the error can be dropped.
LocalBroker::~LocalBroker() {
    try {
        stop();
    } catch (const std::exception&) {
        // A broker that would not end was killed; nothing more to do.
    }
}

void LocalBroker::start() {
    const std::string config = (dir_ / "broker.conf").string();
    const char* arguments[] = {GT_MOSQUITTO_BROKER, "-c", config.c_str(), nullptr};
    // argv[0] is the binary itself, and the child inherits this process's environment.
    if (posix_spawn(&pid_, GT_MOSQUITTO_BROKER, nullptr, nullptr, const_cast<char* const*>(arguments), environ) != 0)
        throw std::runtime_error("the broker " GT_MOSQUITTO_BROKER " could not be started");
    const auto until = std::chrono::steady_clock::now() + brokerWait;
    // Returns only once the port accepts, so callers can connect right away.
    while (!accepts(port_)) {
        if (std::chrono::steady_clock::now() > until)
            throw std::runtime_error("the broker does not accept connections");
        std::this_thread::sleep_for(pollInterval);
    }
}

// Also covers a second call, or a call after killFrozen, since both reset pid_.
void LocalBroker::stop() {
    if (pid_ < 0) return;
    ::kill(pid_, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + brokerWait;
    // With WNOHANG, waitpid returns 0 while the child still runs, and returns its pid once it has
    // been reaped.
    while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            // Reset before throwing, so the destructor's own stop returns at once.
            pid_ = -1;
            throw std::runtime_error("the broker did not end on SIGTERM");
        }
        std::this_thread::sleep_for(pollInterval);
    }
    pid_ = -1;
}

void LocalBroker::freeze() {
    // A stopped process keeps its sockets open, so clients still see the connection while nothing
    // is read from it.
    if (pid_ >= 0) ::kill(pid_, SIGSTOP);
}

void LocalBroker::killFrozen() {
    if (pid_ < 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace gt::testing
