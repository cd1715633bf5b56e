/*
 * Builds the program context around a virtual host started at a serial day. A watchdog timer
 * throws once virtual time runs past watchdogLimitSeconds, and whenShown polls for a window
 * through the host's post queue.
 */
#include "support/tester_fixture.h"

#include <stdexcept>

namespace gt::testing {

TesterFixture::TesterFixture() : TesterFixture(testStartSerial) {}

// startSerial is in days; multiplying by 86400 gives the start in seconds, the unit the watchdog
// compares in.
TesterFixture::TesterFixture(double startSerial)
    : host(startSerial),
      tester{TesterState{}, host, devices, windows},
      startSeconds_(startSerial * 86400.0),
      watchdog_(
          host,
          [this] {
              if (host.now() * 86400.0 - startSeconds_ > watchdogLimitSeconds)
                  throw std::runtime_error(
                      "the program waited past the test's time limit: a window or a "
                      "condition it waits for never came");
          },
          3600 * 1000) {
    tester.state.installation.installDir = installDir.path().string();
    devices.chartingLibrary = &charting;
    watchdog_.setEnabled(true);
}

namespace {

// Polls every 50 ms of virtual time for a window, then runs the action once.
struct PendingAction {
    Tester& tester;
    std::string window;
    std::function<void(Form&)> action;
    double deadline;
    void poll() {
        Form* form = tester.windows.find(window);
        if (form && form->visible) {
            action(*form);
            return;
        }
        // Past the deadline, the throw leaves the posted call instead of polling forever.
        if (tester.host.now() * 86400.0 > deadline)
            throw std::runtime_error("window " + window + " did not show in time");
        auto self = *this;
        // Posts a copy of itself on each turn; the chain ends only when the action runs or the
        // deadline throws.
        static_cast<VirtualHost&>(tester.host).post([self]() mutable { self.poll(); });
    }
};

}  // namespace

void TesterFixture::whenShown(const std::string& window, std::function<void(Form&)> action, double limitSeconds) {
    PendingAction pending{tester, window, std::move(action), host.now() * 86400.0 + limitSeconds};
    host.post([pending]() mutable { pending.poll(); });
}

}  // namespace gt::testing
