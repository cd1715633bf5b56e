#include "testrun/reading_cycle.h"

#include <cmath>

#include "aids/telemetry.h"
#include "aids/wear_forecast.h"
#include "controller/machine_stop.h"
#include "controller/read_back.h"
#include "core/format_mask.h"
#include "core/numeric_text.h"
#include "core/text_case.h"
#include "core/waits.h"
#include "instruments/acquisition.h"
#include "testrun/diagnostic_files.h"
#include "testrun/reading_record.h"
#include "testrun/test_display.h"
#include "testrun/test_start.h"
#include "testrun/transmission_error_capture.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"

namespace gt {

namespace {

constexpr float secondsPerDay = 86400;
constexpr double ratchetTeeth = 2;
constexpr double lowestSpeedShare = 0.5;
constexpr double highestSpeedShare = 1.5;

bool inSealPause(const Tester& tester) { return tester.state.test.phase == TestPhase::sealTorquePause; }

// The mean transmission error of this tick. A failed capture is no measurement: the tick ends
// without it, and the test is stopped when the failures repeat.
bool measureTransmissionError(Tester& tester, double& meanError) {
    auto& test = tester.state.test;
    const auto failure = captureMeanTransmissionError(tester, meanError);
    if (!failure) {
        test.failedCapturesInARow = 0;
        return true;
    }
    // The link is the machine's only brake line: a test does not run on without it, and a drop
    // that the next command would quietly mend is still stopped, told and logged.
    if (failure->linkLost) {
        logLinkLoss(tester, failure->text);
        haltTest(tester, "Test stopped: the link to the controller was lost. Select Stop Test.");
        int style = style::ok;
        showMessage(tester,
                    fullSentence(failure->text) +
                        "\rThe link to the controller was lost while the machine was running.  The test has been "
                        "stopped and the motors switched off.",
                    failure->title, style);
        return false;
    }
    if (++test.failedCapturesInARow < capturesFailedToStop) return false;
    haltTest(tester, "Test stopped: the transmission error could not be measured. Select Stop Test.");
    int style = style::ok;
    showMessage(tester,
                fullSentence(failure->text) + "\rThe transmission error could not be measured " +
                    std::to_string(capturesFailedToStop) +
                    " times in a row, so a ratchet would go unnoticed.  The test has been stopped and the "
                    "motors switched off.",
                failure->title, style);
    return false;
}

bool ratcheted(const TesterState& state, double meanError) {
    return std::fabs(meanError) > std::fabs(ratchetTeeth * state.test.countsPerTooth);
}

// Steps of a full reading that only make sense once the test torque is on: the plot, a due
// backlash pass. False when a pass ended the test.
bool takeScheduledPasses(Tester& tester, double now) {
    auto& state = tester.state;
    auto& test = state.test;
    if (tester.testRunHooks.plotReading) tester.testRunHooks.plotReading(tester);

    const double increment = test.backlashSettings[0];
    const double pass = test.backlashSettings[2];
    const double days = testDurationHours(state) / 24;
    const double elapsed = now - (test.testEndTime - days);
    const bool due = (increment > 0 && 100 * elapsed / days >= increment * pass) ||
                     (increment < 0 && test.cycleTracker[5] >= -increment * pass);
    if (!due) return true;
    // The driving gear is the master of the record, as it is of the tick's own capture.
    std::string master = test.driveAxis;
    captureTransmissionErrorRecord(tester, master);
    if (test.backlashSettings[3] > 0 && tester.testRunHooks.measureBacklashDuringTest)
        tester.testRunHooks.measureBacklashDuringTest(tester, test.driveAxis);
    test.backlashSettings[2] = static_cast<float>(pass + 1);
    // A pass that was aborted ended the test; one that failed halted it with its own reason.
    return !test.abortRequested && test.phase != TestPhase::halted;
}

// Why the test must stop now, if it must; the drive speed is shown on the way.
std::optional<std::string> stopCondition(Tester& tester, double now) {
    auto& state = tester.state;
    const auto& installation = state.installation;
    if (!inSealPause(tester) && installation.alarmOption && installation.alarmValue > 0 &&
        state.instruments.instrumentReading[6] > installation.alarmValue)
        return "Test Stopped because spindle is too hot. Select Stop Test.  Apply water cooling to the spindles.";
    double speed = 0;
    readSpeedRpm(tester, state.test.driveAxis, speed);
    mainWindow(tester)("lr", 0).caption = formatNumber(speed, "###0");
    const double setSpeed = numericValue(state.testSetup[setupRow::centerDistanceAndSpeed][1]);
    if (speed < lowestSpeedShare * setSpeed) return "Test stopped due to low speed. Select Stop Test.";
    if (speed > highestSpeedShare * setSpeed) return "Test stopped due to high speed. Select Stop Test.";
    if (now > state.test.testEndTime) return "Test Complete. Select Stop Test.";
    if (state.readings.currentWear > state.test.wearLimit) return "Gear wore past limit. Select Stop Test.";
    return std::nullopt;
}

void takeFullReading(Tester& tester, float timeOfDay, double meanError) {
    auto& state = tester.state;
    auto& readings = state.readings;
    Form& main = mainWindow(tester);
    // Stop stays offered: chosen now, it is carried out as this reading ends.
    setMenusEnabled(tester, false, true, false);
    tester.timers.readTimer.setEnabled(false);
    main.hourglass = true;
    waitSeconds(tester.host, 0.1);
    state.test.lastReadingTime = timeOfDay;
    const double now = tester.host.now();
    readInstruments(tester);

    if (state.installation.client1Option) countCycles(tester);
    addToRecentReadings(state, meanError);
    const double wear = wearFromEncoderDifference(state, recentAverage(readings, readingColumn::encoderDifference));
    if (readings.wearBaseline == 0) readings.wearBaseline = std::floor(0.5 + 10000 * wear) / 10000;
    readings.currentWear = wear;
    readings.efficiencyPercent = efficiencyPercent(state);
    // Before the records, so that the telemetry's record carries this reading's forecast.
    noteWearForForecast(tester, now);
    writeReadingRecords(tester, now);
    main.hourglass = false;
    showReading(tester);

    if (!inSealPause(tester) && !takeScheduledPasses(tester, now)) return;
    if (const auto stop = stopCondition(tester, now)) {
        haltTest(tester, *stop);
        return;
    }
    setMenusEnabled(tester, false, true, true);
    tester.timers.readTimer.setEnabled(true);
}

}  // namespace

void haltTest(Tester& tester, const std::string& message) {
    // The timers stop first: the stop waits below process events, and a seal-torque tick then
    // would start the torque ramp on a machine being stopped.
    tester.timers.stop();
    const auto failure = stopMachine(tester);
    mainWindow(tester)("tei").caption = message;
    tester.state.test.haltReason = message;
    tester.state.test.haltTime = tester.host.now();
    // "Waiting for the seal torque pause…" no longer holds once the machine is stopped.
    hideActionStatus(tester);
    enterPhase(tester, TestPhase::halted);
    setMenusEnabled(tester, false, true, false);
    publishAlert(tester, "stop", message);
    // The operator hears of a controller that was not told everything, with the stop's reason
    // still standing in the window.
    if (failure) throw *failure;
}

void takeReading(Tester& tester) {
    auto& test = tester.state.test;
    const float timeOfDay = tester.host.timeOfDay();
    if (test.lastReadingTime > timeOfDay) test.lastReadingTime -= secondsPerDay;

    double meanError = 0;
    if (!measureTransmissionError(tester, meanError)) return;
    if (ratcheted(tester.state, meanError)) {
        haltTest(tester, "Gear ratcheted. Select Stop Test.");
        return;
    }
    if (timeOfDay - test.lastReadingTime < tester.state.defaults.recordIntervalMinutes * 60) return;
    takeFullReading(tester, timeOfDay, meanError);
}

}  // namespace gt
