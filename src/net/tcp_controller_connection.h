#pragma once

#include <string>

#include "devices/controller_connection.h"
#include "net/controller_address.h"

namespace gt {

// The Ethernet controller reached over TCP. One command at a time: the command and its
// terminator go out, the answer is read up to the prompt; a refused command is followed by
// "TC1" and raised with the controller's reason. A link that fails (refused connection, no
// answer in time, closed by the other side) is closed and raised; the next command connects
// again to the same address, so that a brief loss does not leave the machine unreachable for
// the commands that bring it to a safe stop.
class TcpControllerConnection : public ControllerConnection {
public:
    static constexpr double defaultConnectSeconds = 3.0;
    static constexpr double defaultReplySeconds = 2.0;

    TcpControllerConnection() = default;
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
    void connect();
    void sendText(const std::string& text);
    // Reads one framed answer; throws ControllerError on a time-out or a closed link.
    std::string readAnswer(char prompt, bool& refused, const std::string& command);
    [[noreturn]] void fail(const std::string& message);
    std::string where() const;

    ControllerAddress address_;
    bool addressSet_ = false;
    int socket_ = -1;
    std::string received_;
    double connectSeconds_ = defaultConnectSeconds;
    double replySeconds_ = defaultReplySeconds;
};

}  // namespace gt
