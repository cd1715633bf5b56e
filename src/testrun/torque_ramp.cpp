#include "testrun/torque_ramp.h"

#include <cmath>

#include "aids/telemetry.h"
#include "controller/controller_channel.h"
#include "controller/drive_modes.h"
#include "controller/motion_commands.h"
#include "controller/read_back.h"
#include "core/format_mask.h"
#include "core/install_path.h"
#include "core/numeric_text.h"
#include "core/waits.h"
#include "instruments/acquisition.h"
#include "testrun/diagnostic_files.h"
#include "testrun/test_abort.h"
#include "testrun/test_display.h"
#include "testrun/test_file_names.h"
#include "testrun/test_start.h"
#include "testrun/torque_log.h"
#include "ui/dialogs.h"
#include "ui/main_window_state.h"
#include "ui/phase_banner.h"

namespace gt {

namespace {

constexpr double firstStepVolts = -0.1;
constexpr double stepReversal = -0.1;
constexpr double smallestStepVolts = 0.001;
constexpr double offsetResolutionVolts = 0.0001;
constexpr double torqueToleranceInLb = 0.1;
constexpr double stepWaitSeconds = 5;
constexpr double startTorqueInLb = 5;
constexpr double glentekStartTorqueInLb = -3;

enum class RampEnd { reached, aborted, stepLimit, offsetRange };

struct RampStep {
    double volts = 0;
    double torque = 0;
};

// The brake motor's seal drag at its present speed, the baseline of its torque readings; logged
// in test1.inp.
double brakeSealDragVolts(Tester& tester) {
    auto& state = tester.state;
    double speed = 0;
    readSpeedRpm(tester, state.test.brakeAxis, speed);
    const int motor = state.test.brakeAxis == "Y" ? 1 : 0;
    const double slope = state.calibration.activeSealSlope[motor];
    const double intercept = state.calibration.activeSealIntercept[motor];
    const double volts = intercept + speed * slope;
    appendSealDrag(installPath(state, torqueLogFileName), volts, speed, slope, intercept);
    return volts;
}

double startTorque(const TesterState& state) {
    return state.installation.glentekAmps ? glentekStartTorqueInLb : startTorqueInLb;
}

// The offset at which the motor's calibration line gives the ramp's start torque, rounded down
// to a multiple of 0.01 V.
double startOffsetVolts(const TesterState& state, int motor) {
    return std::floor(100 * (startTorque(state) - state.calibration.torqueIntercept[motor]) /
                      state.calibration.torqueSlope[motor]) /
           100;
}

RampStep takeRampStep(Tester& tester, std::string& axis, double volts, double sealVolts) {
    std::string offset = formatNumber(volts, "#0.0000");
    setTorqueOffset(tester, axis, offset);
    waitSeconds(tester.host, stepWaitSeconds);
    RampStep step{volts, 0};
    readMotorSignal(tester, axis, motorSignal::torque, step.torque, sealVolts);
    logMotorTorque(tester, axis, sealVolts, step.torque);
    appendRampStep(installPath(tester.state, rampLogFileName), volts, step.torque);
    showTorqueReading(tester, step.torque);
    auto& test = tester.state.test;
    test.rampTorque = step.torque;
    ++test.rampStep;
    showPhaseBanner(tester);
    return step;
}

// The offset moves by 0.1 V until the torque passes the target, back by 0.01 V, then on by
// 0.001 V: the ramp ends at the third crossing or as soon as the torque is within tolerance.
RampEnd rampTorque(Tester& tester, std::string& axis, double sealVolts, RampStep& last) {
    const auto& test = tester.state.test;
    const double target = test.targetTorque;
    const int motor = axis == "X" ? 0 : 1;
    double volts = startOffsetVolts(tester.state, motor);
    // The first steps go toward the target along the calibration line, and the ramp counts
    // from the start torque: a target within the first step, or below the start torque, is
    // then crossed and closed in on instead of run away from with ever more torque.
    const bool downward = (target - startTorque(tester.state)) / tester.state.calibration.torqueSlope[motor] < 0;
    double step = downward ? firstStepVolts : -firstStepVolts;
    double previous = startTorque(tester.state);
    for (int steps = 1;; ++steps) {
        if (steps > rampStepLimit) return RampEnd::stepLimit;
        // The offset is kept as it is sent, to 0.1 mV, so that a long ramp does not drift from
        // the commands in its log.
        volts = std::round((volts + step) / offsetResolutionVolts) * offsetResolutionVolts;
        if (!(std::fabs(volts) <= offsetVoltsLimit)) return RampEnd::offsetRange;
        last = takeRampStep(tester, axis, volts, sealVolts);
        const double torque = last.torque;
        if (std::fabs(step) < smallestStepVolts || std::fabs(torque - target) < torqueToleranceInLb)
            return RampEnd::reached;
        if ((torque > target && previous < target) || (torque < target && previous > target)) step *= stepReversal;
        previous = torque;
        if (test.abortRequested) return RampEnd::aborted;
    }
}

std::string rampFailureText(RampEnd end, const RampStep& last, double target) {
    const std::string lastStep = "(last offset " + formatNumber(last.volts, "#0.0000") + " V, torque " +
                                 formatNumber(last.torque, "#0.0") + " in-lb, target " + formatNumber(target, "#0.0") +
                                 " in-lb)";
    const std::string why = end == RampEnd::stepLimit
                                ? "The test torque was not reached within " + std::to_string(rampStepLimit) +
                                      " steps of the brake motor's torque command " + lastStep + "."
                                : "The test torque was not reached within the amplifier's range of ±" +
                                      shortestNumber(offsetVoltsLimit) + " V " + lastStep +
                                      ".  Check the brake motor and its amplifier.";
    return why + "\rThe motors have been stopped and switched off, and the test has been ended.";
}

// The test proper: the torque is on, the readings are recorded and the test's time counts
// from now.
void beginTestProper(Tester& tester) {
    auto& state = tester.state;
    auto& test = state.test;
    tester.timers.readTimer.setEnabled(true);
    hideActionStatus(tester);
    offerAbort(tester, false);
    if (state.installation.client1Option) {
        double x = 0, y = 0;
        readPositions(tester, x, y);
        // The count starts here: no wraps yet, and the previous position is the reference, so
        // the first reading does not mistake the pause's positions for a wrap.
        auto& cycles = test.cycleTracker;
        cycles[2] = test.driveAxis == "X" ? x : y;
        cycles[1] = 0;
        cycles[3] = cycles[4] = cycles[2];
    }
    state.readings.startAveragesAfresh();
    scheduleTestEnd(tester);
    showTestTimes(tester);
    setMenusEnabled(tester, false, true, true);
    enterPhase(tester, TestPhase::running);
}

}  // namespace

void applyTestTorque(Tester& tester, std::string& axis) {
    auto& state = tester.state;
    auto& test = state.test;
    toUpperCase(axis);
    test.abortRequested = false;
    test.rampStep = 1;
    test.rampTorque = startTorque(state);
    enterPhase(tester, TestPhase::torqueRamp);
    tester.timers.stop();
    // Abort is the way out of the ramp; Stop comes back with the test proper.
    setMenusEnabled(tester, false, false, false);
    showActionStatus(tester, "Applying the test torque.");
    offerAbort(tester, true);
    waitSeconds(tester.host, 0.2);

    test.targetTorque = numericValue(state.testSetup[setupRow::torqueAndDuration][0]);
    const double sealVolts = brakeSealDragVolts(tester);
    RampStep last;
    const RampEnd end = test.abortRequested ? RampEnd::aborted : rampTorque(tester, axis, sealVolts, last);
    if (end == RampEnd::stepLimit || end == RampEnd::offsetRange) {
        abortTest(tester);
        const std::string text = rampFailureText(end, last, test.targetTorque);
        publishAlert(tester, "stop", text);
        int style = style::ok;
        showMessage(tester, text, "ERROR!", style);
        return;
    }
    if (test.abortRequested) {
        abortTest(tester);
        return;
    }
    beginTestProper(tester);
}

}  // namespace gt
