#include "testrun/test_start.h"

#include <algorithm>
#include <cmath>

#include "aids/calibration_age.h"
#include "aids/disk_budget.h"
#include "aids/event_log.h"
#include "aids/telemetry.h"
#include "aids/wear_forecast.h"
#include "controller/drive_modes.h"
#include "controller/motion_commands.h"
#include "core/errors.h"
#include "core/format_mask.h"
#include "core/install_path.h"
#include "core/numeric_text.h"
#include "core/record_files.h"
#include "core/serial_date.h"
#include "instruments/center_distance_window.h"
#include "testrun/interrupted_test.h"
#include "testrun/setup_window.h"
#include "testrun/test_archive.h"
#include "testrun/test_display.h"
#include "testrun/test_file_names.h"
#include "ui/dialogs.h"
#include "ui/main_window_state.h"

namespace gt {

namespace {

constexpr int sealTorqueTickMs = 60000;
constexpr double minutesPerDay = 1440;
constexpr double hoursPerDay = 24;
// The live plot is this much wider than the test needs.
constexpr double plotWidthMargin = 1.05;
// How far the torque of a zero-torque command may stray before the operator is told: a share
// of the test torque, and never less than the torque ramp's tolerance.
constexpr double zeroTorqueShareOfTest = 0.05;
constexpr double torqueToleranceInLb = 0.1;

void backToIdle(Tester& tester) {
    enterPhase(tester, TestPhase::idle);
    setMenusEnabled(tester, true, false, true);
}

void refuse(Tester& tester, const std::string& text) {
    int style = style::ok;
    showMessage(tester, text, "ERROR!", style);
}

// A crash during the seal pause leaves no m1.run for the start-up's recovery to find, but may
// leave records of that test: they go to its archive before this test's files replace them.
void archiveEarlierTestData(Tester& tester) {
    if (!workingFilesHoldTestData(tester.state)) return;
    int style = style::ok;
    showMessage(tester,
                "Files of an earlier test that was not stopped properly are still in the working folder.  They are "
                "archived now, before the new test starts.",
                "WARNING!", style);
    archiveInterruptedTest(tester);
}

// The windows that follow the set-up; false when the operator cancelled one.
bool runSetupFollowUps(Tester& tester) {
    const auto& installation = tester.state.installation;
    if (installation.backlashOption && tester.testRunHooks.scheduleBacklashChecks &&
        !tester.testRunHooks.scheduleBacklashChecks(tester))
        return false;
    // The slide must stand at the set-up's center distance before anything moves.
    if (!installation.noCenterDistanceScale && !runCenterDistanceWindow(tester, CenterDistanceMode::target))
        return false;
    return true;
}

// A test that ends inside the seal-torque pause ends as complete without ever carrying its
// torque: the operator may mean it (a run-in), so it is a question, not a refusal.
bool acceptTestShorterThanPause(Tester& tester) {
    const double hours = testDurationHours(tester.state);
    const double pauseMinutes = tester.state.defaults.sealTorqueDelayMinutes;
    if (hours * 60 >= pauseMinutes) return true;
    int style = style::okCancel;
    showMessage(tester,
                "The test is set to run " + shortestNumber(hours) + " h, less than the seal torque pause of " +
                    shortestNumber(pauseMinutes) +
                    " min: it will end as complete before the test torque is applied.\r\rStart it anyway?",
                "WARNING!", style);
    return style == answer::ok;
}

bool confirmMachineStart(Tester& tester) {
    int style = style::okCancel;
    showMessage(tester,
                "Use the 'Emergency Stop' button for immediate stops.  Otherwise, select 'Stop Test' from the "
                "Menu.\r\rStart Test?",
                "MACHINE WILL BECOME ACTIVE!", style);
    return style == answer::ok;
}

// From the confirmation to the seal-torque pause: the drive gear turns back one revolution to
// a known position and runs at the test speed with the seal-drag torque alone.
void startMachine(Tester& tester) {
    auto& state = tester.state;
    auto& test = state.test;
    startEventLog(tester);
    enterPhase(tester, TestPhase::sealTorquePause);
    test.driveAxis = "X";
    test.brakeAxis = "Y";
    setDriveMode(tester, test.driveAxis);

    showActionStatus(tester, "Rotating backward one revolution.");
    rotateBackAndPreset(tester, test.driveAxis);
    // The pause ends at a whole minute's tick, the first one at the earliest (a delay of 0 too).
    const double pauseMinutes = std::max(1.0, std::ceil(state.defaults.sealTorqueDelayMinutes));
    const double pauseEnd = tester.host.now() + pauseMinutes / minutesPerDay;
    showActionStatus(tester,
                     "Test is running with minimal torque applied. Waiting for the seal torque pause cycle to be "
                     "completed at " +
                         dateTimeText(pauseEnd) + ".");
    std::string speed = state.testSetup[setupRow::centerDistanceAndSpeed][1];
    setJogSpeed(tester, test.driveAxis, speed);

    const double hours = testDurationHours(state);
    state.plots.plotState[Plots::plotWidth] =
        std::floor(0.5 + plotWidthMargin * (hours * 60 / state.defaults.recordIntervalMinutes));
    state.plots.plotState[Plots::recordsPlotted] = 0;

    test.sealPauseMinutes = 0;
    test.sealPauseEnd = pauseEnd;
    test.rampWaitsForReading = false;
    tester.timers.sealTorqueTimer.setInterval(sealTorqueTickMs);
    tester.timers.sealTorqueTimer.setEnabled(true);
    beginMotion(tester, test.driveAxis);
    setMenusEnabled(tester, false, true, true);

    test.wearLimit = state.defaults.wearFailureLimit;
    test.countsPerTooth = -state.installation.countsPerRevolution / numericValue(state.testSetup[setupRow::teeth][0]);
    showSetpoints(tester);

    tester.timers.readTimer.setEnabled(true);
    test.lastReadingTime = tester.host.timeOfDay();
    auto& link = state.controller;
    link.wrapCount = link.wrapState = link.wrapPrevious = 0;
    scheduleTestEnd(tester);
    state.readings.startAveragesAfresh();
    startWearForecastAfresh(tester);
}

// The archive tells the operator of a store it cannot read when it comes to copy; the disk budget
// only weighs a store it can find.
std::optional<std::filesystem::path> readableNetworkStore(const TesterState& state) {
    try {
        return networkStoreFolder(state);
    } catch (const FileReadError&) {
        return std::nullopt;
    }
}

}  // namespace

bool acceptZeroTorqueCommands(Tester& tester) {
    const auto& state = tester.state;
    const double testTorque = std::fabs(numericValue(state.testSetup[setupRow::torqueAndDuration][0]));
    const double allowed = std::max(zeroTorqueShareOfTest * testTorque, torqueToleranceInLb);
    std::string found;
    for (int motor = 0; motor < 2; ++motor) {
        const double torque = zeroTorqueMismatch(state, motor);
        if (std::fabs(torque) <= allowed) continue;
        found += std::string(found.empty() ? "" : "\r") + (motor == 0 ? "Left" : "Right") +
                 " motor: " + zeroTorqueOffsetText(state, motor) + " V, at which the calibration gives " +
                 formatNumber(torque, "0.0") + " in-lb.";
    }
    if (found.empty()) return true;
    int style = style::okCancel;
    showMessage(tester,
                "The torque calibration in use has no zero-torque voltage within the amplifiers' range, so the "
                "commands that take the torque off send instead:\r" +
                    found + "\rThat is more than " + shortestNumber(100 * zeroTorqueShareOfTest) +
                    " % of the test torque.  Check the torque calibration.\r\rStart the test anyway?",
                "WARNING!", style);
    return style == answer::ok;
}

void scheduleTestEnd(Tester& tester) {
    const double now = tester.host.now();
    tester.state.test.testEndTime = now + testDurationHours(tester.state) / hoursPerDay;
    publishTestPlan(tester, now);
}

std::optional<std::string> testValuesProblem(const TesterState& state) {
    const auto positive = [](const std::string& text) { return numericValue(text) > 0; };
    const auto& setup = state.testSetup;
    if (!positive(setup[setupRow::teeth][0]) || !positive(setup[setupRow::teeth][1]) ||
        !positive(setup[setupRow::dp][0]) || !positive(setup[setupRow::dp][1]))
        return "Can not start a test: the numbers of teeth and the diametral pitches must be above 0.";
    if (!(state.installation.countsPerRevolution > 0))
        return "Can not start a test: the encoder counts per revolution of this installation must be above 0.";
    if (!(state.defaults.recordIntervalMinutes > 0))
        return "Can not start a test: the record interval of the default settings must be above 0.";
    return std::nullopt;
}

void startTest(Tester& tester) {
    auto& state = tester.state;
    if (state.calibration.centerDistanceZero == 0) {
        refuse(tester, "Can not start a test until the linear encoder zero has been determined.");
        return;
    }
    if (!acceptCalibrationAge(tester)) return;
    archiveEarlierTestData(tester);
    state.test.abortRequested = false;
    enterPhase(tester, TestPhase::setUp);
    setMenusEnabled(tester, false, false, false);
    state.test.cycleTracker = {};
    state.test.sound = {};

    const bool accepted = runTestSetup(tester);
    // The header is laid down whichever button closed the set-up window.
    if (state.installation.client2Option)
        writeFullHeader(installPath(state, fullRecordFileName), state.installation.client1Option);
    if (!accepted || !runSetupFollowUps(tester)) {
        backToIdle(tester);
        return;
    }
    if (const auto problem = testValuesProblem(state)) {
        refuse(tester, *problem);
        backToIdle(tester);
        return;
    }
    if (!acceptDiskBudget(tester, readableNetworkStore(state))) {
        backToIdle(tester);
        return;
    }
    if (!acceptTestShorterThanPause(tester) || !acceptZeroTorqueCommands(tester) || !confirmMachineStart(tester)) {
        backToIdle(tester);
        return;
    }
    startMachine(tester);
}

}  // namespace gt
