#pragma once

#include "devices/telemetry_publisher.h"

namespace gt {

// The telemetry where the program has no message client: it cannot be opened, and what is
// published goes nowhere.
class MissingTelemetryPublisher : public TelemetryPublisher {
public:
    bool open(const TelemetryBroker&, std::string& error) override {
        error = "this program has no message client";
        return false;
    }
    void publish(const std::string&, const std::string&, TelemetryDelivery, bool) override {}
};

}  // namespace gt
