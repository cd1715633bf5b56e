#pragma once

#include <functional>
#include <string>

namespace gt {

class Timer;

// Time and the event loop, as the program sees them. Program logic never asks the operating
// system for the time or for events: it asks its Host, so the whole program can run in virtual
// time (tests, headless runs) or on the wall clock (the operator's window).
class Host {
public:
    virtual ~Host() = default;

    // Seconds since midnight, in single precision like the program's clock readings.
    virtual float timeOfDay() = 0;
    // Serial day number: days since 30 December 1899, local time; the fraction is the time of day.
    virtual double now() = 0;
    // One pass: pending window events, due timers, due script steps.
    virtual void processEvents() = 0;
    // Time passes with no events processed: what a blocking device call does.
    virtual void elapse(double seconds) = 0;
    // A device call waited this long on the wall clock for the outside world (a real network
    // round trip). On the wall clock that time has passed already; a host with a clock of its
    // own lets it pass too, so that a loop polling a real device sees its time go by.
    virtual void tookWallClockTime(double /*seconds*/) {}
    // Something to run on a later pass, through dispatch.
    virtual void post(std::function<void()> event) = 0;
    // An operator's action (a click, a key) to run on a later pass as the window system would
    // deliver it: the form's event functions dispatch its handlers themselves, so the action is
    // not wrapped in a dispatch of its own and its handlers run as top-level events.
    virtual void postWindowEvent(std::function<void()> action) = 0;

    // Every event handler runs through here, so that nothing a handler throws escapes the
    // event loop unreported.
    void dispatch(const std::function<void()>& handler);
    // Who hears of an exception that no operation handled (set by the application).
    std::function<void(const std::exception&)> onUnhandledError;
    // True while a handler runs inside another one's wait: the outer operation is still going.
    bool insideAnotherEvent() const { return dispatchDepth_ > 0; }
    // Runs a posted operator action at the depth it was delivered at (see postWindowEvent).
    void deliverWindowEvent(const std::function<void()>& action);

    // Called by Timer whenever its interval or enabled state changes, or it goes away.
    virtual void timerChanged(Timer& timer) = 0;
    virtual void timerRemoved(Timer& timer) = 0;

private:
    int dispatchDepth_ = 0;
};

// A window timer: fires its handler every interval while enabled, and only from the host's
// event processing. A handler that waits may see its own timer fire again inside the wait; the
// program stops its timers itself where that matters.
class Timer {
public:
    Timer(Host& host, std::function<void()> onTick, int intervalMs = 0);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int interval() const { return intervalMs_; }
    bool enabled() const { return enabled_; }
    void setInterval(int milliseconds);
    void setEnabled(bool enabled);
    // Gives the timer its tick handler, for timers made before the handler's owner is wired.
    void setOnTick(std::function<void()> onTick) { onTick_ = std::move(onTick); }

    // Runs the handler (through the host's dispatch); called by the host.
    void fire();

private:
    Host& host_;
    std::function<void()> onTick_;
    int intervalMs_ = 0;
    bool enabled_ = false;
};

}  // namespace gt
