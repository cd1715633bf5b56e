#include "testrun/test_stop.h"

#include <string>

#include "aids/telemetry.h"
#include "controller/machine_stop.h"
#include "core/event_report.h"
#include "testrun/test_archive.h"
#include "testrun/test_display.h"
#include "testrun/test_notes.h"
#include "ui/dialogs.h"
#include "ui/main_window_state.h"
#include "ui/phase_banner.h"

namespace gt {

namespace {

// A procedure that waits inside its own steps and would carry on driving the machine after a
// Stop had ended the test under it.
bool procedureInProgress(TestPhase phase) { return phase == TestPhase::torqueRamp || phase == TestPhase::backlashPass; }

// A failure is reported, and the test is ended all the same: its notes and files are the record
// of it.
void reportMachineStop(Tester& tester) {
    const auto failure = stopMachine(tester);
    if (!failure) return;
    int style = style::ok;
    showMessage(tester,
                std::string("The machine could not be stopped through the controller as it should: ") +
                    failure->what() +
                    "\rUse the Emergency Stop button if a motor is still running.  The test is ended and its files "
                    "are archived.",
                failure->title, style);
}

}  // namespace

void stopTest(Tester& tester) {
    auto& state = tester.state;
    // A reading or a capture stopped half-way would leave its records and the machine in
    // between: the click is kept and carried out as the reading ends (readTimerTick).
    if (state.test.readingInProgress) {
        state.test.stopRequested = true;
        showPhaseBanner(tester);
        return;
    }
    // Carried out now: a tick during the question below must not ask it again. The banner keeps
    // saying so until the question is answered.
    state.test.stopRequested = false;
    if (procedureInProgress(state.test.phase)) {
        int style = style::ok;
        showMessage(tester,
                    "The test can not be stopped while the test torque is applied or a backlash pass runs.  "
                    "Use the Abort button to end the test now.",
                    "NOTICE", style);
        return;
    }
    int style = style::yesNoDefaultNo;
    showMessage(tester, "Are you sure you want to stop the test?", "Warning!", style);
    // The question waits with the timers running: the test may have been ended meanwhile.
    if (style != answer::yes || state.test.phase == TestPhase::idle) {
        showPhaseBanner(tester);
        return;
    }
    reportEvent(tester, "operator", "Stop");

    enterPhase(tester, TestPhase::stopping);
    setMenusEnabled(tester, false, false, false);
    tester.timers.stop();
    reportMachineStop(tester);
    appendTestNotes(tester);
    archiveTestFiles(tester);
    // The next test must not draw over this one.
    if (tester.testRunHooks.clearPlot) tester.testRunHooks.clearPlot(tester);
    clearTestFields(tester);
    hideActionStatus(tester);
    state.readings.wearBaseline = 0;
    enterPhase(tester, TestPhase::idle);
    setMenusEnabled(tester, true, false, true);
}

}  // namespace gt
