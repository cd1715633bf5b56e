#include "shell/unhandled_errors.h"

#include <iostream>
#include <string>

#include "core/main_timers.h"
#include "shell/dialogs.h"

namespace gt {

namespace {

bool testRunning(const Tester& tester) {
    return tester.timers && (tester.timers->readTimer.enabled() || tester.timers->sealTorqueTimer.enabled());
}

void stopTestSafely(Tester& tester) {
    tester.timers->readTimer.setEnabled(false);
    tester.timers->sealTorqueTimer.setEnabled(false);
    tester.state.test.abortRequested = true;
}

}  // namespace

void reportUnhandledError(Tester& tester, const std::exception& error) {
    const bool stopping = testRunning(tester);
    if (stopping) stopTestSafely(tester);
    std::string text = std::string("The operation stopped on an error:\r") + error.what();
    if (stopping) text += "\rThe test has been stopped.";
    try {
        int style = style::ok;
        showMessage(tester, text, "ERROR!", style);
    } catch (const std::exception& whileReporting) {
        // The message window itself failed: the error still reaches whoever watches the program.
        std::cerr << "ERROR! " << error.what() << " (and while reporting it: " << whileReporting.what() << ")\n";
    }
}

}  // namespace gt
