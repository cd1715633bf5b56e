#include "shell/unhandled_errors.h"

#include <iostream>
#include <string>

#include "aids/telemetry.h"
#include "controller/drive_modes.h"
#include "core/errors.h"
#include "core/text_case.h"
#include "testrun/diagnostic_files.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"

namespace gt {

namespace {

// Stops both timers, asks whatever operation is waiting to give up, and stops both axes with
// their drives off. Returns what went wrong on the way, empty when the machine is stopped.
std::string stopMachineSafely(Tester& tester) {
    tester.timers.stop();
    tester.state.test.abortRequested = true;
    tester.state.test.haltReason = "Test stopped on an error. Select Stop Test.";
    tester.state.test.haltTime = tester.host.now();
    enterPhase(tester, TestPhase::halted);
    if (tester.state.installation.noHardwareMode) return {};
    try {
        std::string mode = "OFF";  // stops both axes before their motors go off
        setDriveMode(tester, mode);
        return {};
    } catch (const std::exception& error) {
        return error.what();
    }
}

// The test is over as far as the machine goes, but its files wait for Stop; Exit must work too.
void offerStopAndExit(Tester& tester) {
    if (!tester.windows.find("mainmnu")) return;
    setMenusEnabled(tester, false, true, true);
    mainWindow(tester)("mnue").enabled = true;
}

}  // namespace

void reportUnhandledError(Tester& tester, const std::exception& error) {
    auto& test = tester.state.test;
    std::string text = "The operation stopped on an error:\r" + fullSentence(error.what());
    const TestPhase phaseAtError = test.phase;
    if (machineMayMove(test.phase)) {
        if (const auto* controller = dynamic_cast<const ControllerError*>(&error);
            controller && controller->failure == ControllerError::Failure::link)
            logLinkLoss(tester, controller->what());
        std::string notStopped = stopMachineSafely(tester);
        offerStopAndExit(tester);
        if (tester.windows.find("mainmnu")) {
            // What the status panel said the program was doing is over.
            hideActionStatus(tester);
            mainWindow(tester)("tei").caption = test.haltReason;
        }
        text += notStopped.empty() ? "\rThe test has been stopped and the motors switched off."
                                   : "\rThe test has been stopped, but the motors could not be switched off (" +
                                         notStopped + ").  Use the Emergency Stop button.";
    } else if (!tester.host.insideAnotherEvent() && tester.windows.find("mainmnu")) {
        // The command that failed was the outermost one: nothing else will give the menus back.
        if (test.phase == TestPhase::halted) {
            offerStopAndExit(tester);
        } else {
            enterPhase(tester, TestPhase::idle);
            setMenusEnabled(tester, true, false, true);
        }
    }
    publishAlert(tester, machineMayMove(phaseAtError) ? "safe-stop" : "fault", text);
    try {
        int style = style::ok;
        showMessage(tester, text, "ERROR!", style);
    } catch (const std::exception& whileReporting) {
        // The message window itself failed: the error still reaches whoever watches the program.
        std::cerr << "ERROR! " << error.what() << " (and while reporting it: " << whileReporting.what() << ")\n";
    }
}

}  // namespace gt
