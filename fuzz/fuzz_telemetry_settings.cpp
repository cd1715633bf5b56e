// mqtt.inp: whatever it holds, the telemetry either has a broker it can be opened on and a topic
// prefix without wildcards, or the file is refused with a reason.
#include "aids/telemetry_settings.h"
#include "core/errors.h"
#include "fuzz_input.h"
#include "support/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gt;
    testing::TempDir dir;
    dir.write("mqtt.inp", std::string(fuzz::inputText(data, size)));
    dir.write("login.txt", "user\npassword\n");
    try {
        const auto settings = readTelemetrySettings(dir.path());
        fuzz::require(settings.has_value(), "mqtt.inp present but no settings");
        const auto& broker = settings->broker;
        fuzz::require(!broker.host.empty() && broker.port >= 1 && broker.port <= 65535, "an unusable broker address");
        fuzz::require(!settings->topicPrefix.empty() && settings->topicPrefix.find_first_of("+#") == std::string::npos,
                      "an unusable topic prefix");
    } catch (const FileReadError& error) {
        fuzz::require(*error.what() != '\0', "a refusal without a reason");
    }
    return 0;
}
