/*
 * Reads mqtt.inp item by item: the broker's host:port, the topic prefix and an optional path to a
 * credentials file. Each problem throws FileReadError naming the offending file, so the caller can
 * report it and go on without telemetry. readTelemetrySettings fills the broker from readBroker
 * and readCredentials, and then returns the settings.
 */
#include "aids/telemetry_settings.h"

#include <charconv>

#include "core/errors.h"
#include "core/item_reader.h"

namespace gt {

namespace {

constexpr const char* settingsFileName = "mqtt.inp";
constexpr int highestPort = 65535;

void readBroker(const std::filesystem::path& file, const std::string& address, TelemetryBroker& broker) {
    // The last colon splits the address, so "broker.local:1883" gives host "broker.local" and port
    // "1883". A leading colon would leave the host empty and is refused.
    const auto colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw FileReadError(file, "the broker is not given as host:port (\"" + address + "\")");
    broker.host = address.substr(0, colon);
    const std::string port = address.substr(colon + 1);
    int value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The whole port text must be digits within 1 to 65535: "1883x", "0", "70000" and an empty
    // port are all refused.
    if (error != std::errc{} || end != port.data() + port.size() || value < 1 || value > highestPort)
        throw FileReadError(file, "the broker's port \"" + port + "\" is not a port number");
    broker.port = value;
}

// The password is read into memory and nowhere else: no message repeats the file's content.
void readCredentials(const std::filesystem::path& file, TelemetryBroker& broker) {
    // A device or a pipe named by mistake would be read without end. A name the system refuses
    // (too long, a folder that is a file) is this file's fault like any other.
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(file, error);
    if (error) throw FileReadError(file, "the credentials file cannot be looked at (" + error.message() + ")");
    if (!regular) throw FileReadError(file, "the credentials file is not there");
    const auto lines = readLines(file);
    // A password is optional: with only one line, the broker's password is left as it was.
    if (lines.empty() || lines[0].empty()) throw FileReadError(file, "the credentials file names no user");
    broker.username = lines[0];
    if (lines.size() > 1) broker.password = lines[1];
}

}  // namespace

std::optional<TelemetrySettings> readTelemetrySettings(const std::filesystem::path& installDir) {
    const auto file = installDir / settingsFileName;
    std::error_code error;
    // The error_code form returns false on error too, so a file whose presence cannot be checked
    // counts as absent.
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    auto reader = ItemReader::fromFile(file);
    TelemetrySettings settings;
    // A file with no items passes an empty address, which readBroker refuses as not host:port.
    readBroker(file, reader.hasMore() ? reader.nextText() : std::string{}, settings.broker);
    settings.topicPrefix = reader.hasMore() ? reader.nextText() : std::string{};
    while (!settings.topicPrefix.empty() && settings.topicPrefix.back() == '/') settings.topicPrefix.pop_back();
    // + and # are MQTT's wildcards, which cannot appear in a topic that is published to.
    if (settings.topicPrefix.empty() || settings.topicPrefix.find_first_of("+#") != std::string::npos)
        throw FileReadError(file, "the topic prefix is missing or holds a wildcard (+ or #)");
    const std::string credentials = reader.hasMore() ? reader.nextText() : std::string{};
    if (!credentials.empty()) {
        std::filesystem::path path(credentials);
        // A relative credentials path is taken from the installation folder and not from the
        // working directory.
        readCredentials(path.is_absolute() ? path : installDir / path, settings.broker);
    }
    return settings;
}

}  // namespace gt
