/*
 * Serves the controller interpreter over loopback TCP from one poll loop. Each pass waits on a
 * wake pipe, the listener and every client, advances the interpreter to the clock's time, reads
 * from ready clients and then accepts a new one. Client input is buffered until CR or LF, and each
 * complete line is executed in turn. A client that closes, or is cut off by a dropped-link reply,
 * is closed and reported to the interpreter as a lost link. stop() writes to the wake pipe so a
 * blocked poll returns, and run() closes every socket as it ends.
 */
#include "sim/controller/rig_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace gt::sim {

namespace {

// Loops because send may write only part of the text. EINTR retries, and MSG_NOSIGNAL makes a
// closed peer return an error instead of raising SIGPIPE.
void sendAll(int socket, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the client is gone; the next read notices
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

RigServer::RigServer(ControllerInterpreter& controller, std::function<double()> clock, int port)
    : controller_(controller), clock_(std::move(clock)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    // SO_REUSEADDR lets the port be bound again right after an earlier listener on it closed.
    const int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Binding only to the loopback interface keeps the server out of reach of other machines.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 || ::listen(listener_, 8) < 0) {
        const std::string reason = std::strerror(errno);
        ::close(listener_);
        throw std::runtime_error("Cannot serve on 127.0.0.1:" + std::to_string(port) + ": " + reason);
    }
    // With port 0 the kernel picks a free port; getsockname reads back the one taken, so port()
    // reports the real number.
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // The wake pipe lets stop() interrupt poll from another thread. A constructor that throws runs
    // no destructor, so the listener is closed here by hand.
    if (::pipe2(wake_, O_CLOEXEC) < 0) {
        ::close(listener_);
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
}

RigServer::~RigServer() {
    stop();
    closeAll();
    if (listener_ >= 0) ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void RigServer::start() {
    thread_ = std::thread([this] { run(); });
}

void RigServer::stop() {
    // exchange makes sure the wake byte is written only once, however many times stop() is called.
    if (!stopping_.exchange(true)) {
        const char byte = 0;
        [[maybe_unused]] const auto written = ::write(wake_[1], &byte, 1);
    }
    // The join is skipped when stop() runs on the server thread itself, which could never join
    // itself, and when run() was called directly without start().
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void RigServer::closeAll() {
    for (auto& client : clients_) ::close(client.socket);
    clients_.clear();
    clientCount_ = 0;
}

void RigServer::run() {
    while (!stopping_) {
        // Index 0 is the wake pipe, index 1 the listener, and client i sits at i + 2.
        std::vector<pollfd> watched{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const auto& client : clients_) watched.push_back({client.socket, POLLIN, 0});
        // A running program goes on between commands: its waits are kept on the rig's clock.
        const int timeoutMs = controller_.programRunning() ? programStepMs : -1;
        if (::poll(watched.data(), watched.size(), timeoutMs) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Any event on the wake pipe ends the loop; the byte is never read.
        if (watched[0].revents) break;
        // The interpreter is brought up to the clock's time on every pass, including a bare
        // time-out, before any command of this pass runs.
        controller_.advance(clock_());
        // Clients first, then new connections, so indexes into `watched` stay valid.
        for (std::size_t i = clients_.size(); i-- > 0;) {
            // Counting down means erasing client i leaves the lower, still unvisited indexes where
            // they were.
            if (!watched[i + 2].revents) continue;
            if (!serveClient(clients_[i])) {
                ::close(clients_[i].socket);
                // Each closed client, however it ended, is reported as a lost link at the current
                // clock time.
                controller_.linkLost(clock_());
                clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(i));
                // clientCount_ is atomic so that clientCount() can be read from other threads
                // while this loop changes it.
                clientCount_ = static_cast<int>(clients_.size());
            }
        }
        if (watched[1].revents & POLLIN) {
            // Only one connection is accepted per pass; any other pending ones wait in the backlog
            // for the next poll.
            const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (socket >= 0) {
                // TCP_NODELAY sends each short answer at once instead of holding it back to
                // coalesce with later data.
                const int one = 1;
                ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                clients_.push_back({socket, {}});
                clientCount_ = static_cast<int>(clients_.size());
            }
        }
    }
    // Once stopped, the port refuses connections rather than queueing them unanswered.
    closeAll();
    ::close(listener_);
    // Setting -1 keeps the destructor from closing the listener a second time.
    listener_ = -1;
}

bool RigServer::serveClient(Client& client) {
    char buffer[4096];
    const ssize_t n = ::recv(client.socket, buffer, sizeof buffer, 0);
    // n == 0 is an orderly close. EINTR and EAGAIN keep the client connected with nothing new
    // appended.
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return false;
    if (n > 0) client.received.append(buffer, static_cast<std::size_t>(n));
    for (;;) {
        // A CR LF pair yields the line and then an empty line, which the check below skips.
        const auto end = client.received.find_first_of("\r\n");
        if (end == std::string::npos) return true;
        const std::string line = client.received.substr(0, end);
        client.received.erase(0, end + 1);
        if (line.empty()) continue;
        const auto response = controller_.execute(line, clock_());
        // A dropped-link reply ends the client at once, and any lines still buffered are discarded
        // with it.
        if (response.kind == ControllerResponse::Kind::linkDropped) return false;
        // A no-reply response sends nothing, so that command goes unanswered.
        if (response.kind == ControllerResponse::Kind::answered) sendAll(client.socket, response.text);
    }
}

}  // namespace gt::sim
