#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "core/host.h"
#include "devices/controller_connection.h"
#include "net/controller_address.h"

namespace gt {

// The Ethernet controller reached over TCP. One command at a time: the command and its
// terminator go out, the answer is read up to the prompt; a refused command is followed by
// "TC1" and raised with the controller's reason. A link that fails (refused connection, no
// complete answer in time, an answer without end, closed by the other side) is closed and
// raised once; the next command connects again to the same address, so that a brief loss does
// not leave the machine unreachable for the commands that bring it to a safe stop.
class TcpControllerConnection : public ControllerConnection {
public:
    static constexpr double defaultConnectSeconds = 3.0;
    // The whole of one command, from sending it to the end of its answer, whatever arrives in
    // between: a controller answers within milliseconds, and one that keeps sending without
    // ever ending its answer is given up as surely as one that says nothing.
    static constexpr double defaultReplySeconds = 2.0;
    // The longest answer taken. The longest real one, an array upload of a recording, is a few
    // thousand numbers of at most a dozen characters each with their separators, well under
    // 100 KB; 1 MB is ten times that and still arrives within the deadline over a 10 Mbit link.
    static constexpr std::size_t replyLimitBytes = std::size_t{1} << 20;

    TcpControllerConnection() = default;
    // The controller runs on the wall clock: every connection and command lets the time it
    // really took pass on `clock` as well (see Host::tookWallClockTime).
    explicit TcpControllerConnection(Host& clock) : clock_(&clock) {}
    ~TcpControllerConnection() override;
    TcpControllerConnection(const TcpControllerConnection&) = delete;
    TcpControllerConnection& operator=(const TcpControllerConnection&) = delete;

    void setAddress(const std::string& address) override;
    std::string command(const std::string& command, const std::string& terminator, const std::string& prompt,
                        bool trim) override;

    void setTimeouts(double connectSeconds, double replySeconds);
    bool connected() const { return socket_ >= 0; }
    void disconnect();

private:
    using Deadline = std::chrono::steady_clock::time_point;

    void connect();
    // Sends one command and reads its framed answer, both within the reply time-out; throws
    // ControllerError on a time-out, an answer past the limit or a closed link.
    std::string exchange(const std::string& command, const std::string& terminator, char prompt, bool& refused);
    void sendText(const std::string& text, const std::string& command, Deadline deadline);
    std::string readAnswer(char prompt, bool& refused, const std::string& command, Deadline deadline);
    [[noreturn]] void fail(const std::string& title, const std::string& message);
    std::string where() const;

    Host* clock_ = nullptr;
    ControllerAddress address_;
    bool addressSet_ = false;
    int socket_ = -1;
    std::string received_;
    double connectSeconds_ = defaultConnectSeconds;
    double replySeconds_ = defaultReplySeconds;
};

}  // namespace gt
