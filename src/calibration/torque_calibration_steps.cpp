#include <cmath>
#include <exception>
#include <vector>

#include "calibration/calibration_dates.h"
#include "calibration/calibration_faults.h"
#include "calibration/calibration_file.h"
#include "calibration/calibration_readings.h"
#include "calibration/line_fit.h"
#include "calibration/speed_schedule.h"
#include "calibration/torque_calibration.h"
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

constexpr int pairs = 8;

void reportError(Tester& tester, const std::string& text) {
    int style = style::ok;
    showMessage(tester, text, "ERROR!", style);
}

double stepSeconds(const Form& form) { return 60 * numericValue(form("des").text); }

void showSampling(TorqueCalibration& c, bool on) {
    c.timer.setEnabled(on);
    (*c.form)("sampling").caption = on ? "Stop Sampling" : "Restart Sampling";
}

// The window as it is between runs, or while one runs: the step 1 buttons give way to the run's
// notice, and the schedule cannot change under a run.
void showRunGoing(TorqueCalibration& c, bool going) {
    Form& form = *c.form;
    for (const char* button : {"sampling", "regress", "cancel", "done"}) form(button).visible = !going;
    form("Label18").visible = going;
    form("run2").caption = going ? "Abort" : "Run Step 2";
    c.runGoing = going;
    showSpeedRunGoing(c.tester, form, {"des"}, going, c.step);
}

void showRunStatus(TorqueCalibration& c, double secondsIntoStep) {
    const double length = stepSeconds(*c.form);
    showSpeedRunStatus(*c.form, c.step, secondsIntoStep, [length](int) { return length; });
}

// Step 2's line: the drag the seals add to the monitor's zero-torque level, against speed.
void fitStep2(TorqueCalibration& c) {
    Form& form = *c.form;
    const double zero = zeroTorqueVolts(c.tester.state.calibration, c.motor);
    std::vector<FitPoint> points;
    for (int j = 0; j < 5; ++j) {
        const double volts = c.stepAverage[static_cast<std::size_t>(j)], rpm = scheduledRpm(form, j);
        if (volts != 0 && rpm != 0) points.push_back({rpm, volts - zero});
    }
    const auto line = fitForOperator(c.tester, points, "speed");
    if (!line) return;
    form("sts").text = formatNumber(line->slope, "0.00000E+00");
    form("sti").text = formatNumber(line->intercept, "###0.000000");
    form("rss").caption = formatNumber(line->rSquared, "0.000000");
}

// At the end of a step: its average recorded, then the next speed, or the fit after the last.
void advanceSpeedRun(TorqueCalibration& c) {
    auto& calibration = c.tester.state.calibration;
    Form& form = *c.form;
    float start = static_cast<float>(calibration.speedStepStart);
    double elapsed = secondsSince(start, c.tester.host.timeOfDay());
    calibration.speedStepStart = start;
    if (elapsed > stepSeconds(form)) {
        c.stepAverage[static_cast<std::size_t>(c.step)] = c.average;
        form("spdv", c.step).caption = shownVolts(c.average);
        if (c.step + 1 >= scheduledSteps(form)) {
            // Marked ended before the fit's message can let a tick in.
            calibration.speedRunEnd = true;
            form("runStatus").caption = "All speeds done: the motor stops at the next reading.";
            fitStep2(c);
            return;
        }
        ++c.step;
        std::string axis = c.axis, speed = trimmedText(form("rpms", c.step).text);
        setJogSpeed(c.tester, axis, speed);
        calibration.speedStepStart = c.tester.host.timeOfDay();
        elapsed = 0;
    }
    showRunStatus(c, elapsed);
}

void endStep2(TorqueCalibration& c) {
    std::string axis = c.axis;
    stopAxis(c.tester, axis);
    showRunGoing(c, false);
    showSampling(c, true);
    // A run started before the drives are off would be switched off under way.
    Control& run2 = (*c.form)("run2");
    run2.enabled = false;
    waitSeconds(c.tester.host, 5);
    setDriveMode(c.tester, "OFF");
    holdMotor(c);
    run2.enabled = true;
}

// Whatever failed, the motor is not left turning or holding: the run ends and sampling stops.
void stopOnFault(TorqueCalibration& c, const std::string& what) {
    if (c.runGoing) showRunGoing(c, false);
    (*c.form)("run2").enabled = true;
    showSampling(c, false);
    stopAfterFault(c.tester, what);
}

void recordReading(TorqueCalibration& c, double volts) {
    auto& readings = c.tester.state.readings;
    Form& form = *c.form;
    const double average =
        addCalibrationReading(readings, readingColumn::torqueCalibration, readings.recentReadingIndex, volts);
    listReading(form("Last10"), shownVolts(volts));
    c.average = keptVolts(average);
    // The average is what the operator types into the volts of a pair, which the regression
    // takes: shown as kept, so that the line saved is the line of the readings.
    form("ave_read").caption = formatNumber(c.average, "0.0000000");
}

}  // namespace

void holdMotor(TorqueCalibration& c) {
    try {
        setDriveMode(c.tester, "SEAL_" + c.axis);
    } catch (const ControllerError& error) {
        stopOnFault(c, std::string("The motor could not be put under control: ") + error.what());
    }
}

void sampleTorqueVoltage(TorqueCalibration& c) {
    if (c.tickGoing) return;
    TickInProgress tick(c.tickGoing);
    try {
        if (c.runGoing && c.tester.state.calibration.speedRunEnd) {
            endStep2(c);
            return;
        }
        double volts = 0;
        std::string axis = c.axis;
        readMotorSignal(c.tester, axis, motorSignal::volts, volts, 0);
        recordReading(c, volts);
        if (c.runGoing) advanceSpeedRun(c);
    } catch (const AcquisitionError& error) {
        stopOnFault(c, std::string("The torque voltage could not be read: ") + error.what());
    } catch (const ControllerError& error) {
        stopOnFault(c, std::string("The controller failed: ") + error.what());
    } catch (const std::exception& error) {
        // Whatever else went wrong, the motors are not left turning.
        stopOnFault(c, error.what());
    }
}

void toggleSampling(TorqueCalibration& c) { showSampling(c, !c.timer.enabled()); }

void doTorqueRegression(TorqueCalibration& c) {
    Form& form = *c.form;
    std::vector<FitPoint> points;
    for (int i = 0; i < pairs; ++i) {
        const double torque = numericValue(form("torv", i).text), volts = numericValue(form("calv", i).text);
        if (torque == 0 || volts == 0) continue;
        if (torque < 0) {
            reportError(c.tester, "Type each torque without a sign: the block it stands in gives its direction.  " +
                                      form("torv", i).text + " is negative.");
            return;
        }
        const bool back = i < pairs / 2;
        // The left motor's line rises toward the back of the machine, the right motor's toward the front.
        const bool negated = c.motor == 0 ? !back : back;
        points.push_back({volts, negated ? -torque : torque});
    }
    const auto line = fitForOperator(c.tester, points, "volts");
    if (!line) return;
    form("cf").text = formatNumber(line->slope, "#0.00000");
    form("intf").text = formatNumber(line->intercept, "###0.000");
    form("rs").caption = formatNumber(line->rSquared, "0.000000");
}

void saveTorqueCalibration(TorqueCalibration& c) {
    Form& form = *c.form;
    const std::string& slopeText = form("cf").text;
    const std::string& interceptText = form("intf").text;
    const double slope = numericValue(slopeText), intercept = numericValue(interceptText);
    // Every torque the program sets is turned into volts by dividing by the slope.
    if (!isNumberText(slopeText) || slope == 0 || !std::isfinite(slope)) {
        reportError(c.tester, "The slope must be a number other than 0.  Do Regression, or type the slope.");
        return;
    }
    if (!isNumberText(interceptText) || !std::isfinite(intercept)) {
        reportError(c.tester, "The intercept must be a number.  Do Regression, or type the intercept.");
        return;
    }
    auto& calibration = c.tester.state.calibration;
    const double oldSlope = calibration.torqueSlope[c.motor], oldIntercept = calibration.torqueIntercept[c.motor];
    calibration.torqueSlope[c.motor] = slope;
    calibration.torqueIntercept[c.motor] = intercept;
    try {
        saveCalibration(c.tester);
    } catch (const FileWriteError& error) {
        calibration.torqueSlope[c.motor] = oldSlope;
        calibration.torqueIntercept[c.motor] = oldIntercept;
        reportError(c.tester, std::string(calibrationFileName) + " could not be written (" + error.what() +
                                  ").  The calibration is unchanged.");
        return;
    }
    noteCalibrationSaved(c.tester, c.motor == 0 ? CalibrationKind::leftTorque : CalibrationKind::rightTorque);
    c.tester.state.dialog.dialogDone = true;
}

void runOrAbortStep2(TorqueCalibration& c) {
    auto& calibration = c.tester.state.calibration;
    if (c.runGoing) {
        calibration.speedRunEnd = true;
        return;
    }
    Form& form = *c.form;
    if (numericValue(form("des").text) < 2) {
        showSystemMessage(c.tester, "Duration of each speed must be greater than 2 minutes!");
        return;
    }
    if (const auto refusal = speedScheduleRefusal(form); !refusal.empty()) {
        showSystemMessage(c.tester, refusal);
        return;
    }
    // A run starts from its first speed with nothing of an earlier run kept.
    auto& readings = c.tester.state.readings;
    clearCalibrationReadings(readings, readingColumn::torqueCalibration, readings.recentReadingIndex);
    for (int j = 0; j < 5; ++j) form("spdv", j).caption.clear();
    c.stepAverage.fill(0);
    form("sts").text.clear();
    form("sti").text.clear();
    form("rss").caption.clear();
    showRunGoing(c, true);
    showSampling(c, true);
    showRunStatus(c, 0);
    try {
        std::string axis = c.axis, speed = form("rpms", 0).text;
        setDriveMode(c.tester, "SEAL_" + axis);
        setJogSpeed(c.tester, axis, speed);
        beginMotion(c.tester, axis);
        calibration.speedStepStart = c.tester.host.timeOfDay();
    } catch (const ControllerError& error) {
        stopOnFault(c, std::string("The motor could not be started: ") + error.what());
    }
}

}  // namespace gt
