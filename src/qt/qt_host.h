#pragma once

#include <unordered_map>

#include <QElapsedTimer>

#include "core/host.h"

class QDateTime;
class QTimer;

namespace gt {

class FormRenderer;

// The wall clock and Qt's event loop. With a speed factor above 1 time runs that many times
// faster than the wall clock from the moment the host is made (for demonstrations): the clock,
// the timers and elapse() all follow it.
class QtHost : public Host {
public:
    explicit QtHost(double speed = 1.0);
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    float timeOfDay() override;
    double now() override;
    // Qt's pending events and due timers, then the windows brought up to date.
    void processEvents() override;
    // Sleeps without processing events, as a blocking device call does.
    void elapse(double seconds) override;
    void post(std::function<void()> event) override;
    void postWindowEvent(std::function<void()> action) override;
    void timerChanged(Timer& timer) override;
    void timerRemoved(Timer& timer) override;

    // The renderer synced after each pass of processEvents (none: only Qt's events).
    void setRenderer(FormRenderer* renderer) { renderer_ = renderer; }
    double speed() const { return speed_; }

private:
    double speed_;
    double startSerial_;
    QElapsedTimer sinceStart_;
    std::unordered_map<Timer*, QTimer*> timers_;
    FormRenderer* renderer_ = nullptr;
};

// The serial day number of a local date and time: days since 30 December 1899.
double serialDay(const QDateTime& localTime);

}  // namespace gt
