/*
 * Checks the simulated host: a clock given as a serial date that moves only when the host advances
 * it. Timers fire every interval (in milliseconds) while enabled, and runUntil advances until a
 * predicate holds or a number of seconds pass. The timed waits run the event loop while they wait,
 * and secondsSince measures from a time of day across midnight.
 */
#include <gtest/gtest.h>

#include "core/virtual_host.h"
#include "core/waits.h"

namespace gt {
namespace {

constexpr double secondsPerDay = 86400.0;
// 5 January 2026, midnight, as a serial day number.
constexpr double day = 46027.0;

// The serial date of a number of seconds after midnight of that day.
double at(double secondsOfDay) { return day + secondsOfDay / secondsPerDay; }

TEST(VirtualHost, ClockReadsTimeOfDayAndSerialDate) {
    // 6 × 3600 + 30 = 21630 seconds after midnight is what timeOfDay reports, and elapse(3.5)
    // moves it to 21633.5.
    VirtualHost host(at(6 * 3600 + 30));
    EXPECT_FLOAT_EQ(host.timeOfDay(), 21630.0f);
    EXPECT_DOUBLE_EQ(host.now(), at(6 * 3600 + 30));
    host.elapse(3.5);
    EXPECT_FLOAT_EQ(host.timeOfDay(), 21633.5f);
}

TEST(VirtualHost, TimersFireOnTheirIntervalOnlyWhileEnabled) {
    VirtualHost host(at(0));
    int fast = 0, slow = 0;
    Timer five(
        host, [&] { ++fast; }, 5000);
    Timer sixty(
        host, [&] { ++slow; }, 60000);
    five.setEnabled(true);
    sixty.setEnabled(true);
    // In 600 s a 5000 ms timer fires 120 times and a 60000 ms timer 10 times. In the second run
    // the disabled timer stays at 120 while the other reaches 20.
    host.runUntil([] { return false; }, 600);
    EXPECT_EQ(fast, 120);
    EXPECT_EQ(slow, 10);

    five.setEnabled(false);
    host.runUntil([] { return false; }, 600);
    EXPECT_EQ(fast, 120);
    EXPECT_EQ(slow, 20);
}

TEST(VirtualHost, IdleLoopStopsWhenNothingCanHappen) {
    VirtualHost host(at(0));
    // With no timer and no event, runUntil returns false at once and leaves the clock where it
    // was, however large the limit.
    EXPECT_FALSE(host.runUntil([] { return false; }, 1e9));
    EXPECT_DOUBLE_EQ(host.now(), at(0));
}

// The first tick waits 2.5 s inside its handler. The timer's second tick at 2 s arrives during
// that wait and re-enters the handler, and the ticks keep their one-second spacing. Only the first
// three ticks are checked.
TEST(VirtualHost, HandlerThatWaitsSeesItsTimerAgainOnlyAfterAFullInterval) {
    VirtualHost host(at(0));
    std::vector<float> ticks;
    Timer waiting(
        host,
        [&] {
            ticks.push_back(host.timeOfDay());
            if (ticks.size() == 1) waitSeconds(host, 2.5);
        },
        1000);
    waiting.setEnabled(true);
    host.runUntil([&] { return ticks.size() >= 4; }, 60);
    ASSERT_EQ(ticks.size(), 4u);
    EXPECT_NEAR(ticks[0], 1.0f, 1e-3);
    EXPECT_NEAR(ticks[1], 2.0f, 1e-3);  // inside the wait
    EXPECT_NEAR(ticks[2], 3.0f, 1e-3);
}

TEST(VirtualHost, EventErrorsReachTheProgramsHandlerAndTheLoopGoesOn) {
    VirtualHost host(at(0));
    std::string reported;
    // An exception thrown by a posted event goes to onUnhandledError, and processEvents still runs
    // the event posted after it.
    host.onUnhandledError = [&](const std::exception& error) { reported = error.what(); };
    bool later = false;
    host.post([] { throw std::runtime_error("link dropped"); });
    host.post([&] { later = true; });
    host.processEvents();
    EXPECT_EQ(reported, "link dropped");
    EXPECT_TRUE(later);
}

struct TimedWaitCase {
    const char* name;
    double startSecondsOfDay;
    double seconds;
};

class TimedWaits : public ::testing::TestWithParam<TimedWaitCase> {};

TEST_P(TimedWaits, EndJustAfterTheirTimeEvenAcrossMidnight) {
    auto param = GetParam();
    VirtualHost host(at(param.startSecondsOfDay));
    double before = host.now();
    // A case of 0.1 s selects pauseBriefly, so its pause is expected to last about 0.1 s.
    if (param.seconds == 0.1)
        pauseBriefly(host);
    else
        waitSeconds(host, param.seconds);
    // Measured on the serial date, which keeps growing past midnight while the time of day wraps
    // to 0. The start times 0.05, 0.5 and 30 s before midnight make every such case wrap.
    double waited = (host.now() - before) * secondsPerDay;
    EXPECT_GT(waited, param.seconds - 0.01);
    EXPECT_LT(waited, param.seconds + 0.05);
}

INSTANTIATE_TEST_SUITE_P(Waits, TimedWaits,
                         ::testing::Values(TimedWaitCase{"pause_at_noon", 43200, 0.1},
                                           TimedWaitCase{"pause_before_midnight", 86400 - 0.05, 0.1},
                                           TimedWaitCase{"wait_at_noon", 43200, 2},
                                           TimedWaitCase{"wait_before_midnight", 86400 - 0.5, 2},
                                           TimedWaitCase{"long_wait_over_midnight", 86400 - 30, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimedWaits, KeepEventsFlowing) {
    VirtualHost host(at(100));
    int ticks = 0;
    Timer timer(
        host, [&] { ++ticks; }, 500);
    timer.setEnabled(true);
    waitSeconds(host, 2);
    // A 500 ms timer ticks at 0.5, 1, 1.5 and 2 s during the wait.
    EXPECT_EQ(ticks, 4);
}

TEST(TimedWaits, SecondsSinceMovesTheStartBackADayAfterMidnight) {
    float start = 86399.5f;
    // When the time of day is below the start, the start is moved back 86400 s in place, from
    // 86399.5 to -0.5, so 1.5 - (-0.5) = 2. Without a wrap the start is left as it is.
    EXPECT_FLOAT_EQ(secondsSince(start, 1.5f), 2.0f);
    EXPECT_FLOAT_EQ(start, -0.5f);
    float noon = 43200.0f;
    EXPECT_FLOAT_EQ(secondsSince(noon, 43201.0f), 1.0f);
    EXPECT_FLOAT_EQ(noon, 43200.0f);
}

}  // namespace
}  // namespace gt
