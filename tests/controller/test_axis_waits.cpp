#include <gtest/gtest.h>

#include "controller/axis_waits.h"
#include "controller/motion_commands.h"
#include "controller/rig_fixture.h"
#include "core/form_events.h"

namespace gt {
namespace {

using testing::ScriptedFixture;

constexpr double midnightSerial = 46027.0;  // 00:00 on 5 January 2026

struct StopWaitCase {
    const char* reply;
    int statusPolls;  // "TSX" commands sent
};

// Only the first three characters of the reply count, read as a number below 128 or not.
TEST(WaitAxisStopped, EndsOnTheFirstReplyBelow128) {
    for (auto c : {StopWaitCase{"0\r\n:", 1}, StopWaitCase{"127\r\n:", 1}, StopWaitCase{"44\r\n:", 1},
                   StopWaitCase{"128\r\n:", 2}, StopWaitCase{"12799", 1}}) {
        ScriptedFixture fx;
        int polls = 0;
        fx.library.answerFor = [&](const std::string&) { return ++polls == 1 ? std::string(c.reply) : "0"; };
        std::string axis = "x";
        EXPECT_TRUE(waitAxisStopped(fx.tester, axis));
        EXPECT_EQ(axis, "X");
        EXPECT_EQ(polls, c.statusPolls) << c.reply;
        EXPECT_EQ(fx.library.commands, std::vector<std::string>(polls, "TSX"));
    }
}

// An axis that keeps moving holds the wait slightly more than 30 s, also across midnight. The
// controller is asked at a modest rate, not flooded, and window events run in between. The wait
// itself says nothing: its caller switches the motor off first.
TEST(WaitAxisStopped, GivesUpAfter30SecondsPollingAtAModestRateAlsoAcrossMidnight) {
    for (double start : {testing::testStartSerial, midnightSerial - 10.0 / 86400}) {
        ScriptedFixture fx(start);
        fx.library.answerFor = [](const std::string&) { return "128\r\n:"; };
        int ticks = 0;
        Timer everySecond(
            fx.host, [&] { ++ticks; }, 1000);
        everySecond.setEnabled(true);
        const double before = fx.host.clockSeconds();
        EXPECT_FALSE(waitAxisStopped(fx.tester, "Y"));
        EXPECT_NEAR(fx.host.clockSeconds() - before, 30.0, 0.1);
        EXPECT_LE(fx.library.commands.size(), 30 / stopPollSeconds + 1);
        EXPECT_GE(fx.library.commands.size(), 30 / (2 * stopPollSeconds));
        EXPECT_GE(ticks, 29);
        EXPECT_EQ(fx.windows.find("message"), nullptr);
        EXPECT_TRUE(fx.tester.state.controller.controllerReply.empty());  // the stop wait has its own buffer
        EXPECT_EQ(fx.tester.state.controller.controllerReplyBuffer, "128\r\n:");
    }
}

// A stop that does not end within the bound still switches the motor off, and then the
// operator is told which axis it was.
TEST(StopAxis, AnAxisThatDoesNotStopIsSwitchedOffAndTheOperatorIsTold) {
    ScriptedFixture fx;
    fx.library.answers["TSX"] = {0, "128\r\n:"};
    std::string shown, title, lastSent;
    fx.whenShown("message", [&](Form& form) {
        shown = form("ask").caption;
        title = form.caption;
        lastSent = fx.library.commands.back();
        clickControl(fx.host, form, form("okay"));
    });
    stopAxis(fx.tester, "x");
    EXPECT_EQ(lastSent, "MOX");
    EXPECT_EQ(title, "Axis still moving");
    EXPECT_EQ(shown,
              "The X axis was still moving 30 s after the stop command.  Its motor has been switched off all the "
              "same.\rCheck the machine before the next run.");
}

TEST(WaitAxisStopped, SendsNothingWithoutHardware) {
    ScriptedFixture fx;
    fx.tester.state.installation.noHardwareMode = true;
    waitAxisStopped(fx.tester, "X");
    EXPECT_TRUE(fx.library.commands.empty());
}

// After a stop, the reply kept is the motor-off command's, and dialogDone is cleared whether
// the axis was moving or not.
TEST(StopAxis, StopsWaitsAndSwitchesTheMotorOff) {
    ScriptedFixture fx;
    fx.library.answers["TSY"] = {0, "44\r\n:"};
    fx.library.answers["MOY"] = {0, "mo-reply"};
    fx.tester.state.dialog.dialogDone = true;
    std::string axis = "y";
    stopAxis(fx.tester, axis);
    EXPECT_EQ(axis, "Y");
    EXPECT_EQ(fx.library.commands, (std::vector<std::string>{"STY", "TSY", "MOY"}));
    EXPECT_EQ(fx.tester.state.controller.controllerReply, "mo-reply");
    EXPECT_EQ(fx.tester.state.controller.controllerReplyBuffer, "44\r\n:");
    EXPECT_FALSE(fx.tester.state.dialog.dialogDone);
}

}  // namespace
}  // namespace gt
