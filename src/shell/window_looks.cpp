/*
 * Lists every window the program can show, in each look it can take, as WindowLook entries made of
 * a form name, a label and a function that brings the window up. Most of these functions first go
 * through loadMainWindow, which runs the full start-up, and then force the units and thermocouple
 * options and apply the labels again. The phase looks then fill the test state with the widest
 * values the banner and readings can hold. The other looks open dialogs through their usual
 * commands: messages with each set of buttons, the question box, the stored-test list, set-up,
 * temperatures, center distance and defaults.
 */
#include "shell/window_looks.h"

#include "calibration/center_distance_zero.h"
#include "instruments/center_distance_window.h"
#include "instruments/temperature_window.h"
#include "settings/default_settings_window.h"
#include "shell/startup.h"
#include "testrun/setup_window.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"
#include "ui/phase_banner.h"

namespace gt {

namespace {

// One of the longest messages the program shows, so that its window is seen at its fullest.
constexpr const char* longestMessage =
    "The last test had not been stopped properly.  The files are being renamed.  If the test was not complete, "
    "you will need to assign a new filename and start a new test.";

// The main window as the start-up leaves it with these default settings.
void showMainWindow(Tester& tester, bool metricUnits, bool secondThermocouple) {
    // The start-up reads the defaults file, which may say something else. The options are
    // therefore set after it, and the labels are applied again so the look does not depend on that
    // file.
    loadMainWindow(tester);
    auto& defaults = tester.state.defaults;
    if (metricUnits) {
        defaults.metricUnits = true;
        applyUnitLabels(tester);
    }
    if (secondThermocouple) {
        defaults.secondThermocouple = true;
        applySecondThermocoupleLabels(tester);
    }
}

// Captures the flags by value, so every call of show rebuilds the same look.
WindowLook mainWindowLook(const char* look, bool metricUnits, bool secondThermocouple) {
    return {"mainmnu", look, [=](Tester& tester) { showMainWindow(tester, metricUnits, secondThermocouple); }};
}

// The main window during a test, with its banner and readings at their widest: a stop's reason
// of the longest, a ramp's step in the hundreds, a test of a thousand hours.
void showTestPhase(Tester& tester, TestPhase phase, bool metricUnits) {
    // The second thermocouple is always on here, so its readings also take up their room.
    showMainWindow(tester, metricUnits, true);
    auto& test = tester.state.test;
    const double now = tester.host.now();
    test.phase = phase;
    // Times are counted in days, so 6.0/24 means the test started six hours ago and 1000.0/24
    // makes the test last 1000 hours.
    test.startTime = now - 6.0 / 24;
    test.testEndTime = test.startTime + 1000.0 / 24;
    test.sealPauseMinutes = 3;
    // The seal-torque pause ends 117 minutes from now, which gives a three-digit countdown.
    test.sealPauseEnd = now + 117.0 / (24 * 60);
    tester.state.defaults.sealTorqueDelayMinutes = 120;
    test.rampStep = 187;
    test.rampTorque = 988.8;
    test.targetTorque = 1000;
    test.haltReason =
        "Test Stopped because spindle is too hot. Select Stop Test.  Apply water cooling to the spindles.";
    test.haltTime = now;
    test.readingTakenAt = now;
    auto& form = mainWindow(tester);
    // All eight reading fields, "lr" 0 through 7, get the widest reading the look allows.
    for (int field = 0; field <= 7; ++field) form("lr", field).caption = "1000.000";
    form("tsa").caption = "2026-01-05 14:30:00";
    // When the test is halted this field shows the halt reason; in every other phase it shows a
    // time.
    form("tei").caption = phase == TestPhase::halted ? test.haltReason : "2026-01-05 14:30:00";
    showPhaseBanner(tester);
}

// Each phase look rebuilds the main window and then sets test.phase directly, without going
// through enterPhase.
WindowLook phaseLook(const char* look, TestPhase phase, bool metricUnits) {
    return {"mainmnu", look, [=](Tester& tester) { showTestPhase(tester, phase, metricUnits); }};
}

// showMessage takes the style by reference, so each call copies the captured button set first.
WindowLook messageLook(const char* look, int buttons) {
    return {"message", look, [=](Tester& tester) {
                int style = buttons;
                showMessage(tester, longestMessage, "WARNING!", style);
            }};
}

// The set-up window is opened with no main window loaded first.
WindowLook setupLook(const char* look, bool metricUnits) {
    return {"inpum5", look, [=](Tester& tester) {
                tester.state.defaults.metricUnits = metricUnits;
                runTestSetup(tester);
            }};
}

// The temperature window opens from the main window's menu, whose states it changes.
WindowLook temperatureLook(const char* look, bool metricUnits, bool secondThermocouple) {
    // The main window has to be loaded before this, because showTemperatures changes the main
    // window's menu.
    return {"tempread", look, [=](Tester& tester) {
                showMainWindow(tester, metricUnits, secondThermocouple);
                showTemperatures(tester);
            }};
}

// The center-distance window from its three callers: the menu's zeroing and showing, and the
// test start's target, here 4 in. (101.60 mm).
WindowLook centerDistanceLook(const char* look, bool metricUnits, void (*show)(Tester&)) {
    return {"cendis", look, [=](Tester& tester) {
                showMainWindow(tester, metricUnits, false);
                // The target is written into the set-up row as text, which is what the window
                // reads for its target mode.
                tester.state.testSetup[setupRow::centerDistanceAndSpeed][0] = std::string("4");
                show(tester);
            }};
}

// Adapts the target mode of the window to the plain function pointer that centerDistanceLook
// expects.
void showTargetCenterDistance(Tester& tester) { runCenterDistanceWindow(tester, CenterDistanceMode::target); }

WindowLook defaultsLook(const char* look, bool metricUnits, bool soundEnabled) {
    return {"dflt", look, [=](Tester& tester) {
                showMainWindow(tester, metricUnits, false);
                tester.state.installation.soundEnabled = soundEnabled;
                defaultsCommand(tester);
            }};
}

void askForNotes(Tester& tester) {
    // The block form is the caller's choice: it shows the multi-line box of the window that a
    // first question has loaded.
    std::string answer;
    // The first question loads the "question" form, which is what makes its "answer1" field
    // reachable on the next line. Both questions write into the same answer.
    askText(tester, "Enter the test name:", "Test Name", answer);
    tester.windows["question"]("answer1").visible = true;
    askText(tester, "Enter any notes about this test:", "Test Notes", answer);
}

}  // namespace

// Each entry's window is the name of the form a check looks for once show has run.
std::vector<WindowLook> windowLooks() {
    return {
        mainWindowLook("English units", false, false),
        mainWindowLook("SI units", true, false),
        mainWindowLook("second thermocouple", false, true),
        mainWindowLook("SI units, second thermocouple", true, true),
        phaseLook("seal-torque pause", TestPhase::sealTorquePause, false),
        phaseLook("applying torque, SI units", TestPhase::torqueRamp, true),
        phaseLook("running", TestPhase::running, false),
        phaseLook("measuring backlash", TestPhase::backlashPass, false),
        phaseLook("halted", TestPhase::halted, false),
        phaseLook("halted, SI units", TestPhase::halted, true),
        messageLook("Ok", style::ok),
        messageLook("Ok Cancel", style::okCancel),
        messageLook("Yes No", style::yesNo),
        messageLook("Retry Cancel", style::retryCancel),
        messageLook("Print Save Redraw", style::printSaveRedraw),
        messageLook("Yes No Cancel", style::yesNoCancel),
        messageLook("Yes No, default No", style::yesNoDefaultNo),
        {"question", "one line, then a block", askForNotes},
        {"swf", "stored tests",
         [](Tester& tester) {
             // A test name given in advance for the list of stored tests.
             std::string name = "T17";
             chooseSavedTest(tester, "Graph Set-up", name);
         }},
        {"MsgBox", "plain message", [](Tester& tester) { showSystemMessage(tester, longestMessage); }},
        setupLook("English units", false),
        setupLook("SI units", true),
        temperatureLook("English units", false, false),
        temperatureLook("English units, second thermocouple", false, true),
        temperatureLook("SI units, second thermocouple", true, true),
        centerDistanceLook("zeroing, English units", false, resetZeroCenterDistance),
        centerDistanceLook("zeroing, SI units", true, resetZeroCenterDistance),
        centerDistanceLook("showing", false, showCenterDistance),
        centerDistanceLook("target, English units", false, showTargetCenterDistance),
        centerDistanceLook("target, SI units", true, showTargetCenterDistance),
        defaultsLook("English units, sound", false, true),
        defaultsLook("SI units, no sound", true, false),
    };
}

}  // namespace gt
