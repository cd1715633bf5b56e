#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "aids/telemetry.h"
#include "shell/startup.h"
#include "shell/unhandled_errors.h"
#include "support/message_answerer.h"
#include "support/running_test.h"
#include "support/simulated_rig.h"
#include "support/tester_fixture.h"

namespace gt::testing {

// A program on the simulated rig whose telemetry goes to `publisher`, and a test it runs as the
// reading cycle's tests have it (startRunning).
struct TelemetryTest : testing::TesterFixture {
    SimulatedRig rig;
    std::shared_ptr<const std::vector<ShownMessage>> messages;

    // `installation` writes the installation's files before the start-up reads them.
    TelemetryTest(const std::function<void(TempDir&)>& installation, TelemetryPublisher& publisher)
        : rig(host, devices, {false, false}) {
        installation(installDir);
        devices.telemetryPublisher = &publisher;
        host.onUnhandledError = [this](const std::exception& error) { reportUnhandledError(tester, error); };
        messages = testing::answerEveryMessage(tester);
        loadMainWindow(tester);
    }

    void startRunning() {
        tester.state.testSetup[setupRow::nameAndOperator] = {"gear \"A\"", "ops"};
        startRunningTest(*this, rig);
    }

    void runFor(double seconds) {
        host.runUntil([] { return false; }, seconds);
    }
};

}  // namespace gt::testing
