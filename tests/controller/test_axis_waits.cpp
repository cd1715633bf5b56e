#include <gtest/gtest.h>

#include "controller/axis_waits.h"
#include "controller/motion_commands.h"
#include "controller/rig_fixture.h"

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
                   StopWaitCase{"128\r\n:", 2}, StopWaitCase{"12799", 1}, StopWaitCase{"", 1}}) {
        ScriptedFixture fx;
        int polls = 0;
        fx.library.answerFor = [&](const std::string&) { return ++polls == 1 ? std::string(c.reply) : "0"; };
        std::string axis = "x";
        waitAxisStopped(fx.tester, axis);
        EXPECT_EQ(axis, "X");
        EXPECT_EQ(polls, c.statusPolls) << c.reply;
        EXPECT_EQ(fx.library.commands, std::vector<std::string>(polls, "TSX"));
    }
}

// An axis that keeps moving holds the wait slightly more than 30 s, also across midnight, and
// nothing is reported.
TEST(WaitAxisStopped, GivesUpSilentlyAfter30SecondsAlsoAcrossMidnight) {
    for (double start : {testing::testStartSerial, midnightSerial - 10.0 / 86400}) {
        ScriptedFixture fx(start);
        fx.library.answerFor = [](const std::string&) { return "128\r\n:"; };
        const double before = fx.host.clockSeconds();
        waitAxisStopped(fx.tester, "Y");
        EXPECT_NEAR(fx.host.clockSeconds() - before, 30.0, 0.01);
        EXPECT_EQ(fx.windows.find("message"), nullptr);
        EXPECT_TRUE(fx.tester.state.controller.controllerReply.empty());  // the stop wait has its own buffer
        EXPECT_EQ(fx.tester.state.controller.controllerReplyBuffer, "128\r\n:");
    }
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
