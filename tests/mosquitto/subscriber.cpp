/*
 * Wraps a libmosquitto client that keeps a persistent session and collects every message under one
 * filter. The library's background loop thread runs the callbacks, which append to received_ or
 * set subscribed_ under mutex_ and then wake arrived_. The constructor blocks on arrived_ until
 * the subscription is confirmed, and waitFor blocks on it until its predicate holds.
 */
#include "mosquitto/subscriber.h"

#include <mosquitto.h>

#include <stdexcept>

namespace gt::testing {

Subscriber::Subscriber(int port, const std::string& clientId, const std::string& filter) : filter_(filter) {
    mosquitto_lib_init();
    // The false turns off clean session, and this becomes the userdata handed to each callback.
    client_ = mosquitto_new(clientId.c_str(), false, this);
    if (!client_) throw std::runtime_error("no subscriber client");
    mosquitto_connect_callback_set(client_, connected);
    // Runs on the loop thread; the payload is copied because the library owns the message buffer.
    mosquitto_message_callback_set(client_, [](mosquitto*, void* self, const mosquitto_message* message) {
        auto& subscriber = *static_cast<Subscriber*>(self);
        {
            std::lock_guard lock(subscriber.mutex_);
            subscriber.received_.push_back(
                {message->topic, std::string(static_cast<const char*>(message->payload), message->payloadlen),
                 message->retain});
        }
        subscriber.arrived_.notify_all();
    });
    mosquitto_subscribe_callback_set(client_, [](mosquitto*, void* self, int, int, const int*) {
        auto& subscriber = *static_cast<Subscriber*>(self);
        {
            std::lock_guard lock(subscriber.mutex_);
            subscriber.subscribed_ = true;
        }
        subscriber.arrived_.notify_all();
    });
    // Retries every second with no backoff, so a restarted broker is found again within about a
    // second.
    mosquitto_reconnect_delay_set(client_, 1, 1, false);
    if (mosquitto_connect(client_, "127.0.0.1", port, 10) != MOSQ_ERR_SUCCESS ||
        mosquitto_loop_start(client_) != MOSQ_ERR_SUCCESS)
        throw std::runtime_error("the subscriber cannot reach the broker");
    std::unique_lock lock(mutex_);
    // Five seconds for the broker to acknowledge the QoS 1 subscription sent from the connect
    // callback.
    if (!arrived_.wait_for(lock, std::chrono::seconds(5), [this] { return subscribed_; }))
        throw std::runtime_error("the broker did not confirm the subscription");
}

Subscriber::~Subscriber() {
    mosquitto_disconnect(client_);
    // The true forces the loop thread to stop even if the disconnect has not finished.
    mosquitto_loop_stop(client_, true);
    mosquitto_destroy(client_);
}

void Subscriber::connected(mosquitto* client, void* self, int result) {
    // Subscribing here rather than once means every reconnect after a broker restart subscribes
    // again; a result of 0 means the connection was accepted.
    if (result == 0) mosquitto_subscribe(client, nullptr, static_cast<Subscriber*>(self)->filter_.c_str(), 1);
}

std::vector<Received> Subscriber::waitFor(const std::function<bool(const std::vector<Received>&)>& done,
                                          std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // The predicate is checked under the lock, and on timeout the partial list is returned
    // unchanged.
    arrived_.wait_for(lock, limit, [&] { return done(received_); });
    return received_;
}

std::vector<std::string> payloadsOn(const std::vector<Received>& received, const std::string& topic) {
    std::vector<std::string> payloads;
    for (const auto& message : received)
        if (message.topic == topic) payloads.push_back(message.payload);
    return payloads;
}

}  // namespace gt::testing
