#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "devices/telemetry_publisher.h"

namespace gt {

// mqtt.inp of the installation: the broker "host:port", the prefix of the program's topics and,
// optionally, a credentials file (its first line the user name, its second the password; a path
// relative to the installation folder). The credentials file is only ever read.
struct TelemetrySettings {
    TelemetryBroker broker;  // without its last will, which the telemetry sets
    std::string topicPrefix;
};

// The installation's telemetry settings; none without mqtt.inp. Throws FileReadError, naming
// the file, when mqtt.inp or its credentials file cannot be read or says something unusable.
std::optional<TelemetrySettings> readTelemetrySettings(const std::filesystem::path& installDir);

}  // namespace gt
