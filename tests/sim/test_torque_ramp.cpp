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
    bool glentek;  // the installation's amplifiers, and the simulated rig's
};

constexpr double glentekCurrentScale = 2.5;  // in-lb per A

// The program's ramp of the brake torque at the end of the seal-torque pause, step by step as
// the test start takes it, on the simulated rig over one link with the factory calibration and
// no seals fitted: the left motor runs at 1500 RPM and the right one brakes toward the target
// (40 in-lb with Glentek amplifiers, whose monitor spans ±46 in-lb at the factory scale).
struct TorqueRamp : ::testing::TestWithParam<Link>, testing::TesterFixture {
    sim::SimulatedRigDevices rigDevices{
        host,
        {GetParam().ethernet, false, GetParam().glentek ? sim::AmplifierFamily::glentek : sim::AmplifierFamily::factory,
         glentekCurrentScale}};
    sim::SimulatedRig& rig = rigDevices.rig;

    const double target = GetParam().glentek ? 40 : 100;

    void SetUp() override {
        rigDevices.attach(devices);
        auto& state = tester.state;
        state.installation.countsPerRevolution = 4096;
        state.installation.ethernetController = GetParam().ethernet;
        state.installation.glentekAmps = GetParam().glentek;
        state.installation.glentekValue = glentekCurrentScale;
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
    // The seal-torque pause brakes with nothing: the brake sits at its zero-torque voltage.
    EXPECT_NEAR(rig.offsetTorque(sim::axisY), 0, 0.01);

    const double start = GetParam().glentek ? -3 : 5;
    double volts = std::floor(100 * (start - calibration.torqueIntercept[1]) / calibration.torqueSlope[1]) / 100;
    ASSERT_DOUBLE_EQ(volts, GetParam().glentek ? 2.51 : 2.41);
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

    EXPECT_GE(firstCrossing, GetParam().glentek ? 4 : 10);
    EXPECT_LE(firstCrossing, GetParam().glentek ? 8 : 13);
    EXPECT_GE(crossings, 2);  // back by 0.01 V, then on by 0.001 V
    EXPECT_LE(steps, 25);
    EXPECT_NEAR(torque, target, 0.5);
    // What the program reads is what the brake applies plus the drag of its running seals.
    const auto& signals = rigDevices.analogSignals;
    EXPECT_GT(signals.sealDragTorque(sim::axisY), 2);
    EXPECT_NEAR(torque, rig.offsetTorque(sim::axisY) + signals.sealDragTorque(sim::axisY), 0.5);
    // The current the program works out from the torque is the one the amplifier draws.
    if (GetParam().glentek) EXPECT_NEAR(signals.motorCurrent(sim::axisY), torque / glentekCurrentScale, 0.3);
}

INSTANTIATE_TEST_SUITE_P(BothLinksAndAmplifiers, TorqueRamp,
                         ::testing::Values(Link{"pci", false, false}, Link{"ethernet", true, false},
                                           Link{"pciGlentek", false, true}, Link{"ethernetGlentek", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gt
