/*
 * Builds the text of the telemetry messages: a status word for each phase, plus the JSON of a
 * record, an alert and the test plan. JsonObject collects "name":value pairs into one string. key
 * adds the separating commas, text escapes a string, rounded formats a number with a mask and
 * object nests another object. recordJson draws on the record itself and on the instruments, the
 * readings and the installation's options. It leaves out figures this installation lacks, such as
 * the second temperature, the sound level, efficiency and cycles. No state is kept between calls.
 */
#include "aids/telemetry_messages.h"

#include "aids/wear_forecast.h"

#include <cmath>
#include <cstdio>

#include "core/format_mask.h"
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
                // Six characters plus the terminating NUL fit in eight bytes.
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
    // The value as a file of the test rounds it with `mask`: a reader of the telemetry sees the
    // figure the records hold, not digits the measurement never had.
    JsonObject& rounded(const char* name, double value, const char* mask) {
        key(name);
        // A value that is NaN or infinite becomes null, since JSON has no token for either.
        body_ += std::isfinite(value) ? formatNumber(value, mask) : "null";
        return *this;
    }
    JsonObject& object(const char* name, const JsonObject& value) {
        key(name);
        // str() already wraps the nested body in braces, so it can be placed as a value directly.
        body_ += value.str();
        return *this;
    }
    std::string str() const { return "{" + body_ + "}"; }

private:
    void key(const char* name) {
        // A comma goes before every key except the first, giving for example {"left":…,"right":…}.
        if (!body_.empty()) body_ += ',';
        body_ += '"';
        body_ += name;
        body_ += "\":";
    }
    std::string body_;
};

// The masks of m1.ful and m1.run.
constexpr const char* readingMask = "##0.00";  // torques, currents, temperatures
constexpr const char* wearMask = "###0.0000";
constexpr const char* encoderMask = "###0.00";
constexpr const char* cyclesMask = "#######0";
constexpr const char* efficiencyMask = "##0";
// Figures no file holds: speeds in whole RPM, the forecast to a tenth of an hour, the record
// interval in whole minutes.
constexpr const char* speedMask = "#####0";
constexpr const char* hoursMask = "####0.0";
constexpr const char* minutesMask = "####0";

// A nested pair of left and right figures, both rounded with the same mask.
JsonObject leftAndRight(double left, double right, const char* mask) {
    return JsonObject().rounded("left", left, mask).rounded("right", right, mask);
}

}  // namespace

// The lower-case, hyphenated status words of the phases. "unknown" covers a value outside the
// enumeration.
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
    // Speeds come from the instruments at the time of the reading, because the record holds no
    // speeds.
    json.text("time", dateTimeText(record.dateTime))
        .text("test", state.testSetup[setupRow::nameAndOperator][0])
        .text("phase", phaseStatus(state.test.phase))
        .object("speed", leftAndRight(instruments.leftSpeedAtReading, instruments.rightSpeedAtReading, speedMask))
        .object("torque", leftAndRight(record.leftTorque, record.rightTorque, readingMask))
        .object("current", leftAndRight(record.leftCurrent, record.rightCurrent, readingMask));
    JsonObject temperature;
    temperature.rounded("ir", record.irTemperature, readingMask);
    // The second temperature appears only when the record has one; ir is always present.
    if (record.secondTemperature) temperature.rounded("second", *record.secondTemperature, readingMask);
    json.object("temperature", temperature);
    // The sound level is sent as text, exactly as the record holds it.
    if (record.soundLevel) json.text("sound", *record.soundLevel);
    json.rounded("wear", record.wear, wearMask).rounded("encoderDifference", record.encoderDifference, encoderMask);
    // A forecast appears only while there is one, so the field is missing early in a test or when
    // wear is flat.
    if (const auto hours = hoursToWearLimit(state)) json.rounded("hoursToWearLimit", *hours, hoursMask);
    if (state.installation.efficiencyEnabled)
        json.rounded("efficiency", state.readings.efficiencyPercent, efficiencyMask);
    // Total cycles and wear change appear together, and only when the record carries cycle data.
    if (record.cycles)
        json.rounded("cycles", record.cycles->totalCycles, cyclesMask)
            .rounded("wearChange", record.cycles->wearChange, wearMask);
    return json.str();
}

std::string alertJson(double dateTime, const std::string& kind, const std::string& text) {
    return JsonObject().text("time", dateTimeText(dateTime)).text("kind", kind).text("text", text).str();
}

// Uses the end the test is now scheduled for, so each call after a reschedule sends the new end.
std::string testPlanJson(const TesterState& state, double startTime) {
    const auto& name = state.testSetup[setupRow::nameAndOperator];
    return JsonObject()
        .text("test", name[0])
        .text("operator", name[1])
        .text("start", dateTimeText(startTime))
        .text("end", dateTimeText(state.test.testEndTime))
        .rounded("wearLimit", state.test.wearLimit, wearMask)
        .rounded("recordMinutes", state.defaults.recordIntervalMinutes, minutesMask)
        .str();
}

}  // namespace gt
