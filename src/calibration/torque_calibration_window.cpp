/*
 * Builds and runs the modal torque calibration window torq_cal for one motor. Step 1 shows the
 * motor's sampled volts and eight torque and volts pairs with their regression into a slope and
 * intercept. Step 2 runs the motor over a speed schedule to fit its seal drag line. The build
 * wires the timer, buttons, edit and Enter-key handlers to the TorqueCalibration on
 * calibrateMotorTorque's stack. calibrateMotorTorque loads the window, fills it for the axis and
 * puts the motor under control. It then waits on the dialog flags, and at the end stops the timer,
 * switches the drives off and unloads the window.
 */
#include "calibration/torque_calibration_window.h"

#include "calibration/calibration_readings.h"
#include "calibration/torque_calibration.h"
#include "controller/drive_modes.h"
#include "core/modal.h"
#include "core/numeric_text.h"
#include "ui/dialogs.h"
#include "ui/main_window_state.h"
#include "ui/window_printing.h"

namespace gt {

namespace {

// The name the window is loaded under and unloaded by.
constexpr const char* windowName = "torq_cal";
// Eight pairs: four in the back block and four in the front block.
constexpr int pairs = 8;
constexpr int speeds = 5;
constexpr int lineHeight = 255;
constexpr int boxHeight = 315;
constexpr int buttonHeight = 375;

// Unlike the seal window's helper, this one takes no index, for labels that stand alone.
Control& addLabel(Form& form, const std::string& name, const std::string& caption, Rect rect,
                  Alignment alignment = Alignment::Left) {
    auto& label = form.add(ControlKind::Label, name, caption, rect);
    label.alignment = alignment;
    return label;
}

// Step 1: the readings, the eight torque and volts pairs, the regression and the buttons.
void addStep1(Form& form) {
    // The average label is what recordReading fills with each tick's kept average.
    addLabel(form, "Label1", "Average of last 10 readings:", {120, 120, 2280, lineHeight}, Alignment::Right);
    addLabel(form, "ave_read", "", {2460, 120, 1140, lineHeight});
    // The caption assumes sampling is on, as loadTorqueCalibrationWindow enables the timer.
    form.add(ControlKind::Button, "sampling", "Stop Sampling", {120, 480, 1815, buttonHeight});
    addLabel(form, "Label2", "The motor holds its spindle while this window is open: hang the known torques on it.",
             {120, 1020, 3480, 2 * lineHeight});
    form.add(ControlKind::ListBox, "Last10", "", {3720, 120, 1665, 2100});

    addLabel(form, "Label3", "Measured toward back of the machine", {120, 2340, 2580, lineHeight}, Alignment::Center);
    addLabel(form, "Label4", "Measured toward front of the machine", {2760, 2340, 2580, lineHeight}, Alignment::Center);
    // Block 0 is the back column and block 1 the front, 2640 apart, each with a torque box and a
    // volts box 1320 to its right.
    for (int block = 0; block < 2; ++block) {
        const int left = 120 + block * 2640;
        form.add(ControlKind::Label, "Label5", block, "Torque (in-lb.)", {left, 2640, 1215, lineHeight});
        form.add(ControlKind::Label, "Label6", block, "Volts", {left + 1320, 2640, 1095, lineHeight});
        for (int row = 0; row < pairs / 2; ++row) {
            // The index runs across blocks, so back holds 0 to 3 and front 4 to 7, matching the i
            // < pairs / 2 test in doTorqueRegression; for example, block 1 row 2 gives i = 6 at
            // top 2940 + 780 = 3720.
            const int i = block * pairs / 2 + row, top = 2940 + row * 390;
            form.add(ControlKind::TextBox, "torv", i, "", {left, top, 1215, boxHeight});
            form.add(ControlKind::TextBox, "calv", i, "", {left + 1320, top, 1095, boxHeight});
        }
    }

    form.add(ControlKind::Button, "regress", "Do Regression", {120, 4620, 1815, buttonHeight});
    addLabel(form, "Label7", "Slope=", {2040, 4680, 720, lineHeight}, Alignment::Right);
    form.add(ControlKind::TextBox, "cf", "", {2820, 4620, 1215, boxHeight});
    addLabel(form, "Label8", "Intercept=", {1860, 5070, 900, lineHeight}, Alignment::Right);
    form.add(ControlKind::TextBox, "intf", "", {2820, 5010, 1215, boxHeight});
    addLabel(form, "Label9", "r² = ", {4080, 4680, 480, lineHeight}, Alignment::Right);
    addLabel(form, "rs", "", {4560, 4680, 840, lineHeight});
    form.add(ControlKind::Button, "done", "Save && Exit", {120, 5520, 1815, buttonHeight});
    form.add(ControlKind::Button, "cancel", "Quit without Saving", {2040, 5520, 2175, buttonHeight});
}

// Step 2, to the right of step 1: the motor run over a list of speeds.
void addStep2(Form& form) {
    // The Step 2 column starts at 5640, right of the readings list, which ends at 3720 + 1665 =
    // 5385.
    constexpr int left = 5640;
    addLabel(form, "Label10", "Step 2: Seal Torque Determination", {left, 120, 4560, lineHeight}).font.bold = true;
    addLabel(form, "Label11",
             "Make sure the spindle and motor are free to move.  Put cover in place.  Motor will run when you click "
             "\"Run Step 2\".",
             {left, 420, 4560, 3 * lineHeight});
    addLabel(form, "Label12", "Duration each speed (min):", {left, 1290, 2280, lineHeight});
    // The default duration is 5 minutes; runOrAbortStep2 refuses anything under 2.
    form.add(ControlKind::TextBox, "des", "", {left + 2340, 1230, 720, boxHeight}).text = "5";
    addLabel(form, "Label13", "Speeds (RPM)", {left, 1680, 1215, lineHeight});
    addLabel(form, "Label14", "Volts", {left + 1320, 1680, 1215, lineHeight});
    // The same default speeds as the seal window, all within the schedule's limits and with the
    // fifth set.
    const char* defaults[speeds] = {"250", "500", "750", "1000", "1500"};
    for (int j = 0; j < speeds; ++j) {
        form.add(ControlKind::TextBox, "rpms", j, "", {left, 1980 + j * 390, 1215, boxHeight}).text = defaults[j];
        // The volts labels sit 30 lower than their speed boxes and stay empty until a step's
        // average is kept.
        form.add(ControlKind::Label, "spdv", j, "", {left + 1320, 2010 + j * 390, 1215, lineHeight});
    }
    form.add(ControlKind::Button, "run2", "Run Step 2", {left + 2760, 1980, 1695, buttonHeight});
    auto& running =
        addLabel(form, "Label18", "Running Seal Torque Determination", {left + 2760, 2460, 1695, 2 * lineHeight});
    // Hidden between runs; showRunGoing shows it, in red, while Step 2 runs and the Step 1 buttons
    // are hidden.
    running.visible = false;
    running.foreColor = colors::red;
    // The status line is shown only while a run goes.
    addLabel(form, "runStatus", "", {left, 4020, 4560, 2 * lineHeight}).visible = false;
    addLabel(form, "Label15", "Seal Torque Slope", {left, 4620, 1695, lineHeight});
    form.add(ControlKind::TextBox, "sts", "", {left, 4920, 1695, boxHeight});
    addLabel(form, "Label16", "Seal Torque Intercept", {left + 1800, 4620, 1695, lineHeight});
    form.add(ControlKind::TextBox, "sti", "", {left + 1800, 4920, 1695, boxHeight});
    addLabel(form, "Label17", "r² = ", {left, 5400, 480, lineHeight}, Alignment::Right);
    addLabel(form, "rss", "", {left + 480, 5400, 1095, lineHeight});
}

// Enter walks the pairs: torque, its volts, the next torque, ..., and from the seventh volts to
// Do Regression.
void chainEnterKey(Form& form) {
    // For i from 0 to 5, each torque hands Enter to its volts and each volts to the next torque,
    // so the chain reaches torv(6).
    for (int i = 0; i < pairs - 2; ++i) {
        form("torv", i).onKeyPress = [&form, i](int& key) {
            // 13 is the Enter key; setting key to 0 swallows it once focus has moved.
            if (key != 13) return;
            form.setFocus(form("calv", i));
            key = 0;
        };
        form("calv", i).onKeyPress = [&form, i](int& key) {
            if (key != 13) return;
            form.setFocus(form("torv", i + 1));
            key = 0;
        };
    }
    // calv(6), the seventh volts box, sends Enter on to Do Regression.
    form("calv", pairs - 2).onKeyPress = [&form](int& key) {
        if (key != 13) return;
        form.setFocus(form("regress"));
        key = 0;
    };
}

void wire(TorqueCalibration& calibration, Form& form) {
    // The handlers keep this pointer, so the window must be unloaded while the TorqueCalibration
    // still exists.
    auto* c = &calibration;
    c->timer.setOnTick([c] { sampleTorqueVoltage(*c); });
    form("sampling").onClick = [c] { toggleSampling(*c); };
    form("regress").onClick = [c] { doTorqueRegression(*c); };
    form("done").onClick = [c] { saveTorqueCalibration(*c); };
    // Quit only raises dialogCancelled, which ends the wait in calibrateMotorTorque.
    form("cancel").onClick = [c] { c->tester.state.dialog.dialogCancelled = true; };
    form("run2").onClick = [c] { runOrAbortStep2(*c); };
    // A pair edited after a regression no longer stands behind its r².
    for (int i = 0; i < pairs; ++i)
        for (const char* box : {"torv", "calv"})
            form(box, i).onChange = [&form] {
                // Only a caption that reads as a nonzero number is cleared, and any edit to any of
                // the sixteen pair boxes clears it.
                if (numericValue(form("rs").caption) != 0) form("rs").caption.clear();
            };
    chainEnterKey(form);
    // A click on the window's background offers to print it.
    form.onClick = [c] { offerWindowPrint(c->tester, "torq_cal"); };
}

// A failure is reported rather than thrown, so calibrateMotorTorque still unloads the window and
// gives the menus back.
void switchDrivesOff(Tester& tester) {
    try {
        setDriveMode(tester, "OFF");
    } catch (const ControllerError& error) {
        int style = style::ok;
        showMessage(tester, std::string("The motors could not be switched off: ") + error.what(), "ERROR!", style);
    }
}

}  // namespace

std::unique_ptr<Form> buildTorqueCalibrationWindow(TorqueCalibration& calibration) {
    auto form = std::make_unique<Form>(windowName, "Calibration Factors - Machine #2", Rect{360, 600, 10440, 6480});
    // No onUnload handler is wired here; the wait is ended by done, which saves and raises
    // dialogDone, or by cancel.
    form->controlBox = false;
    addStep1(*form);
    addStep2(*form);
    wire(calibration, *form);
    return form;
}

void loadTorqueCalibrationWindow(TorqueCalibration& calibration) {
    Form& form = *calibration.form;
    auto& state = calibration.tester.state;
    // Axis "X" is the left motor (0); any other axis is taken as the right motor (1).
    const bool left = calibration.axis == "X";
    calibration.motor = left ? 0 : 1;
    // The window moves right, to 4920, for the right motor.
    form.rect.left = left ? 360 : 4920;
    form.caption = left ? "Torque Calibration for Left Motor" : "Torque Calibration for Right Motor";
    // The torque line alone: the seal drag is not part of it, and a Save without a new regression
    // must store the line as it was.
    form("cf").text = shortestNumber(state.calibration.torqueSlope[calibration.motor]);
    form("intf").text = shortestNumber(state.calibration.torqueIntercept[calibration.motor]);
    // Clears the recent-readings column, so the first averages come only from this window's
    // readings.
    clearCalibrationReadings(state.readings, readingColumn::torqueCalibration, state.readings.recentReadingIndex);
    state.calibration.speedRunEnd = false;
    state.calibration.speedStepStart = 0;
    // Sampling starts as the window opens, matching the Stop Sampling caption.
    calibration.timer.setEnabled(true);
}

void calibrateMotorTorque(Tester& tester, const std::string& axis) {
    // The axis is recorded in the shared state before the window is built.
    tester.state.calibration.calibrationAxis = axis;
    setMenusEnabled(tester, false, false, false);
    auto& flags = tester.state.dialog;
    flags.dialogDone = false;
    flags.dialogCancelled = false;

    TorqueCalibration calibration(tester);
    calibration.axis = axis;
    calibration.form = &tester.windows.load(buildTorqueCalibrationWindow(calibration));
    loadTorqueCalibrationWindow(calibration);
    calibration.form->visible = true;
    // Called after the window is shown, since a failure to take control reports through
    // stopOnFault, which also stops sampling.
    holdMotor(calibration);
    waitForDialogFlag(tester);

    // The timer stops before the drives go off, so that no tick reads or drives the motor during
    // the shutdown or after the unload.
    calibration.timer.setEnabled(false);
    // The drives are switched off whether the window ended by Save or by Quit.
    switchDrivesOff(tester);
    tester.windows.unload(windowName);
    setMenusEnabled(tester, true, false, true);
}

}  // namespace gt
