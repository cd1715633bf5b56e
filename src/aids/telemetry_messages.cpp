#include "aids/telemetry_messages.h"

#include "aids/wear_forecast.h"

#include <cmath>
#include <cstdio>

#include "core/serial_date.h"

namespace gt {

namespace {

// Builds one JSON object field by field.
class JsonObject {
public:
    JsonObject& text(const char* name, const std::string& value) {
        key(name);
        body_ += '"';
        for (const unsigned char c : value) {
            if (c == '"' || c == '\\') {
                body_ += '\\';
                body_ += static_cast<char>(c);
            } else if (c == '\r' || c == '\n') {
                body_ += "\\n";
            } else if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                body_ += escaped;
            } else {
                body_ += static_cast<char>(c);
            }
        }
        body_ += '"';
        return *this;
    }
    JsonObject& number(const char* name, double value) {
        key(name);
        if (!std::isfinite(value)) {
            body_ += "null";
            return *this;
        }
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.10g", value);
        body_ += digits;
        return *this;
    }
    JsonObject& object(const char* name, const JsonObject& value) {
        key(name);
        body_ += value.str();
        return *this;
    }
    std::string str() const { return "{" + body_ + "}"; }

private:
    void key(const char* name) {
        if (!body_.empty()) body_ += ',';
        body_ += '"';
        body_ += name;
        body_ += "\":";
    }
    std::string body_;
};

JsonObject leftAndRight(double left, double right) { return JsonObject().number("left", left).number("right", right); }

}  // namespace

std::string phaseStatus(TestPhase phase) {
    switch (phase) {
        case TestPhase::idle: return "idle";
        case TestPhase::setUp: return "set-up";
        case TestPhase::sealTorquePause: return "seal-torque-pause";
        case TestPhase::torqueRamp: return "torque-ramp";
        case TestPhase::running: return "running";
        case TestPhase::backlashPass: return "backlash-pass";
        case TestPhase::stopping: return "stopping";
        case TestPhase::halted: return "halted";
    }
    return "unknown";
}

std::string recordJson(const TesterState& state, const FullRecord& record) {
    const auto& instruments = state.instruments;
    JsonObject json;
    json.text("time", dateTimeText(record.dateTime))
        .text("test", state.testSetup[setupRow::nameAndOperator][0])
        .text("phase", phaseStatus(state.test.phase))
        .object("speed", leftAndRight(instruments.leftSpeedAtReading, instruments.rightSpeedAtReading))
        .object("torque", leftAndRight(record.leftTorque, record.rightTorque))
        .object("current", leftAndRight(record.leftCurrent, record.rightCurrent));
    JsonObject temperature;
    temperature.number("ir", record.irTemperature);
    if (record.secondTemperature) temperature.number("second", *record.secondTemperature);
    json.object("temperature", temperature);
    if (record.soundLevel) json.text("sound", *record.soundLevel);
    json.number("wear", record.wear).number("encoderDifference", record.encoderDifference);
    if (const auto hours = hoursToWearLimit(state)) json.number("hoursToWearLimit", *hours);
    if (state.installation.efficiencyEnabled) json.number("efficiency", state.readings.efficiencyPercent);
    if (record.cycles)
        json.number("cycles", record.cycles->totalCycles).number("wearChange", record.cycles->wearChange);
    return json.str();
}

std::string alertJson(double dateTime, const std::string& kind, const std::string& text) {
    return JsonObject().text("time", dateTimeText(dateTime)).text("kind", kind).text("text", text).str();
}

std::string testPlanJson(const TesterState& state, double startTime) {
    const auto& name = state.testSetup[setupRow::nameAndOperator];
    return JsonObject()
        .text("test", name[0])
        .text("operator", name[1])
        .text("start", dateTimeText(startTime))
        .text("end", dateTimeText(state.test.testEndTime))
        .number("wearLimit", state.test.wearLimit)
        .number("recordMinutes", state.defaults.recordIntervalMinutes)
        .str();
}

}  // namespace gt
