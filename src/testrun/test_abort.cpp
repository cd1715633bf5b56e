#include "testrun/test_abort.h"

#include "aids/telemetry.h"
#include "controller/controller_channel.h"
#include "controller/drive_modes.h"
#include "core/event_report.h"
#include "testrun/test_archive.h"
#include "testrun/test_display.h"
#include "ui/dialogs.h"
#include "ui/main_window_state.h"

namespace gt {

namespace {

constexpr std::size_t resetReplyCapacity = 256;

}  // namespace

void confirmAbort(Tester& tester) {
    int style = style::yesNoDefaultNo;
    showMessage(tester, "Are you sure you want to abort the test?", "Warning!", style);
    if (style != answer::yes) return;
    reportEvent(tester, "operator", "Abort");
    tester.state.test.abortRequested = true;
    // The ramp's step and the backlash pass's move end first; the operator sees the click was taken.
    showActionStatus(tester, "Abort chosen: the test ends as soon as the step under way ends.");
}

void abortTest(Tester& tester) {
    auto& state = tester.state;
    enterPhase(tester, TestPhase::stopping);
    tester.timers.stop();
    hideActionStatus(tester);
    offerAbort(tester, false);
    // The reset goes to the PCI library whatever the link; its result is of no use here, and on
    // the Ethernet link it reaches nothing: the drive mode below stops that controller's axes.
    if (!state.installation.noHardwareMode && !state.installation.noController)
        libraryCommand(tester, "RS", resetReplyCapacity);
    setDriveMode(tester, "OFF");
    archiveTestFiles(tester);
    // The next test must not draw over this one.
    if (tester.testRunHooks.clearPlot) tester.testRunHooks.clearPlot(tester);
    clearTestFields(tester);
    state.readings.wearBaseline = 0;
    enterPhase(tester, TestPhase::idle);
    setMenusEnabled(tester, true, false, true);
}

}  // namespace gt
