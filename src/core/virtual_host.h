#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>

#include "core/host.h"

namespace gt {

// Virtual time: nothing waits for the wall clock. A pass of processEvents() runs the pending
// events and then moves time to the next due timer, or by one small step when none is due
// sooner; the idle loop jumps straight to the next timer. A 100-hour test runs in seconds.
class VirtualHost : public Host {
public:
    // The step by which a pass moves time when no timer is due sooner.
    static constexpr double stepSeconds = 0.01;

    explicit VirtualHost(double startSerial);

    float timeOfDay() override;
    double now() override;
    void processEvents() override;
    void elapse(double seconds) override;
    void tookWallClockTime(double seconds) override { elapse(seconds); }
    void timerChanged(Timer& timer) override;
    void timerRemoved(Timer& timer) override;

    void post(std::function<void()> event) override;
    void postWindowEvent(std::function<void()> action) override;

    // The idle loop: runs events and timers, jumping over idle time, until `done` says so.
    // Returns false when nothing is left that could ever make `done` true (no timer enabled,
    // no event pending) or when `limitSeconds` of virtual time have passed.
    bool runUntil(const std::function<bool()>& done, double limitSeconds);

    double clockSeconds() const { return clock_; }

    // From now on program time runs at most `speed` times as fast as the wall clock: a headless
    // run an operator or a test can follow (and kill) at known moments of a test.
    void keepPace(double speed);

private:
    bool runPostedEvents();
    Timer* nextDueTimer();
    void waitForWallClock();
    void fireTimer(Timer& timer);

    double clock_;          // seconds since the serial day epoch
    double paceSpeed_ = 0;  // 0: no pace kept
    double paceClockStart_ = 0;
    std::chrono::steady_clock::time_point paceWallStart_;
    struct Posted {
        std::function<void()> event;
        bool windowEvent = false;
    };
    std::deque<Posted> posted_;
    std::map<Timer*, double> due_;
};

}  // namespace gt
