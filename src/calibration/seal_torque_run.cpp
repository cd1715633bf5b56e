/*
 * Runs the seal torque calibration. Both motors are jogged through the form's schedule of speeds:
 * the first is held for the initial reading time and each later one for the step duration.
 * Meanwhile a timer tick reads both torque monitor voltages into rolling averages.
 * startOrAbortSealRun checks the durations and the schedule, clears earlier results and starts the
 * motors. sealRunTick records readings and advances the steps; after the last step the averages
 * are fitted, and the end flag makes the next tick stop the motors and switch the drives off.
 * Abort sets the same flag, and any failure inside a tick stops both axes through stopAfterFault.
 */
#include <cmath>
#include <exception>
#include <string>

#include "calibration/calibration_dates.h"
#include "calibration/calibration_faults.h"
#include "calibration/calibration_file.h"
#include "calibration/calibration_readings.h"
#include "calibration/seal_torque_run.h"
#include "calibration/speed_schedule.h"
#include "controller/drive_modes.h"
#include "controller/motion_commands.h"
#include "core/errors.h"
#include "core/format_mask.h"
#include "core/numeric_text.h"
#include "core/trimmed_text.h"
#include "core/waits.h"
#include "devices/device_errors.h"
#include "instruments/acquisition.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

// Motor 0 is jogged on axis X and averaged in the torqueCalibration column; motor 1 runs on Y with
// the sealRightMotor column. Every loop over motors uses the same index into both arrays.
constexpr const char* axes[2] = {"X", "Y"};
constexpr int columns[2] = {readingColumn::torqueCalibration, readingColumn::sealRightMotor};

void reportError(Tester& tester, const std::string& text) {
    int style = style::ok;
    showMessage(tester, text, "ERROR!", style);
}

// The first step lets the seals warm up; every later one is as long as the others.
double stepSeconds(const Form& form, int step) { return 60 * numericValue(form(step == 0 ? "st_irt" : "st_des").text); }

// While going, Start serves as Abort and Quit and Save are hidden. The timer is enabled only
// during a run, and sealRunTick also checks runGoing.
void showRunGoing(SealTorqueRun& run, bool going) {
    Form& form = *run.form;
    form("start").caption = going ? "Abort" : "Start";
    form("quit").visible = !going;
    form("save").visible = !going;
    run.timer.setEnabled(going);
    run.runGoing = going;
    showSpeedRunGoing(run.tester, form, {"st_irt", "st_des"}, going, run.step);
}

void showRunStatus(SealTorqueRun& run, double secondsIntoStep) {
    const Form& form = *run.form;
    showSpeedRunStatus(*run.form, run.step, secondsIntoStep, [&](int step) { return stepSeconds(form, step); });
}

void recordReadings(SealTorqueRun& run) {
    auto& state = run.tester.state;
    Form& form = *run.form;
    for (int motor = 0; motor < 2; ++motor) {
        double volts = 0;
        std::string axis = axes[motor];
        readMotorSignal(run.tester, axis, motorSignal::volts, volts, 0);
        const double average =
            addCalibrationReading(state.readings, columns[motor], state.calibration.sealReadingIndex[motor], volts);
        listReading(form("last10", motor), shownVolts(volts));
        run.average[static_cast<std::size_t>(motor)] = keptVolts(average);
        form("ave_read", motor).caption = shownVolts(average);
    }
}

// At the end of a step: both averages recorded, then the next speed, or the fit after the last.
void advanceSealRun(SealTorqueRun& run) {
    auto& calibration = run.tester.state.calibration;
    Form& form = *run.form;
    // The start is passed to secondsSince as a float, and whatever it then holds is stored back as
    // the step start.
    float start = static_cast<float>(calibration.speedStepStart);
    double elapsed = secondsSince(start, run.tester.host.timeOfDay());
    calibration.speedStepStart = start;
    // With st_irt at 5, step 0 ends once more than 300 seconds have passed; each later step ends
    // after st_des × 60 seconds.
    if (elapsed > stepSeconds(form, run.step)) {
        // The averages current at the step's end become that step's points for the fit.
        for (std::size_t motor = 0; motor < 2; ++motor)
            run.stepAverage[motor][static_cast<std::size_t>(run.step)] = run.average[motor];
        form("spdlv", run.step).caption = shownVolts(run.average[0]);
        form("spdrv", run.step).caption = shownVolts(run.average[1]);
        if (run.step + 1 >= scheduledSteps(form)) {
            // Marked ended before the fit's message can let a tick in.
            calibration.speedRunEnd = true;
            form("runStatus").caption = "All speeds done: the motors stop at the next reading.";
            // If the fit fails, the operator has already been told; the run still ends at the next
            // tick.
            fitSealTorqueLines(run);
            return;
        }
        ++run.step;
        const std::string speed = trimmedText(form("rpms", run.step).text);
        for (const char* axis : axes) setJogSpeed(run.tester, std::string(axis), std::string(speed));
        // The next step's time counts from this speed change.
        calibration.speedStepStart = run.tester.host.timeOfDay();
        elapsed = 0;
    }
    showRunStatus(run, elapsed);
}

// Stops both axes and shows the run stopped, then waits five seconds before switching the drives
// off.
void endSealRun(SealTorqueRun& run) {
    for (const char* axis : axes) stopAxis(run.tester, std::string(axis));
    showRunGoing(run, false);
    // A run started before the drives are off would be switched off under way.
    Control& start = (*run.form)("start");
    start.enabled = false;
    waitSeconds(run.tester.host, 5);
    setDriveMode(run.tester, "OFF");
    start.enabled = true;
}

void stopOnFault(SealTorqueRun& run, const std::string& what) {
    // No wait is needed here, because stopAfterFault itself stops both axes and switches the
    // drives off.
    showRunGoing(run, false);
    (*run.form)("start").enabled = true;
    stopAfterFault(run.tester, what);
}

// A seal box whose text is no number would be stored as a line of 0.
bool isSealLineText(const std::string& text) { return isNumberText(text) && std::isfinite(numericValue(text)); }

}  // namespace

void sealRunTick(SealTorqueRun& run) {
    // Returns at once for a tick that arrives while another waits in a message or a stop, and for
    // any tick after the run has stopped.
    if (run.tickGoing || !run.runGoing) return;
    // The guard lives to the end of the function, so tickGoing stays set through the catch
    // handlers and their fault message too.
    TickInProgress tick(run.tickGoing);
    try {
        // The end flag, set by the last step or by Abort, is acted on one tick later, so the
        // motors stop at the next reading time.
        if (run.tester.state.calibration.speedRunEnd) {
            endSealRun(run);
            return;
        }
        recordReadings(run);
        advanceSealRun(run);
    } catch (const AcquisitionError& error) {
        stopOnFault(run, std::string("The torque voltages could not be read: ") + error.what());
    } catch (const ControllerError& error) {
        stopOnFault(run, std::string("The controller failed: ") + error.what());
    } catch (const std::exception& error) {
        // Whatever else went wrong, the motors are not left turning.
        stopOnFault(run, error.what());
    }
}

void startOrAbortSealRun(SealTorqueRun& run) {
    auto& state = run.tester.state;
    // Abort only sets the end flag; the next tick stops the motors.
    if (run.runGoing) {
        state.calibration.speedRunEnd = true;
        return;
    }
    Form& form = *run.form;
    // Durations are in minutes and are checked before anything of an earlier run is cleared.
    if (numericValue(form("st_des").text) < 2) {
        showSystemMessage(run.tester, "Duration of each speed must be greater than 2 minutes!");
        return;
    }
    if (numericValue(form("st_irt").text) < 5) {
        showSystemMessage(run.tester, "Initial Reading Time must be greater than 5 minutes!");
        return;
    }
    // An empty text means the schedule can be run.
    if (const auto refusal = speedScheduleRefusal(form); !refusal.empty()) {
        showSystemMessage(run.tester, refusal);
        return;
    }
    // A run starts from its first speed with nothing of an earlier run kept.
    for (int motor = 0; motor < 2; ++motor) {
        clearCalibrationReadings(state.readings, columns[motor], state.calibration.sealReadingIndex[motor]);
        form("sts", motor).text.clear();
        form("sti", motor).text.clear();
        form("rss", motor).caption.clear();
    }
    for (int j = 0; j < 5; ++j) {
        form("spdlv", j).caption.clear();
        form("spdrv", j).caption.clear();
    }
    // Zeroing matters because the fit skips any step whose average is 0, so steps never reached
    // add no point.
    for (auto& motor : run.stepAverage) motor.fill(0);
    // The form is shown going before the drives start, so a failed start is undone by stopOnFault.
    showRunGoing(run, true);
    showRunStatus(run, 0);
    try {
        setDriveMode(run.tester, "BOTH");
        const std::string speed = form("rpms", 0).text;
        for (const char* axis : axes) setJogSpeed(run.tester, std::string(axis), std::string(speed));
        for (const char* axis : axes) beginMotion(run.tester, std::string(axis));
        // Step 0 is timed from the moment both axes have been told to move.
        state.calibration.speedStepStart = run.tester.host.timeOfDay();
    } catch (const ControllerError& error) {
        // Only controller errors are caught here; the run is shown stopped and both axes are
        // halted.
        stopOnFault(run, std::string("The motors could not be started: ") + error.what());
    }
}

void saveSealTorqueLines(SealTorqueRun& run) {
    Form& form = *run.form;
    for (int motor = 0; motor < 2; ++motor)
        if (!isSealLineText(form("sts", motor).text) || !isSealLineText(form("sti", motor).text)) {
            reportError(run.tester, "Each slope and intercept must be a number.  Run the determination, or type them.");
            return;
        }
    auto& calibration = run.tester.state.calibration;
    // Copies are kept so that a failed write leaves memory matching the file still on disk.
    const auto oldSlopes = calibration.sealTorqueSlope, oldIntercepts = calibration.sealTorqueIntercept;
    for (int motor = 0; motor < 2; ++motor) {
        calibration.sealTorqueSlope[motor] = numericValue(form("sts", motor).text);
        calibration.sealTorqueIntercept[motor] = numericValue(form("sti", motor).text);
    }
    try {
        saveCalibration(run.tester);
    } catch (const FileWriteError& error) {
        calibration.sealTorqueSlope = oldSlopes;
        calibration.sealTorqueIntercept = oldIntercepts;
        reportError(run.tester, std::string(calibrationFileName) + " could not be written (" + error.what() +
                                    ").  The seal torque lines are unchanged.");
        return;
    }
    // The save date is recorded only after the file has been written.
    noteCalibrationSaved(run.tester, CalibrationKind::sealTorque);
    // The lines in force change only where the seal setting is applied.
    int style = style::ok;
    showMessage(run.tester,
                "The new seal torque lines are saved.  The torque readings use them from the next start of the "
                "program, or after the seals are switched off and on again (Seals On, then No Seals).",
                "NOTICE", style);
    // This flag is not set when a box is refused or the write fails.
    run.tester.state.dialog.dialogDone = true;
}

}  // namespace gt
