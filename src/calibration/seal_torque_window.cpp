/*
 * Builds and runs the modal seal torque window seal_cal. The build lays out the speed schedule,
 * the per-step results and line boxes of both motors, and their reading lists, then wires the
 * timer and buttons to the run's event functions. determineSealTorque disables the menus, clears
 * the dialog flags, loads the window into run.form, and fills it from the stored calibration. It
 * then waits on the dialog flags. Afterwards it stops the timer, stops the machine if a run is
 * still going, unloads the window and gives the menus back. The window's handlers point at the
 * SealTorqueRun on determineSealTorque's stack, so the window is unloaded before that function
 * returns.
 */
#include "calibration/seal_torque_window.h"

#include "calibration/calibration_readings.h"
#include "calibration/seal_torque_run.h"
#include "controller/machine_stop.h"
#include "core/modal.h"
#include "core/numeric_text.h"
#include "ui/dialogs.h"
#include "ui/main_window_state.h"
#include "ui/window_printing.h"

namespace gt {

namespace {

// The name the window is loaded under and unloaded by.
constexpr const char* windowName = "seal_cal";
// Five speed rows, matching the five stepAverage slots per motor and the rpms(0) to rpms(4) boxes
// the speed schedule reads.
constexpr int speeds = 5;
// Heights in form units for a label line, a text box and a button.
constexpr int lineHeight = 255;
constexpr int boxHeight = 315;
constexpr int buttonHeight = 375;

// Callers pass -1 for a control that stands alone and 0 upward for a member of a control array
// such as Label4 or rpms.
Control& addLabel(Form& form, const std::string& name, int index, const std::string& caption, Rect rect,
                  Alignment alignment = Alignment::Left) {
    auto& label = form.add(ControlKind::Label, name, index, caption, rect);
    label.alignment = alignment;
    return label;
}

// A text box's content goes in text, so it is created with an empty caption and then given its
// text.
Control& addBox(Form& form, const std::string& name, int index, const std::string& text, Rect rect) {
    auto& box = form.add(ControlKind::TextBox, name, index, "", rect);
    box.text = text;
    return box;
}

// The schedule and, in the rows of its speeds, what each motor recorded; the lines below.
void addScheduleAndResults(Form& form) {
    // The initial run time defaults to 120 minutes and each speed to 15.
    addLabel(form, "Label1", -1, "Initial Run Time (min):", {120, 150, 2280, lineHeight}, Alignment::Right);
    addBox(form, "st_irt", -1, "120", {2460, 120, 720, boxHeight});
    addLabel(form, "Label2", -1, "Duration each speed (min):", {120, 540, 2280, lineHeight}, Alignment::Right);
    addBox(form, "st_des", -1, "15", {2460, 510, 720, boxHeight});
    addLabel(form, "Label3", -1, "Speeds", {120, 960, 1095, lineHeight});
    addLabel(form, "Label4", 0, "Left Motor", {1320, 960, 1455, lineHeight});
    addLabel(form, "Label4", 1, "Right Motor", {2880, 960, 1455, lineHeight});
    // All five defaults are below highestScheduleRpm, and the fifth is set, so scheduledSteps
    // gives 5 with these.
    const char* defaults[speeds] = {"250", "500", "750", "1000", "1500"};
    for (int j = 0; j < speeds; ++j) {
        // Rows are 390 apart from 1260, so row 4 starts at 2820; the result labels sit 30 lower to
        // line up with the box text.
        const int top = 1260 + j * 390;
        addBox(form, "rpms", j, defaults[j], {120, top, 1095, boxHeight});
        // spdlv and spdrv stay empty until that step's average is kept for the left or right
        // motor.
        addLabel(form, "spdlv", j, "", {1320, top + 30, 1455, lineHeight});
        addLabel(form, "spdrv", j, "", {2880, top + 30, 1455, lineHeight});
    }
    addLabel(form, "Label5", -1, "Slope", {120, 3330, 1095, lineHeight});
    addLabel(form, "Label6", -1, "Intercept", {120, 3720, 1095, lineHeight});
    addLabel(form, "Label7", -1, "r² =", {120, 4110, 1095, lineHeight});
    for (int motor = 0; motor < 2; ++motor) {
        // Motor columns are 1560 apart, at 1320 and 2880, under the Left Motor and Right Motor
        // headings.
        const int left = 1320 + motor * 1560;
        addBox(form, "sts", motor, "", {left, 3300, 1455, boxHeight});
        addBox(form, "sti", motor, "", {left, 3690, 1455, boxHeight});
        addLabel(form, "rss", motor, "", {left, 4110, 1455, lineHeight});
    }
}

// Each motor's readings as they come, and the average of its last ten.
void addReadings(Form& form) {
    for (int motor = 0; motor < 2; ++motor) {
        // Reading columns are 2160 apart, at 4560 and 6720, each 2040 wide; the right one ends at
        // 8760, inside the 9000-wide window.
        const int left = 4560 + motor * 2160;
        addLabel(form, "Label8", motor, motor == 0 ? "Left Motor Voltage Readings" : "Right Motor Voltage Readings",
                 {left, 120, 2040, lineHeight});
        form.add(ControlKind::ListBox, "last10", motor, "", {left, 420, 2040, 2100});
        addLabel(form, "ave_read", motor, "", {left, 2940, 2040, lineHeight}, Alignment::Center);
    }
    addLabel(form, "Label9", -1, "Average of last 10 readings:", {4560, 2640, 4200, lineHeight}, Alignment::Center);
    // Hidden between runs; showSpeedRunGoing shows it while a run goes.
    addLabel(form, "runStatus", -1, "", {4560, 3300, 4200, 2 * lineHeight}).visible = false;
}

void wire(SealTorqueRun& run, Form& form) {
    // The handlers keep this pointer, so the window must be unloaded while the SealTorqueRun still
    // exists.
    auto* r = &run;
    r->timer.setOnTick([r] { sealRunTick(*r); });
    form("start").onClick = [r] { startOrAbortSealRun(*r); };
    // Quit only raises dialogCancelled; determineSealTorque's wait then ends, and the code after
    // it stops the motors if a run is still going.
    form("quit").onClick = [r] { r->tester.state.dialog.dialogCancelled = true; };
    form("save").onClick = [r] { saveSealTorqueLines(*r); };
    // A click on the window's background offers to print it.
    form.onClick = [r] { offerWindowPrint(r->tester, "seal_cal"); };
    // The close box is Abort and then Quit without Saving: the waiting command stops a run that
    // is still going before the menus come back.
    form.onUnload = [r] {
        auto& flags = r->tester.state.dialog;
        // The unload that determineSealTorque itself does after the wait finds a flag already set
        // and changes nothing.
        if (flags.dialogDone || flags.dialogCancelled) return;
        r->tester.state.calibration.speedRunEnd = true;
        flags.dialogCancelled = true;
    };
}

}  // namespace

std::unique_ptr<Form> buildSealTorqueWindow(SealTorqueRun& run) {
    // The window is 9000 wide and 5640 high, placed at 1200, 900.
    auto form = std::make_unique<Form>(windowName, "Seal Torque Determination", Rect{1200, 900, 9000, 5640});
    addScheduleAndResults(*form);
    addReadings(*form);
    // The buttons sit at 4620, below the r² row at 4110.
    form->add(ControlKind::Button, "start", "Start", {120, 4620, 1815, buttonHeight});
    form->add(ControlKind::Button, "quit", "Quit without Saving", {2040, 4620, 2175, buttonHeight});
    form->add(ControlKind::Button, "save", "Save && Exit", {4320, 4620, 1815, buttonHeight});
    wire(run, *form);
    return form;
}

// run.form must already point at the loaded window.
void loadSealTorqueWindow(SealTorqueRun& run) {
    Form& form = *run.form;
    auto& state = run.tester.state;
    for (int motor = 0; motor < 2; ++motor) {
        // The window opens with the stored seal lines of both motors.
        form("sts", motor).text = shortestNumber(state.calibration.sealTorqueSlope[motor]);
        form("sti", motor).text = shortestNumber(state.calibration.sealTorqueIntercept[motor]);
    }
    // Clears the left motor's readings in the torqueCalibration column and the right motor's in
    // the sealRightMotor column, each at its own sealReadingIndex.
    clearCalibrationReadings(state.readings, readingColumn::torqueCalibration, state.calibration.sealReadingIndex[0]);
    clearCalibrationReadings(state.readings, readingColumn::sealRightMotor, state.calibration.sealReadingIndex[1]);
    // No end mark or step start time from an earlier run carries into this window.
    state.calibration.speedRunEnd = false;
    state.calibration.speedStepStart = 0;
}

void determineSealTorque(Tester& tester) {
    // The menus stay disabled while the window is open, until the call with true, false, true at
    // the end.
    setMenusEnabled(tester, false, false, false);
    auto& flags = tester.state.dialog;
    // Both flags are cleared before the window loads, so a flag left over from an earlier window
    // cannot end the wait at once.
    flags.dialogDone = false;
    flags.dialogCancelled = false;

    SealTorqueRun run(tester);
    // The pointer is set before loadSealTorqueWindow, which dereferences it.
    run.form = &tester.windows.load(buildSealTorqueWindow(run));
    loadSealTorqueWindow(run);
    run.form->visible = true;
    // The window's events run while this waits; Quit and the close box end it by raising
    // dialogCancelled.
    waitForDialogFlag(tester);

    // The timer stops first, so that no tick runs during the stop or after the window is unloaded.
    run.timer.setEnabled(false);
    // Only the close box ends the window while a run goes; the window is gone, the motors are not.
    if (run.runGoing) {
        run.runGoing = false;
        // A failure is returned rather than thrown; without one, the motors have stopped.
        if (const auto failure = stopMachine(tester)) {
            int style = style::ok;
            showMessage(tester,
                        std::string("The motors could not be stopped: ") + failure->what() +
                            "\rUse the Emergency Stop button if a motor is still running.",
                        "ERROR!", style);
        }
    }
    // Unloaded only after the timer is off and the motors are handled.
    tester.windows.unload(windowName);
    setMenusEnabled(tester, true, false, true);
}

}  // namespace gt
