#include <cmath>
#include <memory>

#include <gtest/gtest.h>
#include <QDateTime>
#include <QElapsedTimer>

#include "qt/qt_host.h"

namespace gt {
namespace {

TEST(QtHostTest, ClockIsLocalTimeAsSerialDays) {
    EXPECT_DOUBLE_EQ(serialDay(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_DOUBLE_EQ(serialDay(QDateTime(QDate(2026, 1, 5), QTime(18, 0))), 46027.75);

    QtHost host;
    const double wall = serialDay(QDateTime::currentDateTime());
    const double now = host.now();
    EXPECT_NEAR(now, wall, 1.0 / 86400);
    const double secondsToday = (now - std::floor(now)) * 86400;
    EXPECT_NEAR(host.timeOfDay(), secondsToday, 1.0);
}

// Wall-clock bounds here are loose on purpose: they only tell a sped-up host from one that is not.
TEST(QtHostTest, SpeedFactorQuickensClockElapseAndTimers) {
    QtHost host(100.0);
    QElapsedTimer wall;
    wall.start();
    const double before = host.now();
    host.elapse(20.0);
    EXPECT_GE((host.now() - before) * 86400, 20.0);
    EXPECT_LT(wall.elapsed(), 10000);

    int ticks = 0;
    Timer timer(
        host, [&] { ++ticks; }, 5000);
    timer.setEnabled(true);
    wall.restart();
    while (ticks < 2 && wall.elapsed() < 20000) host.processEvents();
    EXPECT_EQ(ticks, 2);
    EXPECT_LT(wall.elapsed(), 10000);

    // No events during elapse: a tick due meanwhile waits for the next pass.
    ticks = 0;
    host.elapse(6.0);
    EXPECT_EQ(ticks, 0);
    timer.setEnabled(false);
    for (int pass = 0; pass < 100; ++pass) host.processEvents();
    EXPECT_EQ(ticks, 0);
}

TEST(QtHostTest, TimerMayDestroyItselfInItsTick) {
    QtHost host(1000.0);
    int ticks = 0;
    std::unique_ptr<Timer> timer;
    timer = std::make_unique<Timer>(
        host, [&] { ++ticks, timer.reset(); }, 1000);
    timer->setEnabled(true);
    QElapsedTimer wall;
    wall.start();
    // The tick is due after 1 ms; the bound is for a busy machine. Then a hundred more periods
    // pass without another.
    while (ticks == 0 && wall.elapsed() < 20000) host.processEvents();
    wall.restart();
    while (wall.elapsed() < 100) host.processEvents();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timer, nullptr);
}

}  // namespace
}  // namespace gt
