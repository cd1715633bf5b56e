#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/virtual_host.h"
#include "sim/rig_commands.h"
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
        return runRigCommand({devices.controller, devices.acquisition}, words);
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
    sendAll({"KPY=0", "KDY=0", "SHY", "OFY=1.2776"});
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
    auto difference = [&] { return std::stod(send("TPY")) - std::stod(send("TPX")); };
    t = 5;
    ASSERT_NEAR(difference(), 0, 1);
    ASSERT_EQ(inject({"fault", "ratchet"}), "");
    t = 6;
    EXPECT_NEAR(difference(), -409.6, 1);
    EXPECT_NEAR(std::stod(send("TDY")) - std::stod(send("TDX")), -409.6 * 324000 / 4096, 80);
    t = 3600;
    EXPECT_NEAR(difference(), -409.6, 1);
}

}  // namespace
}  // namespace gt::sim
