/*
 * Sets a test's running state directly rather than through its set-up windows. It fills the set-up
 * rows and the simulated rig's gears, sets the test's axes and limits, then starts the drive on X
 * and arms the read timer.
 */
#include "support/running_test.h"

#include <mutex>
#include <string>

#include "aids/telemetry.h"
#include "controller/drive_modes.h"
#include "controller/motion_commands.h"

namespace gt::testing {

void startRunningTest(TesterFixture& fixture, SimulatedRig& rig) {
    auto& tester = fixture.tester;
    auto& state = tester.state;
    state.testSetup[setupRow::teeth] = {"32", "32"};
    state.testSetup[setupRow::dp] = {"8", "8"};
    state.testSetup[setupRow::pressureAngle] = {"20", "20"};
    state.testSetup[setupRow::centerDistanceAndSpeed] = {"4", "1000"};
    state.testSetup[setupRow::torqueAndDuration] = {"100", "1000"};
    {
        // The gear teeth on the simulated rig are changed only while its mutex is held.
        std::lock_guard lock(rig.devices.rig.mutex());
        rig.devices.rig.setGearTeeth(32, 32);
    }
    auto& test = state.test;
    test.driveAxis = "X";
    test.brakeAxis = "Y";
    test.wearLimit = 0.125;
    // With 4000 counts a revolution, for example, this gives -4000 / 32 = -125 counts a tooth.
    test.countsPerTooth = -state.installation.countsPerRevolution / 32;
    // now() counts days (the fixture multiplies it by 86400 for seconds), so 1000.0 / 24 sets the
    // end 1000 hours ahead.
    test.testEndTime = fixture.host.now() + 1000.0 / 24;
    enterPhase(tester, TestPhase::running);
    state.defaults.recordIntervalMinutes = 1;
    setDriveMode(tester, "X");
    std::string speed = "1000";
    setJogSpeed(tester, "X", speed);
    beginMotion(tester, "X");
    state.readings.startAveragesAfresh();
    test.lastReadingTime = fixture.host.timeOfDay();
    tester.timers.readTimer.setEnabled(true);
}

}  // namespace gt::testing
