#include "shell/unhandled_errors.h"

#include <iostream>
#include <string>

#include "controller/drive_modes.h"
#include "core/main_timers.h"
#include "ui/dialogs.h"
#include "ui/main_window_state.h"

namespace gt {

namespace {

bool testRunning(const Tester& tester) {
    return tester.timers && (tester.timers->readTimer.enabled() || tester.timers->sealTorqueTimer.enabled());
}

// Stops the reading cycle and the torque ramp and switches the motors off. Returns what went
// wrong on the way, empty when the machine is stopped.
std::string stopTestSafely(Tester& tester) {
    tester.timers->readTimer.setEnabled(false);
    tester.timers->sealTorqueTimer.setEnabled(false);
    tester.state.test.abortRequested = true;
    if (tester.state.installation.noHardwareMode) return {};
    try {
        std::string mode = "OFF";
        setDriveMode(tester, mode);
        return {};
    } catch (const std::exception& error) {
        return error.what();
    }
}

}  // namespace

void reportUnhandledError(Tester& tester, const std::exception& error) {
    std::string text = std::string("The operation stopped on an error:\r") + error.what();
    if (testRunning(tester)) {
        std::string notStopped = stopTestSafely(tester);
        text += notStopped.empty() ? "\rThe test has been stopped and the motors switched off."
                                   : "\rThe test has been stopped, but the motors could not be switched off (" +
                                         notStopped + ").  Use the Emergency Stop button.";
    } else if (!tester.host.insideAnotherEvent() && tester.windows.find("mainmnu")) {
        // The command that failed was the outermost one: nothing else will give the menus back.
        setMenusEnabled(tester, true, false, true);
    }
    try {
        int style = style::ok;
        showMessage(tester, text, "ERROR!", style);
    } catch (const std::exception& whileReporting) {
        // The message window itself failed: the error still reaches whoever watches the program.
        std::cerr << "ERROR! " << error.what() << " (and while reporting it: " << whileReporting.what() << ")\n";
    }
}

}  // namespace gt
