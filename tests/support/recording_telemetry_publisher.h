/*
 * A TelemetryPublisher that keeps everything in memory for tests to inspect. Setting failure makes
 * open fail, and on filters the kept messages by topic.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "devices/telemetry_publisher.h"

namespace gt::testing {

struct PublishedMessage {
    std::string topic;
    std::string payload;
    TelemetryDelivery delivery = TelemetryDelivery::atMostOnce;
    bool retained = false;
};

// The telemetry written down: the broker it was opened on and every message, in order.
class RecordingTelemetryPublisher : public TelemetryPublisher {
public:
    std::optional<TelemetryBroker> opened;
    std::vector<PublishedMessage> messages;
    std::string failure;  // what open answers; empty: it opens

    bool open(const TelemetryBroker& broker, std::string& error) override {
        // A failed open leaves opened as it was, so a test can tell a refused broker from an
        // accepted one.
        if (!failure.empty()) {
            error = failure;
            return false;
        }
        opened = broker;
        return true;
    }
    void publish(const std::string& topic, const std::string& payload, TelemetryDelivery delivery,
                 bool retained) override {
        messages.push_back({topic, payload, delivery, retained});
    }

    // Copies of the messages on exactly this topic, in publishing order; empty when none match.
    std::vector<PublishedMessage> on(const std::string& topic) const {
        std::vector<PublishedMessage> found;
        for (const auto& message : messages)
            if (message.topic == topic) found.push_back(message);
        return found;
    }
};

}  // namespace gt::testing
