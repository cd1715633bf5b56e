#include "mosquitto/mosquitto_publisher.h"

#include <mosquitto.h>

#include <algorithm>

namespace gt {

namespace {

constexpr int keepAliveSeconds = 10;
constexpr unsigned int firstReconnectDelaySeconds = 1;
constexpr unsigned int longestReconnectDelaySeconds = 4;
// Messages handed to the library and not yet written: beyond these the queue in front of it
// holds them, so that a broker that stalls cannot make the library's own queue grow.
constexpr int unconfirmedLimit = 100;
// Messages sent at least once and not yet acknowledged by the broker: the library keeps them and
// sends them again on the next connection, so these are the most that may arrive twice after a
// broker restart.
constexpr unsigned int inFlightLimit = 20;
// A broker that does not answer the first connection within this long is told as unreachable.
constexpr auto unreachableAfter = std::chrono::seconds(3);
constexpr auto firstAttemptInterval = std::chrono::seconds(1);
constexpr auto queueCheckInterval = std::chrono::milliseconds(200);
constexpr auto goodbyeWait = std::chrono::seconds(2);
constexpr auto disconnectWait = std::chrono::seconds(1);

void initLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

}  // namespace

MosquittoPublisher::MosquittoPublisher(std::function<void(const std::string&)> warn, std::size_t queueCapacity)
    : warn_(std::move(warn)), queueCapacity_(queueCapacity) {}

MosquittoPublisher::~MosquittoPublisher() {
    if (!client_) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    handOverThread_.join();
    if (!loopStarted_) {
        mosquitto_destroy(client_);
        return;
    }
    sayGoodbye();
    mosquitto_disconnect(client_);
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, disconnectWait, [this] { return !connected_; });
    }
    // Forced: a network thread caught in a connection attempt to a silent host would keep an
    // unforced stop waiting for the system's connection time-out.
    mosquitto_loop_stop(client_, true);
    mosquitto_destroy(client_);
}

bool MosquittoPublisher::open(const TelemetryBroker& broker, std::string& error) {
    initLibraryOnce();
    broker_ = broker;
    client_ = mosquitto_new(nullptr, true, this);
    if (!client_) {
        error = "the message client could not be made";
        return false;
    }
    const auto failed = [&](int result) {
        error = mosquitto_strerror(result);
        mosquitto_destroy(client_);
        client_ = nullptr;
        return false;
    };
    int result = MOSQ_ERR_SUCCESS;
    if (!broker.username.empty()) {
        result = mosquitto_username_pw_set(client_, broker.username.c_str(),
                                           broker.password.empty() ? nullptr : broker.password.c_str());
        if (result != MOSQ_ERR_SUCCESS) return failed(result);
    }
    result = mosquitto_will_set(client_, broker.willTopic.c_str(), static_cast<int>(broker.willPayload.size()),
                                broker.willPayload.data(), 1, true);
    if (result != MOSQ_ERR_SUCCESS) return failed(result);
    mosquitto_connect_callback_set(client_, connected);
    mosquitto_disconnect_callback_set(client_, disconnected);
    mosquitto_publish_callback_set(client_, published);
    mosquitto_reconnect_delay_set(client_, firstReconnectDelaySeconds, longestReconnectDelaySeconds, true);
    result = mosquitto_max_inflight_messages_set(client_, inFlightLimit);
    if (result != MOSQ_ERR_SUCCESS) return failed(result);
    if (broker.host.empty() || broker.port < 1) return failed(MOSQ_ERR_INVAL);
    outageSince_ = std::chrono::steady_clock::now();
    handOverThread_ = std::thread([this] { handOver(); });
    return true;
}

bool MosquittoPublisher::firstConnection() {
    // The library's network thread reconnects a connection once made, but gives up on a first
    // attempt that is refused outright (a broker not started yet): until one is under way, this
    // thread tries again. The attempt may wait on a name lookup: it is this thread that waits.
    const int result = mosquitto_connect_async(client_, broker_.host.c_str(), broker_.port, keepAliveSeconds);
    if (result != MOSQ_ERR_SUCCESS) return false;
    if (mosquitto_loop_start(client_) != MOSQ_ERR_SUCCESS) return false;
    loopStarted_ = true;
    return true;
}

void MosquittoPublisher::publish(const std::string& topic, const std::string& payload, TelemetryDelivery delivery,
                                 bool retained) {
    Message message{topic, payload, delivery == TelemetryDelivery::atLeastOnce ? 1 : 0, retained};
    {
        std::lock_guard lock(mutex_);
        if (retained) standing_[topic] = message;
        if (queue_.size() >= queueCapacity_) queue_.pop_front();
        queue_.push_back(std::move(message));
    }
    changed_.notify_all();
}

void MosquittoPublisher::handOver() {
    std::unique_lock lock(mutex_);
    auto nextAttempt = std::chrono::steady_clock::now();
    while (!stopping_) {
        if (!loopStarted_ && std::chrono::steady_clock::now() >= nextAttempt) {
            lock.unlock();
            const bool underWay = firstConnection();
            lock.lock();
            if (!underWay) nextAttempt = std::chrono::steady_clock::now() + firstAttemptInterval;
            continue;
        }
        if (connected_ && !queue_.empty() && unconfirmed_ < unconfirmedLimit) {
            Message message = std::move(queue_.front());
            queue_.pop_front();
            ++unconfirmed_;
            lock.unlock();
            const int result =
                mosquitto_publish(client_, nullptr, message.topic.c_str(), static_cast<int>(message.payload.size()),
                                  message.payload.data(), message.qos, message.retained);
            lock.lock();
            if (result == MOSQ_ERR_SUCCESS) continue;
            --unconfirmed_;
            if (result == MOSQ_ERR_NO_CONN) {
                // The connection went before its callback said so and nothing left: the message,
                // a record as much as an alert, waits for the next.
                connected_ = false;
                if (queue_.size() < queueCapacity_) queue_.push_front(std::move(message));
            }
            continue;
        }
        if (!connected_ && !warned_ && std::chrono::steady_clock::now() - outageSince_ >= unreachableAfter) {
            lock.unlock();
            brokerLost("no connection");
            lock.lock();
            continue;
        }
        changed_.wait_for(lock, queueCheckInterval);
    }
}

void MosquittoPublisher::brokerLost(const std::string& why) {
    {
        std::lock_guard lock(mutex_);
        if (warned_ || stopping_) return;
        warned_ = true;
    }
    warn_("Telemetry: the broker at " + broker_.host + ":" + std::to_string(broker_.port) + " cannot be reached (" +
          why + "). Up to " + std::to_string(queueCapacity_) +
          " messages wait for it, the oldest are dropped beyond that, and publishing resumes when it is back.");
}

void MosquittoPublisher::sayGoodbye() {
    {
        std::lock_guard lock(mutex_);
        if (!connected_) return;
        awaitingGoodbye_ = true;
        confirmedIds_.clear();
    }
    int id = 0;
    const int result =
        mosquitto_publish(client_, &id, broker_.willTopic.c_str(), static_cast<int>(broker_.willPayload.size()),
                          broker_.willPayload.data(), 1, true);
    std::unique_lock lock(mutex_);
    if (result == MOSQ_ERR_SUCCESS)
        changed_.wait_for(lock, goodbyeWait, [&] { return confirmedIds_.count(id) > 0 || !connected_; });
    awaitingGoodbye_ = false;
}

void MosquittoPublisher::connected(mosquitto*, void* self, int result) {
    auto& publisher = *static_cast<MosquittoPublisher*>(self);
    if (result != 0) {
        publisher.brokerLost(mosquitto_connack_string(result));
        return;
    }
    {
        std::lock_guard lock(publisher.mutex_);
        publisher.connected_ = true;
        publisher.warned_ = false;
        // What the library held of the lost connection: the at-most-once messages are gone with
        // it, the at-least-once ones it sends again, uncounted.
        publisher.unconfirmed_ = 0;
        for (const auto& standing : publisher.standing_) {
            // One still waiting in the queue is this value, or will be followed by it.
            const bool waiting = std::any_of(publisher.queue_.begin(), publisher.queue_.end(),
                                             [&](const Message& queued) { return queued.topic == standing.first; });
            if (!waiting) publisher.queue_.push_front(standing.second);
        }
    }
    publisher.changed_.notify_all();
}

void MosquittoPublisher::disconnected(mosquitto*, void* self, int result) {
    auto& publisher = *static_cast<MosquittoPublisher*>(self);
    {
        std::lock_guard lock(publisher.mutex_);
        publisher.connected_ = false;
        publisher.outageSince_ = std::chrono::steady_clock::now();
    }
    publisher.changed_.notify_all();
    if (result != 0) publisher.brokerLost(mosquitto_strerror(result));
}

void MosquittoPublisher::published(mosquitto*, void* self, int messageId) {
    auto& publisher = *static_cast<MosquittoPublisher*>(self);
    {
        std::lock_guard lock(publisher.mutex_);
        if (publisher.unconfirmed_ > 0) --publisher.unconfirmed_;
        if (publisher.awaitingGoodbye_) publisher.confirmedIds_.insert(messageId);
    }
    publisher.changed_.notify_all();
}

}  // namespace gt
