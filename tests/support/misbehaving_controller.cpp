/*
 * A loopback TCP server on its own thread that plays a controller misbehaving in a chosen way. It
 * can stall, stream or trickle unending array data, answer garbage, close or reset the link, or
 * answer through a supplied function. The constructor binds a free port, makes a wake pipe and
 * starts run(). The destructor writes to the pipe, joins the thread and closes every socket. run()
 * polls the pipe, the listener and the clients, serve() splits input into commands at carriage
 * returns, and sendMore() pushes the stream. Connections, commands and bytes sent are counted as
 * they happen.
 */
#include "support/misbehaving_controller.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace gt::testing {

namespace {

constexpr int trickleMilliseconds = 20;

// The zeroed address has port 0, so the kernel picks a free port, which getsockname reads back.
int listenOnLoopback(int& port) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 ||
        ::listen(listener, 8) < 0)
        throw std::runtime_error("cannot listen on loopback");
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return listener;
}

}  // namespace

MisbehavingController::MisbehavingController(Behaviour behaviour) : MisbehavingController(behaviour, nullptr) {}

// With an answer function set, serve() never consults the behaviour, so garbage here is never
// used.
MisbehavingController::MisbehavingController(std::function<std::string(const std::string&)> answer)
    : MisbehavingController(Behaviour::garbage, std::move(answer)) {}

MisbehavingController::MisbehavingController(Behaviour behaviour, std::function<std::string(const std::string&)> answer)
    : behaviour_(behaviour), answer_(std::move(answer)) {
    listener_ = listenOnLoopback(port_);
    if (::pipe2(wake_, O_CLOEXEC) < 0) throw std::runtime_error("pipe");
    thread_ = std::thread([this] { run(); });
}

MisbehavingController::~MisbehavingController() {
    const char byte = 0;
    // A byte on the pipe makes poll return with the pipe readable and run() exit. join() would
    // otherwise wait on a poll with no timeout.
    [[maybe_unused]] const auto written = ::write(wake_[1], &byte, 1);
    thread_.join();
    for (auto& client : clients_) ::close(client.socket);
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

// Returns a port that was free a moment ago and has no listener once its socket closes.
std::string MisbehavingController::addressWithoutListener() {
    int port = 0;
    const int listener = listenOnLoopback(port);
    ::close(listener);
    return "127.0.0.1:" + std::to_string(port);
}

void MisbehavingController::run() {
    for (;;) {
        // Trickling polls with a 20 ms timeout and sends without waiting for POLLOUT, so a byte
        // goes out on every pass.
        const bool trickling = behaviour_ == Behaviour::trickle;
        std::vector<pollfd> watched{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const auto& client : clients_)
            watched.push_back({client.socket, short(POLLIN | (client.sending && !trickling ? POLLOUT : 0)), 0});
        if (::poll(watched.data(), watched.size(), trickling ? trickleMilliseconds : -1) < 0 && errno != EINTR) return;
        if (watched[0].revents) return;
        // Walks backwards so erasing a client does not shift those not yet visited. Client i's
        // poll entry is i + 2, after the pipe and the listener.
        for (std::size_t i = clients_.size(); i-- > 0;) {
            const short events = watched[i + 2].revents;
            bool keep = true;
            if (events & (POLLIN | POLLHUP | POLLERR)) keep = serve(clients_[i]);
            if (keep && clients_[i].sending && (trickling || (events & POLLOUT))) keep = sendMore(clients_[i]);
            if (!keep) {
                ::close(clients_[i].socket);
                clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        // Accepting after the client pass keeps the new socket out of this pass's indexing.
        if (watched[1].revents & POLLIN) {
            const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (socket >= 0) {
                clients_.push_back({socket, {}});
                ++connections_;
            }
        }
    }
}

bool MisbehavingController::serve(Client& client) {
    char buffer[4096];
    const ssize_t n = ::recv(client.socket, buffer, sizeof buffer, 0);
    // 0 means the peer closed. EAGAIN on the nonblocking socket is not fatal, and buffered
    // commands are still processed.
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return false;
    if (n > 0) client.received.append(buffer, static_cast<std::size_t>(n));
    // Commands end at '\r'. A partial command stays in received until its terminator arrives.
    for (auto end = client.received.find('\r'); end != std::string::npos; end = client.received.find('\r')) {
        const std::string command = client.received.substr(0, end);
        client.received.erase(0, end + 1);
        ++commands_;
        if (answer_) {
            answer(client, answer_(command));
            continue;
        }
        switch (behaviour_) {
            // Stall reads commands but never answers.
            case Behaviour::stall: break;
            case Behaviour::stream:
            case Behaviour::trickle: client.sending = true; break;
            case Behaviour::garbage: answer(client, "garbage\r\n:"); break;
            case Behaviour::closeLink: return false;
            case Behaviour::resetLink: {
                // Linger on with zero time.
                const linger reset{1, 0};  // a close without lingering sends RST
                ::setsockopt(client.socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                return false;
            }
        }
    }
    return true;
}

bool MisbehavingController::sendMore(Client& client) {
    // Array data as a controller sends it, without the prompt that would end it.
    static const std::string lines = [] {
        std::string text;
        while (text.size() < 60000) text += "1024.0000, 2048.0000, -4096.0000, 8192.0000\r\n";
        return text;
    }();
    // Trickle sends one byte per call; streaming offers the whole block and the socket takes what
    // it can.
    const std::size_t size = behaviour_ == Behaviour::trickle ? 1 : lines.size();
    const ssize_t n = ::send(client.socket, lines.data(), size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
        sent_ += static_cast<std::size_t>(n);
        client.streamed += static_cast<std::size_t>(n);
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    // Returning false once the limit is reached makes run() close the client.
    return client.streamed < (behaviour_ == Behaviour::trickle ? trickleLimit : streamLimit);
}

void MisbehavingController::answer(Client& client, const std::string& text) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE.
    const ssize_t n = ::send(client.socket, text.data(), text.size(), MSG_NOSIGNAL);
    if (n > 0) sent_ += static_cast<std::size_t>(n);
}

}  // namespace gt::testing
