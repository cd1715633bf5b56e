#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gt::sim {

// gear-rig-sim's side channels for a person testing against it: lines in on a loopback port of
// their own and/or on standard input, each answered (on the same connection, or on standard
// output) with what `answer` gives. Runs in the calling thread until stop(), which a signal
// handler may call. The end of standard input only ends its reading.
class ControlChannels {
public:
    // `port` -1: no control port; 0 takes a free one. Throws std::runtime_error when the port
    // cannot be taken.
    ControlChannels(std::function<std::string(std::string_view)> answer, int port, bool readStdin);
    ~ControlChannels();
    ControlChannels(const ControlChannels&) = delete;
    ControlChannels& operator=(const ControlChannels&) = delete;

    int port() const { return port_; }
    void run();
    void stop();  // async-signal-safe

private:
    struct Channel {
        int in;
        int out;
        std::string received;
    };
    bool serve(Channel& channel);  // false when the channel is gone

    std::function<std::string(std::string_view)> answer_;
    int listener_ = -1;
    int port_ = -1;
    int wake_[2] = {-1, -1};
    std::vector<Channel> channels_;
};

}  // namespace gt::sim
