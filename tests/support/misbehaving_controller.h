#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace gt::testing {

// A controller on loopback TCP that misbehaves on purpose, on a thread of its own, for the
// link's failure tests. Commands are lines ended by CR; how each is answered is chosen by name.
class MisbehavingController {
public:
    enum class Behaviour {
        stall,      // takes every command and never answers
        stream,     // answers the first command with data lines that never end (closes after streamLimit)
        trickle,    // answers with one byte of data every 20 ms, never ending the answer (closes after 3 s)
        garbage,    // answers every command with text framed as a success: "garbage\r\n:"
        closeLink,  // closes the connection on the first command
        resetLink,  // resets the connection on the first command (the client reads ECONNRESET)
    };
    // The most a streaming answer sends before the connection is closed.
    static constexpr std::size_t streamLimit = std::size_t{8} << 20;
    static constexpr std::size_t trickleLimit = 150;

    explicit MisbehavingController(Behaviour behaviour);
    // Answers each command with what `answer` returns (called on the controller's thread; it
    // may sleep to make an answer slow).
    explicit MisbehavingController(std::function<std::string(const std::string&)> answer);
    ~MisbehavingController();
    MisbehavingController(const MisbehavingController&) = delete;
    MisbehavingController& operator=(const MisbehavingController&) = delete;

    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    std::size_t bytesSent() const { return sent_; }  // by every answer, to every connection
    int connections() const { return connections_; }
    int commands() const { return commands_; }

    // A loopback address where nothing listens: connecting to it is refused.
    static std::string addressWithoutListener();

private:
    struct Client {
        int socket;
        std::string received;
        bool sending = false;  // a streaming or trickling answer under way
        std::size_t streamed = 0;
    };
    MisbehavingController(Behaviour behaviour, std::function<std::string(const std::string&)> answer);
    void run();
    bool serve(Client& client);     // false when the client is to be closed
    bool sendMore(Client& client);  // false when the client is to be closed
    void answer(Client& client, const std::string& text);

    Behaviour behaviour_;
    std::function<std::string(const std::string&)> answer_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::vector<Client> clients_;
    std::atomic<std::size_t> sent_{0};
    std::atomic<int> connections_{0};
    std::atomic<int> commands_{0};
    std::thread thread_;
};

}  // namespace gt::testing
