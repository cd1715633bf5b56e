#include <gtest/gtest.h>

#include <stdexcept>

#include "core/waits.h"
#include "support/tester_fixture.h"
#include "testrun/timer_ticks.h"

namespace gt {
namespace {

using testing::TesterFixture;

// A step that waits longer than its timer's interval, as a reading or a ramp step does: the
// ticks that fall inside its wait return at once, so one step runs at a time and none is lost
// to a half-finished second one.
TEST(TimerTicks, ATickDuringAWaitingStepDoesNotStartASecondOne) {
    TesterFixture fx;
    bool inProgress = false;
    int running = 0, mostAtOnce = 0, started = 0;
    Timer timer(
        fx.host,
        [&] {
            runUnlessInProgress(inProgress, [&] {
                ++started;
                mostAtOnce = std::max(mostAtOnce, ++running);
                waitSeconds(fx.host, 3.5);
                --running;
            });
        },
        1000);
    timer.setEnabled(true);

    fx.host.runUntil([&] { return started >= 4; }, 60);

    EXPECT_EQ(mostAtOnce, 1);
    EXPECT_GE(started, 4);
    EXPECT_FALSE(inProgress && running == 0);
}

TEST(TimerTicks, AStepThatFailsLeavesTheNextTickFree) {
    bool inProgress = false;
    EXPECT_THROW(runUnlessInProgress(inProgress, [] { throw std::runtime_error("acquisition failed"); }),
                 std::runtime_error);
    EXPECT_FALSE(inProgress);
    int ran = 0;
    runUnlessInProgress(inProgress, [&] { ++ran; });
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace gt
