/*
 * Drives the Ethernet controller over a TCP socket bounded by deadlines. setAddress parses the
 * address and connects at once. command reconnects when an earlier failure closed the socket;
 * exchange then sends the command through sendText and reads through readAnswer until frameReply
 * finds the prompt or the refusal mark. Every failure goes through fail, which closes the socket
 * and clears the buffer before throwing, so the next command starts on a fresh connection. A
 * WallClockCharge in each public call passes the real elapsed time to the program's clock.
 */
#include "net/tcp_controller_connection.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "core/errors.h"
#include "core/trimmed_text.h"
#include "net/controller_reply.h"

namespace gt {

namespace {

using Clock = std::chrono::steady_clock;
using Failure = ControllerError::Failure;

// Milliseconds to the deadline for poll, truncated and never negative, so a passed deadline gives
// 0 and poll returns at once instead of waiting as it would for -1.
int millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Converts fractional seconds, e.g. 2.5, into the clock's own duration, so sub-second time-outs
// are kept.
Clock::time_point deadlineAfter(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

std::string secondsText(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

std::string noAnswerTitle(double seconds) { return "Controller link: no answer within " + secondsText(seconds) + " s"; }

const std::string closedTitle = "Controller link: closed by the controller";
const std::string lostTitle = "Controller link: lost";

// Lets the wall-clock time of one call pass on the program's clock too, whether the call
// succeeds or fails (a time-out costs its full time).
class WallClockCharge {
public:
    // Timing starts at construction; the charge is made in the destructor, so it also happens when
    // the call throws.
    explicit WallClockCharge(Host* clock) : clock_(clock), start_(Clock::now()) {}
    ~WallClockCharge() {
        if (clock_) clock_->tookWallClockTime(std::chrono::duration<double>(Clock::now() - start_).count());
    }
    WallClockCharge(const WallClockCharge&) = delete;
    WallClockCharge& operator=(const WallClockCharge&) = delete;

private:
    Host* clock_;
    Clock::time_point start_;
};

// Connects one socket within the time-out; returns the socket or -1 with errno set.
int connectWithin(const addrinfo& candidate, double seconds) {
    // Each candidate gets its own full time-out, because the deadline is taken inside this call:
    // two addresses at the default 3 s may take up to 6 s.
    const int fd = ::socket(candidate.ai_family, candidate.ai_socktype | SOCK_CLOEXEC, candidate.ai_protocol);
    if (fd < 0) return -1;
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    // Non-blocking, so connect returns EINPROGRESS at once and the wait is bounded by poll rather
    // than by the system's connection time-out.
    int result = ::connect(fd, candidate.ai_addr, candidate.ai_addrlen);
    if (result < 0 && errno == EINPROGRESS) {
        pollfd waiting{fd, POLLOUT, 0};
        const int ready = ::poll(&waiting, 1, millisecondsLeft(deadlineAfter(seconds)));
        int error = 0;
        socklen_t length = sizeof error;
        // Writability alone does not mean success; SO_ERROR tells whether the connection was made
        // or refused.
        if (ready == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
            result = 0;
        } else {
            // A poll that ran out gives ETIMEDOUT; otherwise the socket's own error, or poll's
            // errno when there is none.
            errno = ready == 0 ? ETIMEDOUT : (error ? error : errno);
            result = -1;
        }
    }
    if (result < 0) {
        // close may change errno, and the caller reads errno to choose the failure title.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    ::fcntl(fd, F_SETFL, flags);
    // The original blocking flags are restored; Nagle's delay is then turned off so that each
    // short command goes out at once.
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

std::string TcpControllerConnection::where() const { return address_.host + ":" + std::to_string(address_.port); }

// Buffered bytes belong to the closed link and are dropped too; a second call leaves the socket
// alone because socket_ is already -1.
void TcpControllerConnection::disconnect() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
    received_.clear();
}

void TcpControllerConnection::fail(const std::string& title, const std::string& message) {
    // Whatever the controller still sends belongs to the failed command; a new connection
    // keeps it from being taken for the next command's answer.
    disconnect();
    throw ControllerError(Failure::link, title, message);
}

void TcpControllerConnection::setAddress(const std::string& address) {
    WallClockCharge charge(clock_);
    disconnect();
    // Cleared before parsing, so an address that throws leaves command refusing to run rather than
    // using the previous address.
    addressSet_ = false;
    address_ = parseControllerAddress(address);
    addressSet_ = true;
    // Connecting at once makes an unknown host or an unreachable controller raise here rather than
    // at the first command.
    connect();
}

void TcpControllerConnection::connect() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(address_.port);
    if (const int status = ::getaddrinfo(address_.host.c_str(), port.c_str(), &hints, &found); status != 0)
        throw ControllerError(Failure::address, controllerAddressTitle,
                              "Cannot find the controller at " + where() + ": " + ::gai_strerror(status));
    int error = 0;
    // Tries each resolved address in turn until one connects; error keeps the errno of the last
    // one that failed.
    for (addrinfo* candidate = found; candidate && socket_ < 0; candidate = candidate->ai_next) {
        socket_ = connectWithin(*candidate, connectSeconds_);
        if (socket_ < 0) error = errno;
    }
    ::freeaddrinfo(found);
    if (socket_ >= 0) return;
    // E.g. ECONNREFUSED from the last candidate gives "connection refused", and ETIMEDOUT gives
    // the no-answer title with 3 s at the default.
    const std::string title = error == ECONNREFUSED ? "Controller link: connection refused"
                              : error == ETIMEDOUT  ? noAnswerTitle(connectSeconds_)
                                                    : "Controller link: not reachable";
    throw ControllerError(Failure::link, title,
                          "Cannot connect to the controller at " + where() + ": " + std::strerror(error));
}

void TcpControllerConnection::sendText(const std::string& text, const std::string& command, Deadline deadline) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        // MSG_NOSIGNAL turns a closed peer into EPIPE instead of a signal; MSG_DONTWAIT keeps a
        // full send buffer from blocking past the deadline.
        const ssize_t n = ::send(socket_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd waiting{socket_, POLLOUT, 0};
            // Waits for room until the deadline that is shared with the reading of the answer; no
            // room by then fails as no answer.
            if (::poll(&waiting, 1, millisecondsLeft(deadline)) > 0) continue;
            fail(noAnswerTitle(replySeconds_), "The controller at " + where() + " did not take \"" + command +
                                                   "\" within " + secondsText(replySeconds_) + " s");
        }
        if (errno == ECONNRESET || errno == EPIPE)
            fail(closedTitle, "The controller at " + where() + " closed the link before \"" + command + "\" (" +
                                  std::strerror(errno) + ")");
        fail(lostTitle, "The link to the controller at " + where() + " was lost: " + std::strerror(errno));
    }
}

std::string TcpControllerConnection::readAnswer(char prompt, bool& refused, const std::string& command,
                                                Deadline deadline) {
    // exchange emptied received_, so the search starts at its first byte; scanned then spares the
    // bytes already searched, so each byte is checked once.
    std::size_t scanned = 0;
    for (;;) {
        if (auto framed = frameReply(received_, prompt, scanned)) {
            received_.erase(0, framed->length);
            refused = framed->refused;
            return framed->data;
        }
        // Checked only after the search finds no end, so an answer over the limit that is already
        // complete is still taken.
        if (received_.size() > replyLimitBytes)
            fail("Controller link: reply too long", "The controller at " + where() + " sent more than " +
                                                        std::to_string(replyLimitBytes / 1024) +
                                                        " KB without ending its answer to \"" + command + "\"");
        // The deadline counts whatever arrives: a controller that keeps sending is given up too.
        const int wait = millisecondsLeft(deadline);
        pollfd waiting{socket_, POLLIN, 0};
        // With no time left, poll is skipped and ready is 0, which fails as no answer.
        const int ready = wait > 0 ? ::poll(&waiting, 1, wait) : 0;
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0)
            fail(noAnswerTitle(replySeconds_), std::string(received_.empty() ? "No answer" : "No complete answer") +
                                                   " from the controller at " + where() + " to \"" + command +
                                                   "\" within " + secondsText(replySeconds_) + " s");
        // Up to 64 KB per read; anything more is read on the next turn of the loop.
        char buffer[65536];
        const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
        if (n > 0) {
            received_.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            fail(closedTitle, "The controller at " + where() + " closed the link during \"" + command + "\"");
        } else if (errno == ECONNRESET) {
            // The controller reset the link rather than closing it: for the operator that is the
            // same event, told in the same words.
            fail(closedTitle, "The controller at " + where() + " closed the link during \"" + command + "\" (" +
                                  std::strerror(errno) + ")");
        } else if (errno != EINTR && errno != EAGAIN) {
            fail(lostTitle, "The link to the controller at " + where() + " was lost: " + std::strerror(errno));
        }
    }
}

std::string TcpControllerConnection::exchange(const std::string& command, const std::string& terminator, char prompt,
                                              bool& refused) {
    const Deadline deadline = deadlineAfter(replySeconds_);
    // Clearing drops anything left from before, so only this command's answer is framed.
    received_.clear();
    sendText(command + terminator, command, deadline);
    return readAnswer(prompt, refused, command, deadline);
}

std::string TcpControllerConnection::command(const std::string& command, const std::string& terminator,
                                             const std::string& prompt, bool trim) {
    WallClockCharge charge(clock_);
    // Without a successful setAddress there is no host to connect to.
    if (!addressSet_)
        throw ControllerError(Failure::address, controllerAddressTitle,
                              "No controller address set for \"" + command + "\"");
    // A socket closed by fail is opened again here, to the same address.
    if (socket_ < 0) connect();
    // Only the first character of the prompt closes an answer; an empty prompt means ':'.
    const char promptMark = prompt.empty() ? ':' : prompt.front();
    bool refused = false;
    std::string reply = exchange(command, terminator, promptMark, refused);
    if (refused) {
        bool reasonRefused = false;
        // The reason is asked on the same link; if TC1 is refused too or answers nothing, the
        // message gives no reason.
        const std::string reason = trimmedText(exchange("TC1", terminator, promptMark, reasonRefused));
        throw ControllerError(Failure::answer, controllerRefusedTitle,
                              "The controller refused \"" + command + "\"" +
                                  (reasonRefused || reason.empty() ? std::string() : ": " + reason));
    }
    return trim ? trimmedText(reply) : reply;
}

}  // namespace gt
