#include "support/tester_fixture.h"

#include <stdexcept>

namespace gt::testing {

TesterFixture::TesterFixture() : TesterFixture(testStartSerial) {}

TesterFixture::TesterFixture(double startSerial)
    : host(startSerial), tester{TesterState{}, host, devices, windows} {
    tester.state.installation.installDir = installDir.path().string();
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
        if (tester.host.now() * 86400.0 > deadline)
            throw std::runtime_error("window " + window + " did not show in time");
        auto self = *this;
        static_cast<VirtualHost&>(tester.host).post([self]() mutable { self.poll(); });
    }
};

}  // namespace

void TesterFixture::whenShown(const std::string& window, std::function<void(Form&)> action, double limitSeconds) {
    PendingAction pending{tester, window, std::move(action), host.now() * 86400.0 + limitSeconds};
    host.post([pending]() mutable { pending.poll(); });
}

}  // namespace gt::testing
