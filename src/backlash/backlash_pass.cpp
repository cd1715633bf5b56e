/*
 * Runs a backlash check in the middle of a test. measureBacklashDuringTest first checks the
 * settings. It then saves the controller's brake offset and drive speed, stops both motors and
 * switches the drive modes. takeMeasurements then repeats probe-and-advance until enough values
 * pass the outlier rule. After that, restoreSpeed brings the drive back up and only then does
 * rampBrakeBack return the brake offset, so torque goes back only on a drive that reached its
 * speed. Pass carries the saved replies and the running sum, count and outlier tally between these
 * steps, and every exit after the start returns the average of the values kept, 0 when none.
 */
#include "backlash/backlash_pass.h"

#include <cmath>
#include <optional>

#include "aids/telemetry.h"
#include "backlash/backlash_file.h"
#include "backlash/backlash_probe.h"
#include "controller/backlash_moves.h"
#include "controller/controller_channel.h"
#include "controller/drive_modes.h"
#include "controller/motion_commands.h"
#include "core/errors.h"
#include "core/format_mask.h"
#include "core/numeric_text.h"
#include "core/trimmed_text.h"
#include "core/waits.h"
#include "testrun/reading_cycle.h"
#include "testrun/test_abort.h"
#include "ui/dialogs.h"
#include "ui/main_window_state.h"

namespace gt {

namespace {

// Time given to both axes after their stop, before the drive modes are switched.
constexpr double stopSettleSeconds = 5;
// Restoring counts as done once the reported speed (TV) is above 95 % of the saved jog speed; the
// speed is polled every 0.5 s, and restoring is given up after 300 s.
constexpr double speedReachedShare = 0.95;
constexpr float speedWaitSeconds = 300;
constexpr double speedPollSeconds = 0.5;
constexpr double rampStepVolts = 0.5;
constexpr double rampStepSeconds = 2;

// Depends on sendCommand leaving the answer in controllerReply; with no carriage return, find
// gives npos and the whole reply is kept.
std::string askReply(Tester& tester, const std::string& command) {
    sendCommand(tester, command);
    // A reply as the program keeps it: its first line, blanks around it removed.
    const std::string& reply = tester.state.controller.controllerReply;
    return trimmedText(reply.substr(0, reply.find('\r')));
}

// What one pass carries between its steps: the controller's replies saved before the motors stop,
// read back by restoreSpeed and rampBrakeBack, and the tally of kept values (sum, count) and
// dropped outliers.
struct Pass {
    BacklashRun run;
    std::string savedOffset;
    std::string savedSpeed;
    int measurements = 0;
    double move = 0;
    double sum = 0;
    int count = 0;
    int outliers = 0;
};

// Checked before anything moves: backlashRunProblem's gear and calibration checks come first, then
// the pass's own settings. A count of 2.5 or 0, or a move of 0 or 120 %, is refused; NaN fails
// both tests, since every comparison with it is false.
std::optional<std::string> passProblem(const TesterState& state, const std::string& axis) {
    if (auto problem = backlashRunProblem(state, axis)) return problem;
    const double measurements = state.test.backlashSettings[3];
    const double move = state.test.backlashSettings[1];
    if (measurements != std::floor(measurements) || measurements < 1)
        return "The number of backlash measurements must be a whole number of at least 1.";
    if (!(move > 0 && move <= 100)) return "The backlash move must lie above 0 and at most 100 %.";
    return std::nullopt;
}

// The measurements; false when the operator aborted.
bool takeMeasurements(Tester& tester, Pass& pass) {
    auto& run = pass.run;
    const auto& test = tester.state.test;
    const std::string total = std::to_string(pass.measurements);
    while (pass.count < pass.measurements) {
        // The number shown is count + 1, so after a dropped value the retake shows the same
        // measurement number again.
        run.status = "Measurement " + std::to_string(pass.count + 1) + " of " + total;
        const auto reading = backlashAtPosition(tester, run);
        if (!reading) return false;
        const bool kept = keepUnderOutlierRule(reading->inches, pass.sum, pass.count, pass.outliers);
        if (kept) {
            pass.sum += reading->inches;
            ++pass.count;
            appendMeasurementLine(run.file, *reading);
        }
        // A dropped value is measured again at a fresh place of the gear.
        if (pass.count == pass.measurements) break;
        showBacklashPhase(tester, run, "advancing the gear");
        std::string axis = run.axis;
        // The move helper gets its own copy of the axis name; the flag is read as well, so an
        // Abort that did not end the move still ends the pass.
        if (advanceAxisByIncrement(tester, axis, pass.move) == MoveEnd::aborted || test.abortRequested) return false;
        waitSeconds(tester.host, 0.1);
    }
    return true;
}

// The driving gear back at its test speed; false when it has not come within 95 % of it in
// 300 s, or no speed was saved to come back to.
bool restoreSpeed(Tester& tester, Pass& pass) {
    auto& state = tester.state;
    std::string axis = pass.run.axis;
    const double saved = numericValue(pass.savedSpeed);
    setDriveMode(tester, axis);
    const std::string speed =
        state.installation.ethernetController ? formatNumber(saved, "########0") : pass.savedSpeed;
    // The check comes after the drive mode is set, so a reply that is not a positive number leaves
    // the drive in its mode but sends no jog command.
    if (!(saved > 0) || !beginsWithNumber(pass.savedSpeed)) return false;
    sendCommand(tester, "JG" + axis + "=" + speed);
    beginMotion(tester, axis);
    float start = tester.host.timeOfDay();
    // Example: a saved speed of 2000 ends the wait once TV reports more than 1900.
    while (askNumber(tester, "TV" + axis) <= speedReachedShare * saved) {
        if (secondsSince(start, tester.host.timeOfDay()) > speedWaitSeconds) return false;
        waitSeconds(tester.host, speedPollSeconds);
    }
    return true;
}

// The brake's offset back in steps of 0.5 V every 2 s from 0 down to a negative saved offset,
// in one step to any other.
void rampBrakeBack(Tester& tester, Pass& pass) {
    const double saved = numericValue(pass.savedOffset);
    // Example: a saved -1.2 V sends -0.5, -1.0, then -1.2 (clamped), 6 s in all; a saved 0 or +0.3
    // is reached in one step because -0.5 lies below it and is clamped up. Clamping makes level
    // equal saved exactly, which ends the loop.
    double level = 0;
    do {
        level -= rampStepVolts;
        if (level < saved) level = saved;
        sendCommand(tester, "OF" + pass.run.other + "=" + shortestNumber(level));
        waitSeconds(tester.host, rampStepSeconds);
    } while (level != saved);
}

void haltWithReport(Tester& tester, const std::string& stop, const std::string& title, const std::string& what) {
    // Shared by each failure exit: the test is halted with `stop` first, then `what` is shown in
    // an OK box titled `title`.
    haltTest(tester, stop);
    int style = style::ok;
    showMessage(tester, what, title, style);
}

}  // namespace

double measureBacklashDuringTest(Tester& tester, std::string& axis) {
    auto& state = tester.state;
    auto& test = state.test;
    // The caller's string is upper-cased in place, so "x" reaches backlashRun and the mode choice
    // as "X".
    toUpperCase(axis);
    if (const auto problem = passProblem(state, axis)) {
        int style = style::ok;
        showMessage(tester, "No backlash check is taken: " + *problem, "ERROR!", style);
        // Nothing has moved yet, so the refusal returns 0 with the test untouched.
        return 0;
    }
    Pass pass;
    pass.run = backlashRun(state, axis);
    pass.measurements = static_cast<int>(test.backlashSettings[3]);
    pass.move = test.backlashSettings[1];
    enterPhase(tester, TestPhase::backlashPass);
    // Cleared before Abort is offered, so only a request made during this pass ends it.
    test.abortRequested = false;
    offerAbort(tester, true);
    try {
        // Read before the stops, while the test still runs: OF of the other axis and JG of the
        // pushed one are what the pass puts back at its end.
        pass.savedOffset = askReply(tester, "OF" + pass.run.other + "=?");
        pass.savedSpeed = askReply(tester, "JG" + axis + "=?");
        std::string drive = axis, brake = pass.run.other;
        stopAxis(tester, drive);
        stopAxis(tester, brake);
        waitSeconds(tester.host, stopSettleSeconds);
        setDriveMode(tester, "off");
        setDriveMode(tester, "both");
        // The modes go off, then both, then torq_y when X is pushed or torq_x when Y is.
        setDriveMode(tester, axis == "X" ? "torq_y" : "torq_x");
        startBacklashFile(pass.run.file, tester.host.now());
        // An Abort that came during the stop and settle ends the pass here, before the first
        // probe.
        if (test.abortRequested || !takeMeasurements(tester, pass)) {
            // The pushed axis's torque is set to zero before abortTest ends the test.
            sendCommand(tester, zeroTorqueCommand(state, axis));
            // The archive takes the checks before the next one: this check's files are counted in.
            test.backlashSettings[2] += 1;
            abortTest(tester);
            return pass.count > 0 ? pass.sum / pass.count : 0;
        }
        // Abort is no longer offered once all values are in.
        offerAbort(tester, false);
        hideActionStatus(tester);
        waitSeconds(tester.host, 0.1);
        setDriveMode(tester, "off");
        showActionStatus(tester, "Restoring the test speed after the backlash check.");
        if (!restoreSpeed(tester, pass)) {
            // Brake torque on a drive that does not turn would load the gears standing still.
            haltWithReport(tester,
                           "Test stopped: the drive did not return to its speed after the backlash check. "
                           "Select Stop Test.",
                           "FAULT!",
                           "The drive did not come back to 95 % of its test speed (" + pass.savedSpeed +
                               ") after the backlash check.  Both motors have been stopped and switched off.");
            return pass.count > 0 ? pass.sum / pass.count : 0;
        }
        showActionStatus(tester, "Restoring the test torque after the backlash check.");
        // Reached only when restoreSpeed succeeded; the phase goes back to running only on this
        // path.
        rampBrakeBack(tester, pass);
        hideActionStatus(tester);
        enterPhase(tester, TestPhase::running);
    } catch (const ControllerError& error) {
        offerAbort(tester, false);
        haltWithReport(tester, "Test stopped: the backlash check failed. Select Stop Test.", error.title,
                       std::string("The backlash check failed:\r") + error.what() +
                           "\rBoth motors have been stopped and switched off.");
    } catch (const FileWriteError& error) {
        offerAbort(tester, false);
        haltWithReport(tester, "Test stopped: the backlash check failed. Select Stop Test.",
                       "Backlash file not written", error.what());
    }
    return pass.count > 0 ? pass.sum / pass.count : 0;
}

}  // namespace gt
