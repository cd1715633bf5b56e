/*
 * Simulates the host's clock and event loop in seconds since the serial-day epoch. Posted events
 * wait in posted_, and each pass runs one batch of them. due_ holds each enabled timer's next due
 * time, which timerChanged sets and fireTimer renews. processEvents and runUntil move clock_ to
 * the earliest due timer. After keepPace, waitForWallClock holds each advance back to the wall
 * clock.
 */
#include "core/virtual_host.h"

#include <cmath>
#include <thread>

namespace gt {

namespace {
constexpr double secondsPerDay = 86400.0;
}

VirtualHost::VirtualHost(double startSerial) : clock_(startSerial * secondsPerDay) {}

float VirtualHost::timeOfDay() {
    // The time of day is the clock's remainder after whole days; a clock of 90000 s gives 3600.
    return static_cast<float>(clock_ - std::floor(clock_ / secondsPerDay) * secondsPerDay);
}

double VirtualHost::now() { return clock_ / secondsPerDay; }

void VirtualHost::elapse(double seconds) {
    // A zero or negative wait leaves the clock where it is but still keeps pace with the wall
    // clock.
    if (seconds > 0) clock_ += seconds;
    waitForWallClock();
}

void VirtualHost::keepPace(double speed) {
    paceSpeed_ = speed;
    paceClockStart_ = clock_;
    paceWallStart_ = std::chrono::steady_clock::now();
}

void VirtualHost::waitForWallClock() {
    if (paceSpeed_ <= 0) return;
    const auto due = paceWallStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>((clock_ - paceClockStart_) / paceSpeed_));
    std::this_thread::sleep_until(due);
}

void VirtualHost::post(std::function<void()> event) { posted_.push_back({std::move(event), false}); }

void VirtualHost::postWindowEvent(std::function<void()> action) { posted_.push_back({std::move(action), true}); }

void VirtualHost::timerChanged(Timer& timer) {
    if (timer.enabled() && timer.interval() > 0)
        due_[&timer] = clock_ + timer.interval() / 1000.0;
    else
        due_.erase(&timer);
}

void VirtualHost::timerRemoved(Timer& timer) { due_.erase(&timer); }

bool VirtualHost::runPostedEvents() {
    // Events posted by the handlers run on a later pass, as they would in a window system.
    auto pending = std::move(posted_);
    posted_.clear();
    for (auto& posted : pending) {
        if (posted.windowEvent)
            deliverWindowEvent(posted.event);
        else
            dispatch(posted.event);
    }
    return !pending.empty();
}

Timer* VirtualHost::nextDueTimer() {
    Timer* next = nullptr;
    for (auto& [timer, due] : due_)
        if (!next || due < due_[next]) next = timer;
    return next;
}

void VirtualHost::fireTimer(Timer& timer) {
    // The next tick is counted from this one before the handler runs, so a handler that waits
    // sees its timer come round again only a full interval later.
    due_[&timer] = clock_ + timer.interval() / 1000.0;
    timer.fire();
}

void VirtualHost::processEvents() {
    runPostedEvents();
    Timer* next = nextDueTimer();
    if (next && due_[next] <= clock_ + stepSeconds) {
        // max keeps time from going back when an overdue timer fires.
        clock_ = std::max(clock_, due_[next]);
        waitForWallClock();
        fireTimer(*next);
    } else {
        clock_ += stepSeconds;
        waitForWallClock();
    }
}

bool VirtualHost::runUntil(const std::function<bool()>& done, double limitSeconds) {
    const double limit = clock_ + limitSeconds;
    while (!done()) {
        if (clock_ > limit) return false;
        if (!posted_.empty()) {
            processEvents();
            continue;
        }
        Timer* next = nextDueTimer();
        if (!next || due_[next] > limit) {
            // A timer due after the limit moves the clock to the limit; with no timer at all, the
            // clock stays where it is.
            if (next) clock_ = limit;
            return false;
        }
        clock_ = std::max(clock_, due_[next]);
        waitForWallClock();
        fireTimer(*next);
    }
    return true;
}

}  // namespace gt
