#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "controller/drive_modes.h"
#include "core/form_events.h"
#include "core/format_mask.h"
#include "core/item_reader.h"
#include "core/numeric_text.h"
#include "shell/startup.h"
#include "support/message_answerer.h"
#include "support/simulated_rig.h"
#include "support/tester_fixture.h"
#include "testrun/test_display.h"
#include "testrun/timer_ticks.h"
#include "testrun/torque_ramp.h"

namespace gt {
namespace {

using sim::axisX;
using sim::axisY;

// The end of a seal-torque pause on the simulated rig (PCI link): the left motor turns at
// 1000 RPM under control, the right one brakes by its offset; the default calibration.
struct BrakingRig : testing::TesterFixture {
    testing::SimulatedRig rig{host, devices};
    std::shared_ptr<const std::vector<testing::ShownMessage>> messages;
    Form* main = nullptr;

    BrakingRig() {
        messages = testing::answerEveryMessage(tester);
        main = &loadMainWindow(tester);
        rig.devices.analogSignals.settings().torqueNoiseVolts = 0;
        auto& state = tester.state;
        state.testSetup[setupRow::nameAndOperator][0] = "T17";
        state.testSetup[setupRow::torqueAndDuration] = {"100", "10"};
        state.test.driveAxis = "X";
        state.test.brakeAxis = "Y";
        state.test.phase = TestPhase::sealTorquePause;
        setDriveMode(tester, "X");
        installDir.write("m1.stp", "T17\nsmith\n");
        rig.devices.controller.clearLog();
    }

    std::vector<std::string> rampLog() { return readLines(installDir.path() / "st.inp"); }

    void applyTorque() {
        std::string axis = "y";
        applyTestTorque(tester, axis);
    }

    bool sent(const std::string& command) {
        const auto commands = rig.devices.controller.commandsReceived();
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    }
};

struct TorqueRamp : ::testing::Test, BrakingRig {};

double torqueOf(const std::string& rampLine) {
    ItemReader items(rampLine, "st.inp");
    items.nextNumber();
    return items.nextNumber();
}

TEST_F(TorqueRamp, StartsFromTheCalibrationLineAndEndsWithTheTestRunning) {
    applyTorque();

    const auto commands = rig.devices.controller.commandsReceived();
    const auto firstOffset =
        std::find_if(commands.begin(), commands.end(), [](const std::string& c) { return c.rfind("OFY=", 0) == 0; });
    ASSERT_NE(firstOffset, commands.end());
    EXPECT_EQ(*firstOffset, "OFY=2.31") << "Int(100 x (5 - 206.647) / -83.47692) / 100 = 2.41, less 0.1";
    const auto lines = rampLog();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front().substr(0, 7), " 2.31 ,");
    EXPECT_NEAR(torqueOf(lines.back()), 100, 1.0);

    const auto& test = tester.state.test;
    EXPECT_EQ(test.phase, TestPhase::running);
    EXPECT_TRUE(tester.timers.readTimer.enabled());
    EXPECT_FALSE(tester.timers.sealTorqueTimer.enabled());
    EXPECT_FALSE((*main)("Abort").visible);
    EXPECT_FALSE((*main)("action_stat").visible);
    EXPECT_NEAR(test.testEndTime, host.now() + 10.0 / 24, 1e-6);
    EXPECT_FALSE((*main)("tsa").caption.empty());
    EXPECT_EQ((*main)("lr", 1).caption, formatNumber(torqueOf(lines.back()), "#0.0"));
    EXPECT_TRUE(messages->empty());
    const auto seal = readLines(installDir.path() / "test1.inp");
    ASSERT_EQ(seal.size(), lines.size() + 1) << "the seal-drag line, then one torque line per step";
}

// The measured torque of the first step, taken on a twin rig: noise off, so the same ramp
// gives the same torque.
TEST_F(TorqueRamp, ATorqueWithinToleranceAtTheFirstStepEndsTheRampAfterOneStep) {
    applyTorque();
    const double firstTorque = torqueOf(rampLog().front());

    BrakingRig twin;
    twin.tester.state.testSetup[setupRow::torqueAndDuration][0] = shortestNumber(firstTorque + 0.05);
    std::string axis = "Y";
    applyTestTorque(twin.tester, axis);
    EXPECT_EQ(twin.rampLog().size(), 1u);
    EXPECT_EQ(twin.tester.state.test.phase, TestPhase::running);
}

// A target that the first step already passes, or that lies below the start torque, is closed
// in on: the ramp never runs away from it with ever more torque.
TEST(TorqueRampTargets, NearOrBelowTheStartTorqueAreClosedInOn) {
    for (const double target : {15.0, 3.0}) {
        BrakingRig fx;
        fx.tester.state.testSetup[setupRow::torqueAndDuration][0] = shortestNumber(target);
        std::string axis = "Y";
        applyTestTorque(fx.tester, axis);
        const auto lines = fx.rampLog();
        EXPECT_LE(lines.size(), 40u) << target;
        EXPECT_NEAR(torqueOf(lines.back()), target, 1.0) << target;
        EXPECT_EQ(fx.tester.state.test.phase, TestPhase::running) << target;
    }
}

TEST_F(TorqueRamp, AnAbortDuringTheRampStopsTheMachineAndArchivesTheTest) {
    Timer operatorAborts(host, [&] { clickControl(host, *main, (*main)("Abort")); });
    operatorAborts.setInterval(20000);
    operatorAborts.setEnabled(true);
    applyTorque();
    operatorAborts.setEnabled(false);

    ASSERT_FALSE(messages->empty());
    EXPECT_EQ(messages->front(), (testing::ShownMessage{"Warning!", "Are you sure you want to abort the test?"}));
    EXPECT_LE(rampLog().size(), 4u) << "the ramp ends at the step after the abort";
    EXPECT_TRUE(sent("RS"));
    EXPECT_FALSE(rig.devices.rig.axis(axisX).motorOn);
    EXPECT_FALSE(rig.devices.rig.axis(axisY).motorOn);
    EXPECT_EQ(tester.state.test.phase, TestPhase::idle);
    EXPECT_FALSE(tester.timers.readTimer.enabled());
    EXPECT_TRUE((*main)("mnus").enabled);
    EXPECT_FALSE((*main)("Abort").visible);
    EXPECT_TRUE((*main)("lr", 1).caption.empty());
    EXPECT_TRUE((*main)("spd", 1).caption.empty());
    EXPECT_TRUE(installDir.exists("1-2026/T17/T17.stp"));
    EXPECT_NE(readFileBytes(installDir.path() / "stp_location.inp").find("\"T17\""), std::string::npos);
}

TEST_F(TorqueRamp, ATorqueOutOfTheAmplifiersReachEndsTheTestWithTheMotorsOff) {
    tester.state.testSetup[setupRow::torqueAndDuration][0] = "5000";
    applyTorque();

    ASSERT_EQ(messages->size(), 1u) << ::testing::PrintToString(testing::textsOf(*messages));
    EXPECT_EQ(messages->back().title, "ERROR!");
    EXPECT_NE(messages->back().text.find("amplifier's range of ±10 V"), std::string::npos) << messages->back().text;
    EXPECT_LE(rampLog().size(), static_cast<std::size_t>(rampStepLimit));
    EXPECT_FALSE(rig.devices.rig.axis(axisY).motorOn);
    EXPECT_NEAR(rig.devices.rig.axis(axisY).offsetVolts, rig.devices.rig.amplifier(axisY).zeroTorqueVolts, 1e-3)
        << "no torque is left applied";
    EXPECT_EQ(tester.state.test.phase, TestPhase::idle);
}

// The pause's minutes are counted by the seal-torque timer; the ramp begins at the tick that
// completes the pause, and a pause of 0 minutes still waits for the first tick. Ticks that come
// late (each one behind a reading) end the pause at the first tick at or after the end the
// operator was told, not minutes after it.
TEST_F(TorqueRamp, TheSealTorquePauseEndsAtTheTickThatCompletesIt) {
    struct Case {
        double delayMinutes;
        double secondsBetweenTicks;
        int tickThatApplies;
    };
    for (const Case c : {Case{240, 60, 240}, Case{1, 60, 1}, Case{0, 60, 1}, Case{240, 61, 237}}) {
        tester.state.defaults.sealTorqueDelayMinutes = c.delayMinutes;
        tester.state.test.sealPauseMinutes = 0;
        tester.state.test.sealPauseEnd = host.now() + std::max(1.0, c.delayMinutes) / (24 * 60);
        tester.state.test.phase = TestPhase::sealTorquePause;
        int tick = 0;
        while (tester.state.test.phase == TestPhase::sealTorquePause && tick < 300) {
            ++tick;
            host.elapse(c.secondsBetweenTicks);
            sealTorqueTimerTick(tester);
        }
        EXPECT_EQ(tick, c.tickThatApplies) << c.delayMinutes << " min, a tick every " << c.secondsBetweenTicks << " s";
        EXPECT_EQ(tester.state.test.phase, TestPhase::running);
    }
}

// With the sound measured a reading can take up every minute's tick: the ramp must not wait for
// a tick that lands outside one, it starts as the reading ends.
TEST_F(TorqueRamp, APauseThatEndsDuringAReadingAppliesTheTorqueAsTheReadingEnds) {
    tester.state.defaults.sealTorqueDelayMinutes = 1;
    tester.state.test.phase = TestPhase::sealTorquePause;
    tester.state.test.readingInProgress = true;
    sealTorqueTimerTick(tester);
    EXPECT_EQ(tester.state.test.phase, TestPhase::sealTorquePause) << "not in the middle of the reading";
    tester.state.test.readingInProgress = false;
    readTimerTick(tester);
    EXPECT_EQ(tester.state.test.phase, TestPhase::running);
    EXPECT_TRUE(rig.devices.rig.axis(axisY).motorOn);
}

TEST(TestSetpoints, ShownInTheDisplayUnits) {
    testing::TesterFixture fx;
    auto messages = testing::answerEveryMessage(fx.tester);
    Form& main = loadMainWindow(fx.tester);
    fx.tester.state.testSetup[setupRow::centerDistanceAndSpeed][1] = "1000";
    fx.tester.state.testSetup[setupRow::torqueAndDuration][0] = "100";
    fx.tester.state.test.wearLimit = 0.1;
    struct Case {
        bool metric;
        const char* torque;
        const char* wearLimit;
    };
    for (const Case c : {Case{true, "11.3", "2.54"}, Case{false, "100", "0.100"}}) {
        fx.tester.state.defaults.metricUnits = c.metric;
        showSetpoints(fx.tester);
        EXPECT_EQ(main("spd", 0).caption, "1000");
        EXPECT_EQ(main("spd", 1).caption, c.torque);
        EXPECT_EQ(main("spd", 2).caption, c.wearLimit);
    }
}

}  // namespace
}  // namespace gt
