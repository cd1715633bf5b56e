#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/form_events.h"
#include "support/message_answerer.h"
#include "support/tester_fixture.h"
#include "testrun/setup_window.h"

namespace gt::testing {

// Drives the set-up window the way an operator does: through its controls' events, answering
// every message with Ok.
class SetupWindowTest : public ::testing::Test {
protected:
    TesterFixture fx;
    std::shared_ptr<const std::vector<ShownMessage>> messages = answerEveryMessage(fx.tester);

    // Shows the window and runs `operate` in it. Whatever `operate` leaves open is cancelled, so
    // a failing step cannot leave the test waiting for ever. Returns what the window returned.
    bool run(const std::function<void(Form&)>& operate) {
        fx.whenShown("inpum5", [this, operate](Form& window) {
            operate(window);
            const auto& flags = fx.tester.state.dialog;
            if (!flags.dialogDone && !flags.dialogCancelled) click(window, "Cancel");
        });
        return runTestSetup(fx.tester);
    }

    void type(Form& window, const std::string& field, const std::string& text, int index = -1) {
        changeText(fx.host, window, window(field, index), text);
    }
    void click(Form& window, const std::string& control, int index = -1) {
        clickControl(fx.host, window, window(control, index));
    }
    // Enter typed in a field.
    void enterIn(Form& window, const std::string& field, int index = -1) {
        focusControl(fx.host, window, window(field, index));
        pressKey(fx.host, window, 13);
    }

    // A set-up every check accepts.
    void fillValid(Form& window, const std::string& name = "T17") {
        type(window, "fn", name);
        type(window, "oper", "Bob");
        for (int gear = 0; gear < 2; ++gear) {
            type(window, "nt", "40", gear);
            type(window, "dp", "10", gear);
            type(window, "pa", "20", gear);
            type(window, "mat", "steel", gear);
        }
        type(window, "ocd", "4.0");
        type(window, "lgs", "1000");
        type(window, "tor", "100");
        type(window, "tdh", "24");
    }

    bool startAccepted() const { return fx.tester.state.dialog.dialogDone; }
    std::string file(const std::string& name) const {
        return fx.installDir.exists(name) ? fx.installDir.read(name) : "";
    }
};

}  // namespace gt::testing
