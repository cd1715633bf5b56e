#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calibration/calibration_file.h"
#include "controller/controller_channel.h"
#include "controller/drive_modes.h"
#include "controller/motion_commands.h"
#include "core/format_mask.h"
#include "instruments/acquisition.h"
#include "sim/simulated_devices.h"
#include "support/tester_fixture.h"

namespace gt {
namespace {

struct Link {
    const char* name;
    bool ethernet;
    double pauseTorque;  // the brake's torque under drive mode "X", in-lb
};

// The program's ramp of the brake torque at the end of the seal-torque pause, step by step as
// the test start takes it, on the simulated rig over one link with the factory calibration and
// no seals fitted: the left motor runs at 1500 RPM and the right one brakes toward 100 in-lb.
struct TorqueRamp : ::testing::TestWithParam<Link>, testing::TesterFixture {
    sim::SimulatedRigDevices rigDevices{host, {GetParam().ethernet, false}};
    sim::SimulatedRig& rig = rigDevices.rig;

    static constexpr double target = 100;

    void SetUp() override {
        rigDevices.attach(devices);
        auto& state = tester.state;
        state.installation.countsPerRevolution = 4096;
        state.installation.ethernetController = GetParam().ethernet;
        installDir.write("ethernet.yes", "192.168.0.40\r\n");
        setFactoryCalibration(state);
        openController(tester);
        openAcquisition(tester);

        setDriveMode(tester, "X");
        setJogSpeed(tester, "X", "1500");
        beginMotion(tester, "X");
        host.elapse(5);
    }

    double readBrakeTorque() {
        std::string axis = "Y";
        double torque = 0;
        readMotorSignal(tester, axis, motorSignal::torque, torque, 0);
        return torque;
    }
};

TEST_P(TorqueRamp, CrossesTheTargetWithinTwentyStepsAndSettlesOnIt) {
    const auto& calibration = tester.state.calibration;
    EXPECT_NEAR(rig.offsetTorque(sim::axisY), GetParam().pauseTorque, 0.01);

    double volts = std::floor(100 * (5 - calibration.torqueIntercept[1]) / calibration.torqueSlope[1]) / 100;
    ASSERT_DOUBLE_EQ(volts, 2.41);
    double step = -0.1, previous = target, torque = 0;
    int steps = 0, firstCrossing = 0, crossings = 0;
    while (steps < 60) {
        ++steps;
        volts += step;
        setTorqueOffset(tester, "Y", formatNumber(volts, "#0.0000"));
        host.elapse(5);
        torque = readBrakeTorque();
        if (std::fabs(step) < 0.001 || std::fabs(torque - target) < 0.1) break;
        if ((torque > target && previous < target) || (torque < target && previous > target)) {
            if (++crossings == 1) firstCrossing = steps;
            step *= -0.1;
        }
        previous = torque;
    }

    EXPECT_GE(firstCrossing, 10);
    EXPECT_LE(firstCrossing, 13);
    EXPECT_GE(crossings, 2);  // back by 0.01 V, then on by 0.001 V
    EXPECT_LE(steps, 25);
    EXPECT_NEAR(torque, target, 0.5);
    // What the program reads is what the brake applies plus the drag of its running seals.
    const auto& signals = rigDevices.analogSignals;
    EXPECT_GT(signals.sealDragTorque(sim::axisY), 2);
    EXPECT_NEAR(torque, rig.offsetTorque(sim::axisY) + signals.sealDragTorque(sim::axisY), 0.5);
}

// On the Ethernet link the pause's offset is the calibration's zero-torque voltage; the PCI
// link sends 0 V, which on these amplifiers is the calibration line's intercept.
INSTANTIATE_TEST_SUITE_P(BothLinks, TorqueRamp,
                         ::testing::Values(Link{"pci", false, 206.647}, Link{"ethernet", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gt
