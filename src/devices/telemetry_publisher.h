#pragma once

#include <string>

namespace gt {

// Where the telemetry goes: a message broker, and the status the broker announces for the
// program when the program goes away without saying goodbye (its last will).
struct TelemetryBroker {
    std::string host;
    int port = 1883;
    std::string username;  // empty: the broker is reached without a login
    std::string password;  // kept in memory only, never written or shown
    std::string clientId;
    std::string willTopic;
    std::string willPayload;
};

// Delivery of a message: at most once (a lost one is not missed), or at least once (a record, an
// alert): kept until the broker acknowledges it and sent again after a lost connection, so it may
// arrive twice but is never lost while the program runs.
enum class TelemetryDelivery { atMostOnce, atLeastOnce };

// The program's remote telemetry: messages handed to a broker in the background. No call waits
// for the broker: one that is down or goes away costs the caller nothing, and the publisher
// reaches it again by itself.
class TelemetryPublisher {
public:
    virtual ~TelemetryPublisher() = default;

    // Starts reaching the broker in the background; false, with the reason, when that cannot
    // even start (no such client on the machine, a broker address the client refuses).
    virtual bool open(const TelemetryBroker& broker, std::string& error) = 0;
    // Hands the message over and returns at once, reached or not. A retained message is the
    // topic's standing value: the broker gives it to every new subscriber.
    virtual void publish(const std::string& topic, const std::string& payload, TelemetryDelivery delivery,
                         bool retained) = 0;
};

}  // namespace gt
