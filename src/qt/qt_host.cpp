#include "qt/qt_host.h"

#include <chrono>
#include <cmath>
#include <thread>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include "qt/event_guard.h"
#include "qt/form_renderer.h"

namespace gt {

namespace {

constexpr double secondsPerDay = 86400.0;
constexpr double msPerDay = secondsPerDay * 1000.0;

// A waiting loop of the program calls processEvents over and over; when a pass found nothing
// to do, this short rest keeps such a loop from taking a whole processor.
constexpr auto idleRest = std::chrono::milliseconds(1);

}  // namespace

double serialDay(const QDateTime& localTime) {
    static const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
    return static_cast<double>(localTime.date().toJulianDay() - epoch) +
           localTime.time().msecsSinceStartOfDay() / msPerDay;
}

QtHost::QtHost(double speed) : speed_(speed > 0 ? speed : 1.0), startSerial_(serialDay(QDateTime::currentDateTime())) {
    sinceStart_.start();
}

QtHost::~QtHost() {
    for (auto& [timer, qtimer] : timers_) delete qtimer;
}

double QtHost::now() {
    if (speed_ == 1.0) return serialDay(QDateTime::currentDateTime());
    return startSerial_ + static_cast<double>(sinceStart_.nsecsElapsed()) * 1e-9 * speed_ / secondsPerDay;
}

float QtHost::timeOfDay() {
    const double serial = now();
    return static_cast<float>((serial - std::floor(serial)) * secondsPerDay);
}

void QtHost::processEvents() {
    // The same call as QCoreApplication::processEvents(), which does not tell whether anything ran.
    auto* dispatcher = QAbstractEventDispatcher::instance();
    const bool processed = dispatcher && dispatcher->processEvents(QEventLoop::AllEvents);
    if (renderer_) renderer_->sync();
    if (!processed) std::this_thread::sleep_for(idleRest);
}

void QtHost::elapse(double seconds) {
    if (seconds <= 0) return;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds / speed_));
}

void QtHost::post(std::function<void()> event) {
    QTimer::singleShot(0, QCoreApplication::instance(), [this, event = std::move(event)] { dispatch(event); });
}

void QtHost::postWindowEvent(std::function<void()> action) {
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [this, action = std::move(action)] { deliverWindowEvent(action); });
}

void QtHost::timerChanged(Timer& timer) {
    QTimer*& qtimer = timers_[&timer];
    if (!qtimer) {
        qtimer = new QTimer();
        Timer* ticking = &timer;
        QObject::connect(qtimer, &QTimer::timeout, qtimer, [this, ticking] {
            // The handler may destroy its own Timer: nothing of it is touched afterwards.
            runGuarded([&] { ticking->fire(); });
            if (renderer_) renderer_->sync();
        });
    }
    if (timer.enabled() && timer.interval() > 0) {
        const auto interval = std::max<long>(1, std::lround(timer.interval() / speed_));
        qtimer->start(static_cast<int>(interval));  // a change restarts the count, as in VirtualHost
    } else {
        qtimer->stop();
    }
}

void QtHost::timerRemoved(Timer& timer) {
    auto at = timers_.find(&timer);
    if (at == timers_.end()) return;
    at->second->stop();
    at->second->disconnect();
    // Its own tick may be what removes it.
    at->second->deleteLater();
    timers_.erase(at);
}

}  // namespace gt
