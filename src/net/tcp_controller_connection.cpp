#include "net/tcp_controller_connection.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "core/errors.h"
#include "net/controller_reply.h"

namespace gt {

namespace {

using Clock = std::chrono::steady_clock;

int millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

Clock::time_point deadlineAfter(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Connects one socket within the time-out; returns the socket or -1 with errno set.
int connectWithin(const addrinfo& candidate, double seconds) {
    const int fd = ::socket(candidate.ai_family, candidate.ai_socktype | SOCK_CLOEXEC, candidate.ai_protocol);
    if (fd < 0) return -1;
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int result = ::connect(fd, candidate.ai_addr, candidate.ai_addrlen);
    if (result < 0 && errno == EINPROGRESS) {
        pollfd waiting{fd, POLLOUT, 0};
        const int ready = ::poll(&waiting, 1, millisecondsLeft(deadlineAfter(seconds)));
        int error = 0;
        socklen_t length = sizeof error;
        if (ready == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
            result = 0;
        } else {
            errno = ready == 0 ? ETIMEDOUT : (error ? error : errno);
            result = -1;
        }
    }
    if (result < 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    ::fcntl(fd, F_SETFL, flags);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

}  // namespace

TcpControllerConnection::~TcpControllerConnection() { disconnect(); }

void TcpControllerConnection::setTimeouts(double connectSeconds, double replySeconds) {
    connectSeconds_ = connectSeconds;
    replySeconds_ = replySeconds;
}

std::string TcpControllerConnection::where() const {
    return address_.host + ":" + std::to_string(address_.port);
}

void TcpControllerConnection::disconnect() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
    received_.clear();
}

void TcpControllerConnection::fail(const std::string& message) {
    disconnect();
    throw ControllerError(message);
}

void TcpControllerConnection::setAddress(const std::string& address) {
    disconnect();
    addressSet_ = false;
    address_ = parseControllerAddress(address);
    addressSet_ = true;
    connect();
}

void TcpControllerConnection::connect() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(address_.port);
    if (const int status = ::getaddrinfo(address_.host.c_str(), port.c_str(), &hints, &found); status != 0)
        throw ControllerError("Cannot find the controller at " + where() + ": " + ::gai_strerror(status));
    int error = 0;
    for (addrinfo* candidate = found; candidate && socket_ < 0; candidate = candidate->ai_next) {
        socket_ = connectWithin(*candidate, connectSeconds_);
        if (socket_ < 0) error = errno;
    }
    ::freeaddrinfo(found);
    if (socket_ < 0)
        throw ControllerError("Cannot connect to the controller at " + where() + ": " + std::strerror(error));
}

void TcpControllerConnection::sendText(const std::string& text) {
    std::size_t sent = 0;
    const auto deadline = deadlineAfter(replySeconds_);
    while (sent < text.size()) {
        const ssize_t n = ::send(socket_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd waiting{socket_, POLLOUT, 0};
            if (::poll(&waiting, 1, millisecondsLeft(deadline)) > 0) continue;
            fail("The controller at " + where() + " does not take commands");
        }
        fail("The link to the controller at " + where() + " was lost: " + std::strerror(errno));
    }
}

std::string TcpControllerConnection::readAnswer(char prompt, bool& refused, const std::string& command) {
    const auto deadline = deadlineAfter(replySeconds_);
    for (;;) {
        if (auto framed = frameReply(received_, prompt)) {
            received_.erase(0, framed->length);
            refused = framed->refused;
            return framed->data;
        }
        pollfd waiting{socket_, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, millisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR) continue;
        // A late answer would be taken for the next command's: the link is closed instead.
        if (ready == 0) fail("No reply from the controller at " + where() + " to \"" + command + "\"");
        char buffer[4096];
        const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
        if (n > 0) {
            received_.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            fail("The controller at " + where() + " closed the link during \"" + command + "\"");
        } else if (errno != EINTR && errno != EAGAIN) {
            fail("The link to the controller at " + where() + " was lost: " + std::strerror(errno));
        }
    }
}

std::string TcpControllerConnection::command(const std::string& command, const std::string& terminator,
                                             const std::string& prompt, bool trim) {
    if (!addressSet_) throw ControllerError("No controller address set for \"" + command + "\"");
    if (socket_ < 0) connect();
    const char promptMark = prompt.empty() ? ':' : prompt.front();
    received_.clear();
    sendText(command + terminator);
    bool refused = false;
    std::string reply = readAnswer(promptMark, refused, command);
    if (refused) {
        sendText("TC1" + terminator);
        bool reasonRefused = false;
        const std::string reason = trimReply(readAnswer(promptMark, reasonRefused, "TC1"));
        throw ControllerError("The controller refused \"" + command + "\"" +
                              (reasonRefused || reason.empty() ? std::string() : ": " + reason));
    }
    return trim ? trimReply(reply) : reply;
}

}  // namespace gt
