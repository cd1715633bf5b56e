#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct mosquitto;

namespace gt::testing {

struct Received {
    std::string topic;
    std::string payload;
    bool retained = false;
};

// A client of the local broker that takes everything under a topic filter at least once. Its
// session outlives its connection (a fixed client id, no clean start), so what is published
// while a restarted broker has it away is kept for it.
class Subscriber {
public:
    Subscriber(int port, const std::string& clientId, const std::string& filter);
    ~Subscriber();
    Subscriber(const Subscriber&) = delete;
    Subscriber& operator=(const Subscriber&) = delete;

    // Waits, no longer than `limit`, until what has arrived satisfies `done`; returns it either way.
    std::vector<Received> waitFor(const std::function<bool(const std::vector<Received>&)>& done,
                                  std::chrono::milliseconds limit = std::chrono::seconds(15));

private:
    static void connected(mosquitto* client, void* self, int result);

    std::string filter_;
    mosquitto* client_ = nullptr;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Received> received_;
    bool subscribed_ = false;
};

// The payloads of one topic, in the order they arrived.
std::vector<std::string> payloadsOn(const std::vector<Received>& received, const std::string& topic);

}  // namespace gt::testing
