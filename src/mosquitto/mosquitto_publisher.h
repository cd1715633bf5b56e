#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <mutex>
#include <string>
#include <thread>

#include "devices/telemetry_publisher.h"

struct mosquitto;

namespace gt {

// The telemetry on libmosquitto. The caller only ever touches a bounded queue; a thread of this
// publisher hands the queue to the library while the broker is connected, and the library's own
// network thread talks to the broker and reconnects by itself. Retained messages are the
// topics' standing values and are published again on every new connection (a broker that
// restarted may have forgotten them, and the last will may have replaced the status).
class MosquittoPublisher : public TelemetryPublisher {
public:
    // `warn` hears, from the publisher's threads, once per outage that the broker cannot be
    // reached. `queueCapacity` messages wait for the broker; beyond it the oldest are dropped.
    explicit MosquittoPublisher(std::function<void(const std::string&)> warn, std::size_t queueCapacity = 1000);
    // Publishes the last will itself (the program is going away on purpose) and disconnects,
    // waiting for the broker no longer than a few seconds.
    ~MosquittoPublisher() override;

    bool open(const TelemetryBroker& broker, std::string& error) override;
    void publish(const std::string& topic, const std::string& payload, TelemetryDelivery delivery,
                 bool retained) override;

private:
    struct Message {
        std::string topic;
        std::string payload;
        int qos = 0;
        bool retained = false;
    };

    void handOver();
    bool firstConnection();
    void brokerLost(const std::string& why);
    void sayGoodbye();
    static void connected(mosquitto* client, void* self, int result);
    static void disconnected(mosquitto* client, void* self, int result);
    static void published(mosquitto* client, void* self, int messageId);

    std::function<void(const std::string&)> warn_;
    const std::size_t queueCapacity_;
    TelemetryBroker broker_;
    mosquitto* client_ = nullptr;
    std::thread handOverThread_;
    bool loopStarted_ = false;  // the library's network thread runs (touched by the hand-over thread)

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Message> queue_;
    std::map<std::string, Message> standing_;  // the newest retained message of each topic
    bool connected_ = false;
    bool stopping_ = false;
    bool warned_ = false;           // this outage has been told
    int unconfirmed_ = 0;           // handed to the library, not yet written (or acknowledged)
    bool awaitingGoodbye_ = false;  // the last will is on its way: its confirmation is awaited
    std::set<int> confirmedIds_;    // what the broker confirmed meanwhile
    std::chrono::steady_clock::time_point outageSince_;
};

}  // namespace gt
