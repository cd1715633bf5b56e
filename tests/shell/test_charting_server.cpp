#include <gtest/gtest.h>

#include "shell/menu_commands.h"
#include "shell/shell_fixture.h"

namespace gt {
namespace {

using testing::ShellFixture;

// The saved graphs' charting server is open from the start-up until Exit, whose last step closes
// it.
TEST(ChartingServer, OpensAtStartUpAndClosesLastAtExit) {
    ShellFixture fx;
    auto& calls = fx.rig.devices.charting.calls;
    fx.start();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "openServer(\"\", \"C\") -> 1");
    exitCommand(fx.tester);
    EXPECT_EQ(calls.back(), "closeServer() -> 0");
    EXPECT_TRUE(fx.tester.state.programEnded);
}

// Without its server the program cannot draw a graph: it says so and ends before it opens
// anything else.
TEST(ChartingServer, ThatDoesNotOpenEndsTheProgram) {
    ShellFixture fx;
    fx.rig.devices.charting.failing.insert("openServer");
    fx.start();
    EXPECT_TRUE(fx.tester.state.programEnded);
    EXPECT_EQ(testing::textsOf(*fx.messages), std::vector<std::string>{"Didn't open"});
    EXPECT_EQ(fx.tester.state.instruments.daqHandle, -1);  // the acquisition unit was not opened
}

}  // namespace
}  // namespace gt
