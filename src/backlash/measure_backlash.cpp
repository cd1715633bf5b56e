#include "backlash/measure_backlash.h"

#include <algorithm>
#include <cmath>

#include "backlash/backlash_file.h"
#include "backlash/backlash_probe.h"
#include "controller/backlash_moves.h"
#include "controller/controller_channel.h"
#include "controller/drive_modes.h"
#include "controller/machine_stop.h"
#include "controller/motion_commands.h"
#include "controller/read_back.h"
#include "core/errors.h"
#include "core/install_path.h"
#include "core/numeric_text.h"
#include "core/text_file.h"
#include "core/waits.h"
#include "ui/dialogs.h"
#include "ui/main_window_state.h"

namespace gt {

namespace {

constexpr double toothSettleSeconds = 5;
// Outliers in a row that the trouble-shooting count starts again after.
constexpr int outlierCountWraps = 10;

void showWindowButtons(Tester& tester, bool shown) {
    if (Form* window = tester.windows.find("sbkm5"))
        for (const char* name : {"Start", "Cancel", "Clear_Form"}) (*window)(name).visible = shown;
}

// The trouble-shooting pauses of tshoot2.yes: the operator sees each step of the start before
// the next one runs.
void troubleshootingStep(Tester& tester, bool stepByStep, const char* step) {
    if (stepByStep) showSystemMessage(tester, step);
}

void refuse(Tester& tester, const std::string& text) {
    int style = style::ok;
    showMessage(tester, text, "ERROR!", style);
}

struct MenuRun {
    BacklashRun run;
    int teeth = 0;  // of the other (right) gear
    int step = 0;
    double sum = 0;
    int count = 0;
    int outliers = 0;
};

// The end of every run, finished or aborted: no torque left on the pushed axis, the drives
// off, the window's buttons back.
void endRun(Tester& tester, MenuRun& menu, bool aborted) {
    if (aborted) sendCommand(tester, zeroTorqueCommand(tester.state, menu.run.axis));
    offerAbort(tester, false);
    hideActionStatus(tester);
    waitSeconds(tester.host, 0.1);
    setDriveMode(tester, "off");
    if (menu.run.troubleshooting) appendTimeLine(menu.run.file, tester.host.timeOfDay());
    showWindowButtons(tester, true);
}

// Measures tooth by tooth; false when the operator aborted.
bool measureTeeth(Tester& tester, MenuRun& menu) {
    auto& run = menu.run;
    auto& host = tester.host;
    const auto& test = tester.state.test;
    showActionStatus(tester, "Please wait while backlash measurements are taken.");
    waitSeconds(host, 0.5);
    double x = 0, y = 0;
    readPositions(tester, x, y);
    const double start = run.axis == "X" ? y : x;
    // The progress counts the measurements, which skip teeth when the step is above one.
    const int step = std::max(1, menu.step);
    const int measurements = (menu.teeth - 1) / step + 1;
    for (int tooth = 1; tooth <= menu.teeth; tooth += menu.step) {
        run.status = "Tooth " + std::to_string(tooth) + " of " + std::to_string(menu.teeth) + ", measurement " +
                     std::to_string((tooth - 1) / step + 1) + " of " + std::to_string(measurements);
        const auto reading = backlashAtPosition(tester, run);
        if (!reading) return false;
        if (isBacklashOutlier(reading->inches, menu.sum, menu.count)) {
            if (++menu.outliers == outlierCountWraps) menu.outliers = 0;
        } else {
            menu.outliers = 0;
        }
        menu.sum += reading->inches;
        ++menu.count;
        appendMeasurementLine(run.file, *reading);
        if (tooth + menu.step > menu.teeth) break;
        if (run.troubleshooting) appendOutlierLine(run.file, menu.outliers, host.timeOfDay());
        showBacklashPhase(tester, run, "moving to tooth " + std::to_string(tooth + menu.step));
        std::string axis = run.axis;
        if (moveToToothPosition(tester, axis, start, tooth, menu.step, menu.teeth) == MoveEnd::aborted) return false;
        waitSeconds(host, toothSettleSeconds);
        if (run.troubleshooting) appendTimeLine(run.file, host.timeOfDay());
        if (test.abortRequested) return false;
        waitSeconds(host, 0.1);
    }
    return true;
}

// From the turn back to the hold: the pushed gear's axis is preset one revolution back, then
// the other axis holds while the pushed one is free.
bool prepareAxes(Tester& tester, MenuRun& menu) {
    auto& state = tester.state;
    const bool stepByStep = fileExists(installPath(state, "tshoot2.yes"));
    std::string axis = menu.run.axis;
    setDriveMode(tester, axis);
    troubleshootingStep(tester, stepByStep, "1");
    rotateBackAndPreset(tester, axis);
    troubleshootingStep(tester, stepByStep, "2");
    zeroPositions(tester);
    waitSeconds(tester.host, 1);
    double x = 0, y = 0;
    readPositions(tester, x, y);
    troubleshootingStep(tester, stepByStep, "3");
    if (state.test.abortRequested) return false;
    setDriveMode(tester, "both");
    troubleshootingStep(tester, stepByStep, "4");
    setDriveMode(tester, menu.run.axis == "X" ? "torq_y" : "torq_x");
    troubleshootingStep(tester, stepByStep, "5");
    return true;
}

void reportFailure(Tester& tester, const std::string& title, const std::string& what) {
    // Whatever the failure left, nothing may turn or push: both axes stop and the drives go off.
    stopMachine(tester);
    offerAbort(tester, false);
    hideActionStatus(tester);
    showWindowButtons(tester, true);
    int style = style::ok;
    showMessage(tester, "The backlash measurement has been stopped:\r" + what, title, style);
}

}  // namespace

std::optional<std::string> teethToCheckProblem(double teethToCheck, double rightTeeth) {
    if (!(teethToCheck >= 1)) return "Must check at least 1 tooth.";
    if (teethToCheck != std::floor(teethToCheck) || teethToCheck > rightTeeth)
        return "The number of teeth to check must be a whole number no larger than the right gear's number of teeth.";
    return std::nullopt;
}

double measureBacklash(Tester& tester, std::string& axis) {
    auto& state = tester.state;
    toUpperCase(axis);
    const double rightTeeth = std::floor(numericValue(state.testSetup[setupRow::teeth][1]));
    auto problem = backlashRunProblem(state, axis);
    if (!problem && !(rightTeeth >= 1)) problem = "The right gear's number of teeth must be at least 1.";
    if (!problem) problem = teethToCheckProblem(numericValue(state.test.teethToCheck), rightTeeth);
    if (problem) {
        refuse(tester, *problem);
        return 0;
    }
    MenuRun menu;
    menu.run = backlashRun(state, axis);
    menu.run.unwrapLargeChanges = true;
    menu.teeth = static_cast<int>(rightTeeth);
    menu.step = static_cast<int>(std::floor(menu.teeth / numericValue(state.test.teethToCheck)));

    showWindowButtons(tester, false);
    state.test.tshootLogging = fileExists(installPath(state, "tshoot.yes"));
    menu.run.troubleshooting = state.test.tshootLogging;
    // Abort is offered before anything turns, the turn back included.
    state.test.abortRequested = false;
    offerAbort(tester, true);
    try {
        bool finished = prepareAxes(tester, menu);
        if (finished) {
            startBacklashFile(menu.run.file, tester.host.now());
            finished = measureTeeth(tester, menu);
        }
        endRun(tester, menu, !finished);
    } catch (const ControllerError& error) {
        reportFailure(tester, error.title, error.what());
    } catch (const FileWriteError& error) {
        reportFailure(tester, "Backlash file not written", error.what());
    }
    return menu.count > 0 ? menu.sum / menu.count : 0;
}

}  // namespace gt
