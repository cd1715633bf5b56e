/*
 * Publishes a test's telemetry through the tester's telemetryPublisher. openTelemetry reads the
 * settings and makes "offline" on <prefix>/status the broker's last will. It opens the connection
 * and stores the topic prefix only if the open succeeds. That stored prefix works as the switch:
 * each publisher checks telemetryOn and does nothing while the prefix is empty. enterPhase is
 * where the phase changes; it logs the change, redraws the banner and republishes the standing
 * status. publishAlert reports its event to the log even when telemetry is off.
 */
#include "aids/telemetry.h"

#include "aids/event_log.h"
#include "aids/telemetry_messages.h"
#include "aids/telemetry_settings.h"
#include "core/errors.h"
#include "core/event_report.h"
#include "ui/dialogs.h"
#include "ui/phase_banner.h"

namespace gt {

namespace {

constexpr const char* offlineStatus = "offline";

// The prefix is set only after the broker has opened, so a failed or missing configuration leaves
// every publish a no-op.
bool telemetryOn(const Tester& tester) { return !tester.state.installation.telemetryTopicPrefix.empty(); }

std::string topic(const Tester& tester, const char* name) {
    return tester.state.installation.telemetryTopicPrefix + "/" + name;
}

void publishStatus(Tester& tester) {
    // The final true makes the status a standing message, so a late subscriber still learns the
    // current phase.
    tester.devices.telemetryPublisher->publish(topic(tester, "status"), phaseStatus(tester.state.test.phase),
                                               TelemetryDelivery::atLeastOnce, true);
}

void tellTelemetryOff(Tester& tester, const std::string& why) {
    int style = style::ok;
    showMessage(tester, "Remote telemetry is off: " + why, "WARNING!", style);
}

}  // namespace

void openTelemetry(Tester& tester) {
    auto& installation = tester.state.installation;
    std::optional<TelemetrySettings> settings;
    try {
        settings = readTelemetrySettings(installation.installDir);
    } catch (const FileReadError& error) {
        // Only the file name and the reason are shown, never the file's content.
        tellTelemetryOff(tester, error.path.filename().string() + ": " + error.what());
        return;
    }
    // Without mqtt.inp the telemetry stays off and the operator is not told.
    if (!settings) return;
    auto& broker = settings->broker;
    // Should the connection drop, the broker puts "offline" on the same topic as the standing
    // status, replacing the last phase.
    broker.willTopic = settings->topicPrefix + "/status";
    broker.willPayload = offlineStatus;
    std::string error;
    if (!tester.devices.telemetryPublisher->open(broker, error)) {
        tellTelemetryOff(tester, "the broker " + broker.host + ":" + std::to_string(broker.port) + " cannot be used (" +
                                     error + ")");
        return;
    }
    // Stored only now, after the open has succeeded; the status below is the first message sent.
    installation.telemetryTopicPrefix = settings->topicPrefix;
    publishStatus(tester);
}

void enterPhase(Tester& tester, TestPhase phase) {
    auto& test = tester.state.test;
    // Re-entering the current phase logs and publishes nothing, so no duplicate events appear.
    if (test.phase == phase) return;
    test.phase = phase;
    reportEvent(tester, "phase", phaseWord(phase));
    showPhaseBanner(tester);
    if (telemetryOn(tester)) publishStatus(tester);
}

// Records go at least once: one the broker has not acknowledged when it goes away is sent again
// once it is back, so a restart loses none; a few may then arrive twice.
void publishRecord(Tester& tester, const FullRecord& record) {
    if (!telemetryOn(tester)) return;
    tester.devices.telemetryPublisher->publish(topic(tester, "record"), recordJson(tester.state, record),
                                               TelemetryDelivery::atLeastOnce, false);
}

void publishTestPlan(Tester& tester, double startTime) {
    if (!telemetryOn(tester)) return;
    tester.devices.telemetryPublisher->publish(topic(tester, "test"), testPlanJson(tester.state, startTime),
                                               TelemetryDelivery::atLeastOnce, true);
}

void publishAlert(Tester& tester, const std::string& kind, const std::string& text) {
    // Reported first and unconditionally, so the event log gets the alert with or without
    // telemetry.
    reportEvent(tester, kind, text);
    if (!telemetryOn(tester)) return;
    const auto json = alertJson(tester.host.now(), kind, text);
    tester.devices.telemetryPublisher->publish(topic(tester, "alert"), json, TelemetryDelivery::atLeastOnce, false);
    // The same alert stands, so that whoever looks after the fact still learns why a rig halted.
    tester.devices.telemetryPublisher->publish(topic(tester, "last-alert"), json, TelemetryDelivery::atLeastOnce, true);
}

}  // namespace gt
