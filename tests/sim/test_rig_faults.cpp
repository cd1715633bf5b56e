#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/virtual_host.h"
#include "sim/rig/analog_inputs.h"
#include "sim/rig/rig_commands.h"
#include "sim/simulated_devices.h"

namespace gt::sim {
namespace {

constexpr double rpm1000 = 1000 * 4096 / 60.0;  // counts/s

// The simulated rig's faults as an operator script injects them, seen through the controller's
// commands and the rig's signals.
struct RigFaults : ::testing::Test {
    VirtualHost host{46027.5};
    SimulatedRigDevices devices{host, {}};
    SimulatedRig& rig = devices.rig;
    double t = 0;

    std::string inject(const std::vector<std::string>& words) {
        return runRigCommand({devices.controller, devices.acquisition, devices.analogSignals, devices.analyzer,
                              devices.slide, devices.digitalIo},
                             words);
    }
    // The data of a command's answer, without its line end and prompt.
    std::string send(const std::string& line) {
        const std::string text = devices.controller.execute(line, t).text;
        EXPECT_NE(text, "?") << line;
        return text.size() >= 3 ? text.substr(0, text.size() - 3) : std::string{};
    }
    void sendAll(const std::vector<std::string>& lines) {
        for (const auto& line : lines) send(line);
    }
    void setUpRecording() { sendAll({"DM XM[129],XA[129]", "RA XM[],XA[]", "RD _TPX,_TPY"}); }
    void runTheLeftSpindle() { sendAll({"SHX", "JGX=" + std::to_string(rpm1000), "BGX"}); }
    // About 100 in-lb from the right motor's offset under drive mode "X".
    void brakeTheRightSpindle() { sendAll({"KPY=0", "KDY=0", "SHY", "OFY=1.2776"}); }
    double counterDifference() { return std::stod(send("TPY")) - std::stod(send("TPX")); }
};

std::size_t values(const std::string& upload) { return std::count(upload.begin(), upload.end(), ',') + 1; }

TEST_F(RigFaults, ARecordingThatNeverEndsStaysRunningUntilStopped) {
    setUpRecording();
    ASSERT_EQ(inject({"fault", "recording", "never-ends"}), "");
    send("RC 1");
    t = 3600;
    EXPECT_EQ(send("RC?"), "1");
    EXPECT_EQ(send("MG _RC"), "1.0000");
    EXPECT_EQ(values(send("QU XM[],,,1")), 129u);
    send("RC 0");
    EXPECT_EQ(send("RC?"), "0");

    // The fault met one recording only.
    send("RC 1");
    t += 1;
    EXPECT_EQ(send("RC?"), "0");
}

TEST_F(RigFaults, AShortUploadGivesAHundredOfTheArraysValues) {
    setUpRecording();
    send("RC 1");
    t = 1;
    ASSERT_EQ(send("RC?"), "0");
    ASSERT_EQ(inject({"fault", "recording", "short-upload"}), "");
    const std::string shortOne = send("QU XM[],,,1");
    EXPECT_EQ(values(shortOne), 100u);
    EXPECT_EQ(values(send("QU XM[],,,1")), 129u);
    EXPECT_EQ(send("QU XM[],,,1").substr(0, shortOne.size()), shortOne);
}

// The right motor brakes at about 100 in-lb under drive mode "X" until its amplifier dies; a
// dead amplifier on the driving motor lets the pair coast to rest.
TEST_F(RigFaults, AMotorWithoutTorqueGivesNoneWhateverItsOffsetUntilItsTorqueComesBack) {
    runTheLeftSpindle();
    brakeTheRightSpindle();
    t = 5;
    send("TPX");
    const auto& signals = devices.analogSignals;
    ASSERT_NEAR(signals.motorTorque(axisY), 100, 0.1);
    const double neutralVolts = 206.647 / 83.47692;

    ASSERT_EQ(inject({"fault", "motor", "no-torque", "Y"}), "");
    sendAll({"OFY=0.5"});
    EXPECT_EQ(signals.motorTorque(axisY), 0);
    EXPECT_EQ(signals.motorTorque(axisX), 0);
    EXPECT_DOUBLE_EQ(signals.torqueMonitorVolts(axisY), neutralVolts);
    EXPECT_EQ(signals.motorCurrent(axisY), 0);
    EXPECT_EQ(send("TVX"), std::to_string(static_cast<int>(std::round(rpm1000))));

    ASSERT_EQ(inject({"fault", "motor", "torque-back", "Y"}), "");
    EXPECT_NEAR(signals.motorTorque(axisY), -83.47692 * (0.5 - neutralVolts), 1e-9);

    ASSERT_EQ(inject({"fault", "motor", "no-torque", "X"}), "");
    t = 30;
    EXPECT_EQ(send("TVX"), "0");
    EXPECT_EQ(send("TVY"), "0");
}

TEST_F(RigFaults, AnAxisThatNeverStopsIgnoresStopsButNotMotorOff) {
    runTheLeftSpindle();
    ASSERT_EQ(inject({"fault", "axis", "never-stops", "X"}), "");
    t = 5;
    send("STX");
    t = 15;
    const std::string running = std::to_string(static_cast<int>(std::round(rpm1000)));
    EXPECT_EQ(send("TVX"), running);
    EXPECT_EQ(send("TSX"), "140");  // in motion
    send("MOX");
    t = 30;
    EXPECT_EQ(send("TSX"), "44");  // at rest, motor off
    EXPECT_EQ(send("TVX"), "0");
    // The other axis still stops.
    sendAll({"SHY", "JGY=1000", "BGY", "STY"});
    t = 31;
    EXPECT_EQ(send("TVY"), "0");
}

// The carried gear jumps three of its 30 teeth, 409.6 of its counts, and stays there.
TEST_F(RigFaults, ARatchetSlipsTheCarriedGearByThreeTeethForGood) {
    rig.setTransmissionError(0, 0);
    runTheLeftSpindle();
    t = 5;
    ASSERT_NEAR(counterDifference(), 0, 1);
    ASSERT_EQ(inject({"fault", "ratchet"}), "");
    t = 6;
    EXPECT_NEAR(counterDifference(), -409.6, 1);
    EXPECT_NEAR(std::stod(send("TDY")) - std::stod(send("TDX")), -409.6 * 324000 / 4096, 80);
    t = 3600;
    EXPECT_NEAR(counterDifference(), -409.6, 1);
}

// The alarm thermocouple read as the program reads it, in °F, once a minute: at 1000 RPM and
// 100 in-lb the spindle settles near 100 °F, then its dry bearings take it past an alarm of
// 150 °F within minutes, but not at once, on toward 200 °F above the ambient 71.6 °F.
TEST_F(RigFaults, AnOverheatingSpindleCrossesAnAlarmWithinMinutesOnItsWayTo200FAboveAmbient) {
    runTheLeftSpindle();
    brakeTheRightSpindle();
    auto& signals = devices.analogSignals;
    signals.settings().thermocoupleNoiseCelsius = 0;
    auto fahrenheit = [&](double minute) {
        return 32 + 1.8 * signals.sample(inputChannel::spindleThermocouple, 0x700108, 60 * minute);
    };
    constexpr double alarm = 150;
    for (int minute = 1; minute <= 180; ++minute) ASSERT_LT(fahrenheit(minute), alarm) << minute;

    ASSERT_EQ(inject({"fault", "spindle", "overheat"}), "");
    int minutes = 0;
    while (fahrenheit(180 + ++minutes) <= alarm && minutes < 60) {
    }
    EXPECT_GE(minutes, 4);
    EXPECT_LE(minutes, 12);
    EXPECT_NEAR(fahrenheit(180 + 24 * 60), 71.6 + 200, 0.1);
}

// What the controller shows of the driving spindle: its velocity and the distance it runs, with
// the carried gear following it.
TEST_F(RigFaults, ASpeedFaultRunsTheDrivingSpindleAtAShareOfItsJog) {
    rig.setTransmissionError(0, 0);
    runTheLeftSpindle();
    t = 5;
    for (const auto& [fault, share] : std::vector<std::pair<std::string, double>>{{"loss", 0.3}, {"over", 1.7}}) {
        SCOPED_TRACE(fault);
        ASSERT_EQ(inject({"fault", "speed", fault}), "");
        const double before = std::stod(send("TPX"));
        t += 10;
        EXPECT_NEAR(std::stod(send("TVX")), share * rpm1000, 1);
        EXPECT_NEAR(std::stod(send("TPX")) - before, share * rpm1000 * 10, 1);
        EXPECT_NEAR(counterDifference(), 0, 1);
    }
}

// A thousand times the usual 40 counts in 200 hours at 100 in-lb and 1000 RPM.
TEST_F(RigFaults, RunAwayWearTakesTheCarriedGear40CountsBackIn12Minutes) {
    rig.setTransmissionError(0, 0);
    runTheLeftSpindle();
    brakeTheRightSpindle();
    t = 5;
    const double before = counterDifference();
    ASSERT_EQ(inject({"fault", "wear", "run-away"}), "");
    t += 12 * 60;
    EXPECT_NEAR(counterDifference() - before, -40, 1);
}

TEST_F(RigFaults, ARepairedRigRunsAtItsSpeedAndWearsAtItsUsualRateAgain) {
    rig.setTransmissionError(0, 0);
    runTheLeftSpindle();
    brakeTheRightSpindle();
    t = 5;
    ASSERT_EQ(inject({"fault", "speed", "loss"}), "");
    ASSERT_EQ(inject({"fault", "wear", "run-away"}), "");
    t += 60;
    ASSERT_EQ(inject({"repair"}), "");
    const double before = counterDifference();
    t += 12 * 60;
    EXPECT_NEAR(std::stod(send("TVX")), rpm1000, 1);
    EXPECT_NEAR(counterDifference() - before, 0, 1) << "40 counts take 200 h again";
}

}  // namespace
}  // namespace gt::sim
