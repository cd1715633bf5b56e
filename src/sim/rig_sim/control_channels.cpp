/*
 * Serves line-based control channels, accepted loopback connections and optionally standard input,
 * from one poll loop, handing each complete line to the answer callback and writing its reply back
 * on that channel's output. A self-pipe lets stop() break the poll from another thread or a signal
 * handler. Each channel buffers partial input until a line end arrives, and a channel whose read
 * ends or fails is dropped and closed, standard input excepted.
 */
#include "sim/rig_sim/control_channels.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace gt::sim {

namespace {

void writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        // Standard output is written with write because send works only on sockets; MSG_NOSIGNAL
        // keeps a peer that has closed from raising SIGPIPE.
        const ssize_t n = fd == STDOUT_FILENO ? ::write(fd, text.data() + written, text.size() - written)
                                              : ::send(fd, text.data() + written, text.size() - written, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the reader is gone; the next read notices
        written += static_cast<std::size_t>(n);
    }
}

int listenOnLoopback(int port) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    const int one = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 || ::listen(listener, 4) < 0) {
        // errno is saved before close, which could overwrite it.
        const std::string reason = std::strerror(errno);
        ::close(listener);
        throw std::runtime_error("Cannot take the control port 127.0.0.1:" + std::to_string(port) + ": " + reason);
    }
    return listener;
}

}  // namespace

ControlChannels::ControlChannels(std::function<std::string(std::string_view)> answer, int port, bool readStdin)
    : answer_(std::move(answer)) {
    if (port >= 0) {
        listener_ = listenOnLoopback(port);
        sockaddr_in address{};
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        // Reads back the bound port, so asking for 0 reports the one the system chose.
        port_ = ntohs(address.sin_port);
    }
    if (::pipe2(wake_, O_CLOEXEC) < 0) {
        // A throwing constructor runs no destructor, so the listener is closed here.
        if (listener_ >= 0) ::close(listener_);
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    if (readStdin) channels_.push_back({STDIN_FILENO, STDOUT_FILENO, {}});
}

ControlChannels::~ControlChannels() {
    for (auto& channel : channels_)
        if (channel.in != STDIN_FILENO) ::close(channel.in);
    if (listener_ >= 0) ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void ControlChannels::stop() {
    const char byte = 0;
    // Only write is used, keeping this callable from a signal handler; the byte is never read, so
    // once stopped every later run() returns at once.
    [[maybe_unused]] const auto written = ::write(wake_[1], &byte, 1);
}

void ControlChannels::run() {
    for (;;) {
        // Slot 0 is the wake pipe, slot 1 the listener and slot i + 2 channel i; with no control
        // port listener_ is -1, which poll skips.
        std::vector<pollfd> watched{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const auto& channel : channels_) watched.push_back({channel.in, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (watched[0].revents) return;
        // Walking backwards lets erase drop channel i without shifting the ones still to be
        // checked; any revents, hang-ups included, leads to a read that finds the end.
        for (std::size_t i = channels_.size(); i-- > 0;) {
            if (!watched[i + 2].revents || serve(channels_[i])) continue;
            if (channels_[i].in != STDIN_FILENO) ::close(channels_[i].in);
            channels_.erase(channels_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (watched[1].revents & POLLIN) {
            const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            // New connections join after the walk, so the indices above still match this poll's
            // slots.
            if (socket >= 0) channels_.push_back({socket, socket, {}});
        }
    }
}

bool ControlChannels::serve(Channel& channel) {
    char buffer[4096];
    const ssize_t n = ::read(channel.in, buffer, sizeof buffer);
    // An interrupted or empty non-blocking read keeps the channel open.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (n <= 0) return false;
    channel.received.append(buffer, static_cast<std::size_t>(n));
    for (;;) {
        // Either \r or \n ends a line, so "\r\n" also yields an empty line between them; a tail
        // with no line end waits in received for the next read.
        const auto end = channel.received.find_first_of("\r\n");
        if (end == std::string::npos) return true;
        const std::string line = channel.received.substr(0, end);
        channel.received.erase(0, end + 1);
        writeAll(channel.out, answer_(line));
    }
}

}  // namespace gt::sim
