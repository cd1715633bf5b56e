#include "testrun/test_start.h"

#include "core/install_path.h"
#include "testrun/record_files.h"
#include "testrun/setup_window.h"
#include "testrun/test_file_names.h"
#include "ui/dialogs.h"
#include "ui/main_window_state.h"

namespace gt {

namespace {

void backToIdle(Tester& tester) {
    tester.state.test.phase = TestPhase::idle;
    setMenusEnabled(tester, true, false, true);
}

}  // namespace

void startTest(Tester& tester) {
    auto& state = tester.state;
    if (state.calibration.centerDistanceZero == 0) {
        int style = style::ok;
        showMessage(tester, "Can not start a test until the linear encoder zero has been determined.", "ERROR!", style);
        return;
    }
    state.test.abortRequested = false;
    state.test.phase = TestPhase::setUp;
    setMenusEnabled(tester, false, false, false);
    state.test.cycleTracker = {};

    const bool accepted = runTestSetup(tester);
    // The header is laid down whichever button closed the set-up window.
    if (state.installation.client2Option)
        writeFullHeader(installPath(state, fullRecordFileName), state.installation.client1Option);
    if (!accepted) {
        backToIdle(tester);
        return;
    }

    // Unfinished: the backlash schedule, the center-distance check, the last confirmation and
    // the start of the machine follow here once the motion and test-run parts exist.
    int style = style::ok;
    showMessage(tester,
                "The set-up has been saved.  Starting the machine is not available yet in this version of the "
                "program.",
                "NOTICE", style);
    backToIdle(tester);
}

}  // namespace gt
