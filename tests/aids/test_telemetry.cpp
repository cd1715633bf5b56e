/*
 * Tests remote telemetry through a publisher that records the broker it opens and each message it
 * publishes. mqtt.inp gives the broker as host:port, a topic prefix and a credentials file, and
 * the program's start-up opens the publisher from them. A running test publishes its status,
 * records, alerts, last alert and plan under that prefix, each with its own retain flag and
 * delivery. A missing mqtt.inp leaves telemetry off without a word. An unusable setting is warned
 * about, and the program goes on without telemetry. recordJson and alertJson are checked on their
 * own for rounding and escaping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "aids/telemetry.h"
#include "aids/telemetry_messages.h"
#include "core/record_files.h"
#include "core/serial_date.h"
#include "support/recording_telemetry_publisher.h"
#include "support/telemetry_test.h"
#include "testrun/test_start.h"

namespace gt {
namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Made before the program, whose start-up opens it.
struct RecordedTelemetry {
    testing::RecordingTelemetryPublisher telemetry;
};

// A running test whose telemetry is written down.
struct TelemetryTest : RecordedTelemetry, testing::TelemetryTest {
    // `installation` writes into the install directory before the start-up runs.
    explicit TelemetryTest(const std::function<void(testing::TempDir&)>& installation)
        : testing::TelemetryTest(installation, telemetry) {}

    // Payloads on one topic, in the order they were published.
    std::vector<std::string> payloads(const std::string& topic) const {
        std::vector<std::string> found;
        for (const auto& message : telemetry.on(topic)) found.push_back(message.payload);
        return found;
    }
};

// The credentials file holds the user on its first line and the password on its second, as the
// broker fields checked below show.
void writeTelemetryFiles(testing::TempDir& dir) {
    dir.write("mqtt.inp", "\"broker.lab:8883\",\"rig/m5/\",\"mqtt-login.txt\"\r\n");
    dir.write("mqtt-login.txt", "tester\nsecret-word\n");
}

TEST(Telemetry, ATestPublishesItsPhaseItsRecordsAndHowItStopped) {
    struct Case {
        const char* what;
        std::function<void(TelemetryTest&)> stop;
        const char* kind;
        const char* text;
    };
    // Each case stops the test its own way and names the alert kind and text it must publish.
    const Case cases[] = {
        {"a stop condition",
         [](TelemetryTest& fx) {
             std::lock_guard lock(fx.rig.devices.rig.mutex());
             fx.rig.devices.rig.ratchet(3);
         },
         "stop", "Gear ratcheted. Select Stop Test."},
        {"a device fault while the machine runs",
         [](TelemetryTest& fx) { fx.rig.devices.acquisition.failNextCall("adcTransferGetStat"); }, "safe-stop",
         "The operation stopped on an error:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TelemetryTest fx(writeTelemetryFiles);
        ASSERT_TRUE(fx.telemetry.opened);
        const auto& broker = *fx.telemetry.opened;
        EXPECT_EQ(broker.host + ":" + std::to_string(broker.port), "broker.lab:8883");
        EXPECT_EQ(broker.username, "tester");
        EXPECT_EQ(broker.password, "secret-word");
        // The will is the status topic under the prefix with "offline", so the broker itself marks
        // the rig offline if the connection is lost.
        EXPECT_EQ(broker.willTopic, "rig/m5/status");
        EXPECT_EQ(broker.willPayload, "offline");

        fx.startRunning();
        // 130 s of running gives exactly two records.
        fx.runFor(130);
        const auto records = fx.payloads("rig/m5/record");
        ASSERT_EQ(records.size(), 2u);
        for (const auto& record : fx.telemetry.on("rig/m5/record")) {
            // Records are not retained, so a late subscriber gets no stale record.
            EXPECT_EQ(record.delivery, TelemetryDelivery::atLeastOnce) << "sent again when the broker loses it";
            EXPECT_FALSE(record.retained);
        }
        EXPECT_TRUE(has(records[0], R"({"time":"2026-01-05 12:01:)")) << records[0];
        // The quotes in the test's name arrive escaped inside the JSON string.
        EXPECT_TRUE(has(records[0], R"("test":"gear \"A\"","phase":"running","speed":{"left":1000,)")) << records[0];
        for (const char* field :
             {R"("torque":{"left":)", R"("current":{"left":)", R"("temperature":{"ir":)", R"("wear":)"})
            EXPECT_TRUE(has(records[1], field)) << field;

        c.stop(fx);
        fx.runFor(70);
        EXPECT_EQ(fx.tester.state.test.phase, TestPhase::halted);
        // Status is retained, so a late watcher gets the current phase: idle on opening, then
        // running, then halted.
        EXPECT_EQ(fx.payloads("rig/m5/status"), (std::vector<std::string>{"idle", "running", "halted"}));
        for (const auto& status : fx.telemetry.on("rig/m5/status")) {
            EXPECT_TRUE(status.retained);
            EXPECT_EQ(status.delivery, TelemetryDelivery::atLeastOnce);
        }
        // Exactly one alert per stop; the retained last-alert repeats its payload for watchers who
        // arrive later.
        const auto alerts = fx.telemetry.on("rig/m5/alert");
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_TRUE(has(alerts[0].payload, std::string("\"kind\":\"") + c.kind + "\",\"text\":\"" + c.text))
            << alerts[0].payload;
        EXPECT_EQ(alerts[0].delivery, TelemetryDelivery::atLeastOnce);
        EXPECT_FALSE(alerts[0].retained);
        const auto standing = fx.telemetry.on("rig/m5/last-alert");
        ASSERT_EQ(standing.size(), 1u);
        EXPECT_EQ(standing[0].payload, alerts[0].payload);
        EXPECT_TRUE(standing[0].retained);
        // The password never appears in any payload.
        for (const auto& message : fx.telemetry.messages) EXPECT_FALSE(has(message.payload, "secret-word"));
    }
}

// The plan stands beside the status, so that a watcher arriving late knows how far the test has
// come; it is said again when the ramp ends and the test's hours start to count.
TEST(Telemetry, TheTestsPlanStandsBesideItsStatus) {
    TelemetryTest fx(writeTelemetryFiles);
    fx.startRunning();
    // Set after the start so the plan published by scheduleTestEnd carries them.
    fx.tester.state.test.wearLimit = 0.05;
    fx.tester.state.defaults.recordIntervalMinutes = 2;
    fx.tester.state.testSetup[setupRow::torqueAndDuration][1] = "36";
    scheduleTestEnd(fx.tester);
    const auto plans = fx.telemetry.on("rig/m5/test");
    ASSERT_EQ(plans.size(), 1u);
    const std::string start = dateTimeText(fx.tester.host.now());
    // Serial dates count days, so a duration of 36 h puts the end 1.5 after the start; the wear
    // limit is written with four decimals and the interval as an integer.
    EXPECT_EQ(plans[0].payload, R"({"test":"gear \"A\"","operator":"ops","start":")" + start + R"(","end":")" +
                                    dateTimeText(fx.tester.host.now() + 1.5) +
                                    R"(","wearLimit":0.0500,"recordMinutes":2})");
    EXPECT_TRUE(plans[0].retained);
    EXPECT_EQ(plans[0].delivery, TelemetryDelivery::atLeastOnce);
}

TEST(Telemetry, WithoutMqttInpNothingIsOpenedOrPublished) {
    // No mqtt.inp at all: even a stop condition opens and publishes nothing, and no warning is
    // shown.
    TelemetryTest fx([](testing::TempDir&) {});
    fx.startRunning();
    fx.runFor(70);
    {
        std::lock_guard lock(fx.rig.devices.rig.mutex());
        fx.rig.devices.rig.ratchet(3);
    }
    fx.runFor(10);
    EXPECT_EQ(fx.tester.state.test.phase, TestPhase::halted);
    EXPECT_FALSE(fx.telemetry.opened);
    EXPECT_TRUE(fx.telemetry.messages.empty());
    EXPECT_TRUE(fx.messages->empty());
}

TEST(Telemetry, AnUnusableSettingIsToldAndTheProgramGoesOnWithout) {
    struct Case {
        const char* mqttInp;
        const char* credentials;  // nullptr: no credentials file
        const char* openFailure;
        const char* told;
    };
    // Each case is a bad mqtt.inp or credentials file and the reason the warning must carry; a
    // null credentials field leaves the file unwritten, so the message starts with the file's
    // name.
    const Case cases[] = {
        {"broker.lab,rig", nullptr, "", "mqtt.inp: the broker is not given as host:port (\"broker.lab\")"},
        {"broker.lab:70000,rig", nullptr, "", "the broker's port \"70000\" is not a port number"},
        {"broker.lab:1883,rig/#", nullptr, "", "the topic prefix is missing or holds a wildcard"},
        {"broker.lab:1883", nullptr, "", "the topic prefix is missing"},
        {"broker.lab:1883,rig,login.txt", nullptr, "", "login.txt: "},
        {"broker.lab:1883,rig,login.txt", "", "", "login.txt: the credentials file names no user"},
        {"broker.lab:1883,rig,login.txt", "tester\nsecret-word", "refused",
         "the broker broker.lab:1883 cannot be used (refused)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mqttInp);
        TelemetryTest fx([&](testing::TempDir& dir) {
            dir.write("mqtt.inp", c.mqttInp);
            if (c.credentials) dir.write("login.txt", c.credentials);
        });
        fx.telemetry.failure = c.openFailure;
        // The failure is set after the start-up's open: open again as the start-up does.
        if (*c.openFailure) openTelemetry(fx.tester);
        ASSERT_FALSE(fx.messages->empty());
        const auto& told = fx.messages->back();
        EXPECT_EQ(told.title, "WARNING!");
        EXPECT_TRUE(has(told.text, "Remote telemetry is off: ")) << told.text;
        EXPECT_TRUE(has(told.text, c.told)) << told.text;
        EXPECT_FALSE(has(told.text, "secret-word"));
        // For a refused broker the publisher may record the open, so only setting errors must
        // leave it unopened.
        if (!*c.openFailure) {
            EXPECT_FALSE(fx.telemetry.opened);
            EXPECT_TRUE(fx.telemetry.messages.empty());
        }
    }
}

// Values with more digits than the JSON keeps.
FullRecord sampleRecord() {
    FullRecord record;
    record.dateTime = serialFromDateTime({2026, 1, 5, 14, 30, 0});
    record.encoderDifference = 12.5;
    record.wear = 0.0012;
    record.leftTorque = 101.8108129;
    record.leftCurrent = 3.5;
    record.rightTorque = -98;
    record.rightCurrent = 3.25;
    record.irTemperature = 120.5;
    return record;
}

// Speeds become integers (1000.4 to 1000), torque and current get two decimals (101.8108129 to
// 101.81), and wear gets four; the second temperature, sound, efficiency, hours and cycles appear
// only when set.
TEST(TelemetryRecord, CarriesWhatTheInstallationMeasuresAndNothingElse) {
    TesterState state;
    state.testSetup[setupRow::nameAndOperator][0] = "T1";
    state.test.phase = TestPhase::running;
    state.instruments.leftSpeedAtReading = 1000.4;
    state.instruments.rightSpeedAtReading = 1001;
    const std::string common = R"({"time":"2026-01-05 14:30:00","test":"T1","phase":"running",)"
                               R"("speed":{"left":1000,"right":1001},"torque":{"left":101.81,"right":-98.00},)"
                               R"("current":{"left":3.50,"right":3.25},)";
    EXPECT_EQ(recordJson(state, sampleRecord()),
              common + R"("temperature":{"ir":120.50},"wear":0.0012,"encoderDifference":12.50})");

    auto record = sampleRecord();
    record.secondTemperature = 99.5;
    record.soundLevel = "78.4";
    record.cycles = FullRecord::Cycles{1.5e7, 0.0002};
    state.installation.efficiencyEnabled = true;
    state.readings.efficiencyPercent = 96.75;
    state.readings.hoursToWearLimit = 41.5432;
    // hoursToWearLimit gets one decimal (41.5432 to 41.5), efficiency an integer (96.75 to 97),
    // and 1.5e7 cycles print as 15000000.
    EXPECT_EQ(
        recordJson(state, record),
        common +
            R"("temperature":{"ir":120.50,"second":99.50},"sound":"78.4","wear":0.0012,)"
            R"("encoderDifference":12.50,"hoursToWearLimit":41.5,"efficiency":97,"cycles":15000000,"wearChange":0.0002})");
}

// The number after `key` (after `within`, when given) in the JSON text, as written.
std::string jsonNumber(const std::string& json, const std::string& within, const std::string& key) {
    // With an empty `within` the search starts at 0; a missing `within` starts it at npos, so the
    // key is not found and the result names it.
    const auto at = json.find(key, json.find(within));
    if (at == std::string::npos) return "(no " + key + ")";
    const auto from = at + key.size();
    return json.substr(from, json.find_first_of(",}", from) - from);
}

// Whatever digits a reading has, the telemetry gives the figure m1.ful holds for it.
TEST(TelemetryRecord, RoundsEveryValueAsTheFullRecordDoes) {
    TesterState state;
    // Values chosen near rounding edges, such as 2.675 and -0.0049, where a different rounding
    // would show.
    for (const double value : {101.8108129, 0.00049999, 2.675, -0.0049, 1e-9, 1234.56789, -98.765432}) {
        FullRecord record = sampleRecord();
        record.encoderDifference = record.wear = record.leftTorque = record.leftCurrent = record.rightTorque =
            record.rightCurrent = record.irTemperature = value;
        record.secondTemperature = value;
        record.cycles = FullRecord::Cycles{std::fabs(value) * 1e4, value};
        const std::string json = recordJson(state, record);
        std::vector<std::string> file;
        const std::string line = fullRecordLine(record);
        // Splits the record line on ", "; the last field runs to the end when no separator is
        // left.
        for (std::size_t from = 0;;) {
            const auto comma = line.find(", ", from);
            file.push_back(line.substr(from, comma - from));
            if (comma == std::string::npos) break;
            from = comma + 2;
        }
        ASSERT_EQ(file.size(), 12u) << line;
        struct Field {
            const char* within;
            const char* key;
            std::size_t column;
        };
        // `within` selects the torque or current object so its "left" and "right" are told apart;
        // each JSON number must read exactly as its column in the file line.
        for (const auto& [within, key, column] :
             {Field{"", R"("encoderDifference":)", 1}, Field{"", R"("wear":)", 2}, Field{"torque", R"("left":)", 3},
              Field{"current", R"("left":)", 4}, Field{"torque", R"("right":)", 5}, Field{"current", R"("right":)", 6},
              Field{"", R"("ir":)", 7}, Field{"", R"("second":)", 8}, Field{"", R"("cycles":)", 10},
              Field{"", R"("wearChange":)", 11}})
            EXPECT_EQ(jsonNumber(json, within, key), file[column]) << key << " of " << value;
    }
}

TEST(TelemetryAlert, IsJsonWhateverTheTextHolds) {
    EXPECT_EQ(alertJson(serialFromDateTime({2026, 1, 5, 14, 30, 0}), "fault", "a \"b\"\\\r\x01"),
              R"({"time":"2026-01-05 14:30:00","kind":"fault","text":"a \"b\"\\\n\u0001"})");
}

}  // namespace
}  // namespace gt
