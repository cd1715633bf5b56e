#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "controller/drive_modes.h"
#include "controller/motion_commands.h"
#include "shell/startup.h"
#include "shell/unhandled_errors.h"
#include "support/message_answerer.h"
#include "support/simulated_rig.h"
#include "support/tester_fixture.h"
#include "testrun/telemetry.h"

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
        auto& state = tester.state;
        state.testSetup[setupRow::nameAndOperator] = {"gear \"A\"", "ops"};
        state.testSetup[setupRow::teeth] = {"32", "32"};
        state.testSetup[setupRow::dp] = {"8", "8"};
        state.testSetup[setupRow::pressureAngle] = {"20", "20"};
        state.testSetup[setupRow::centerDistanceAndSpeed] = {"4", "1000"};
        state.testSetup[setupRow::torqueAndDuration] = {"100", "1000"};
        {
            std::lock_guard lock(rig.devices.rig.mutex());
            rig.devices.rig.setGearTeeth(32, 32);
        }
        auto& test = state.test;
        test.driveAxis = "X";
        test.brakeAxis = "Y";
        test.wearLimit = 0.125;
        test.countsPerTooth = -state.installation.countsPerRevolution / 32;
        test.testEndTime = host.now() + 1000.0 / 24;
        state.defaults.recordIntervalMinutes = 1;
        setDriveMode(tester, "X");
        std::string speed = "1000";
        setJogSpeed(tester, "X", speed);
        beginMotion(tester, "X");
        enterPhase(tester, TestPhase::running);
        state.readings.startAveragesAfresh();
        test.lastReadingTime = host.timeOfDay();
        tester.timers.readTimer.setEnabled(true);
    }

    void runFor(double seconds) {
        host.runUntil([] { return false; }, seconds);
    }
};

}  // namespace gt::testing
