/*
 * Host::dispatch counts nesting depth, so insideAnotherEvent can report that a handler is running.
 * A std::exception goes to onUnhandledError when one is set and is rethrown otherwise; any other
 * exception is always rethrown, with the depth restored in each case. deliverWindowEvent adds no
 * depth, and each Timer change is reported to the host.
 */
#include "core/host.h"

#include <exception>

namespace gt {

void Host::dispatch(const std::function<void()>& handler) {
    try {
        // The depth is lowered again on every exit path, including both catch branches.
        ++dispatchDepth_;
        handler();
        --dispatchDepth_;
    } catch (const std::exception& error) {
        --dispatchDepth_;
        if (!onUnhandledError) throw;
        onUnhandledError(error);
    } catch (...) {
        --dispatchDepth_;
        throw;
    }
}

void Host::deliverWindowEvent(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        if (!onUnhandledError) throw;
        onUnhandledError(error);
    }
}

Timer::Timer(Host& host, std::function<void()> onTick, int intervalMs)
    : host_(host), onTick_(std::move(onTick)), intervalMs_(intervalMs) {}

Timer::~Timer() { host_.timerRemoved(*this); }

void Timer::setInterval(int milliseconds) {
    intervalMs_ = milliseconds;
    host_.timerChanged(*this);
}

void Timer::setEnabled(bool enabled) {
    enabled_ = enabled;
    host_.timerChanged(*this);
}

void Timer::fire() {
    if (onTick_) host_.dispatch(onTick_);
}

}  // namespace gt
