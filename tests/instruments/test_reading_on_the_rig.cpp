#include <gtest/gtest.h>

#include "calibration/calibration_file.h"
#include "controller/controller_channel.h"
#include "controller/drive_modes.h"
#include "controller/motion_commands.h"
#include "instruments/acquisition.h"
#include "sim/acquisition/simulated_acquisition.h"
#include "sim/rig/rig_signals.h"
#include "sim/simulated_devices.h"
#include "support/tester_fixture.h"

namespace gt {
namespace {

// The program on the simulated rig (PCI link), the acquisition unit wired to the rig's signals,
// the calibration of the installation matching the rig's monitors and seals, running a test at
// 1000 RPM with the right motor braking.
struct RigReading : ::testing::Test, testing::TesterFixture {
    sim::SimulatedRigDevices rigDevices{host, {}};
    sim::RigSignals& signals = rigDevices.analogSignals;
    sim::SimulatedAcquisition& unit = rigDevices.acquisition;

    void SetUp() override {
        rigDevices.attach(devices);
        auto& state = tester.state;
        state.installation.countsPerRevolution = 4096;
        state.installation.irSenseResistorOhms = 247;
        setFactoryCalibration(state);
        signals.warmSeals();
        for (int m = 0; m < 2; ++m) {
            state.calibration.activeSealSlope[m] = signals.settings().sealDragVoltsPerRpm[m];
            state.calibration.activeSealIntercept[m] = signals.settings().sealDragVoltsAtFirstTurn[m];
        }

        openController(tester);
        openAcquisition(tester);
        ASSERT_EQ(state.instruments.daqHandle, 1);
    }

    void runUnderLoad(std::string brakeVolts) {
        setDriveMode(tester, "X");
        setJogSpeed(tester, "X", "1000");
        beginMotion(tester, "X");
        std::string brakeAxis = "Y";
        setTorqueOffset(tester, brakeAxis, brakeVolts);
        host.elapse(5);  // up to speed
    }
};

TEST_F(RigReading, TorquesAndCurrentsAreWhatTheRigApplies) {
    runUnderLoad("1.275");

    readInstruments(tester);

    const auto& instruments = tester.state.instruments;
    EXPECT_EQ(instruments.leftSpeedAtReading, 1000);
    EXPECT_EQ(instruments.rightSpeedAtReading, 1000);
    // The brake gives about 100 in-lb; the driving motor carries it and the mesh losses.
    const double brake = signals.motorTorque(sim::axisY);
    ASSERT_NEAR(brake, 100.2, 0.1);
    ASSERT_GT(signals.motorTorque(sim::axisX), brake);
    // The noise of one sample, averaged over 64, is about 0.1 in-lb and 0.003 A.
    EXPECT_NEAR(instruments.instrumentReading[0], signals.motorTorque(sim::axisX), 0.5);
    EXPECT_NEAR(instruments.instrumentReading[2], brake, 0.5);
    EXPECT_NEAR(instruments.instrumentReading[1], signals.motorCurrent(sim::axisX), 0.02);
    EXPECT_NEAR(instruments.instrumentReading[3], signals.motorCurrent(sim::axisY), 0.02);
    // The probe's loop puts 4 mA at 1 V in the conversion; across 247 ohms that is off by a
    // fraction of a degree.
    EXPECT_NEAR(instruments.instrumentReading[4], 32 + 1.8 * signals.meshCelsius(), 1.0);
}

TEST_F(RigReading, TheBrakeMotorsTorqueReadAloneMatchesTheScan) {
    runUnderLoad("1.275");
    const double sealVolts = 1000 * tester.state.calibration.activeSealSlope[1];
    std::string axis = "Y";
    double torque = 0;

    readMotorSignal(tester, axis, motorSignal::torque, torque, sealVolts);

    EXPECT_NEAR(torque, signals.motorTorque(sim::axisY), 0.5);
}

TEST_F(RigReading, TheWorkshopSignalIsTheControllersVelocityTimesTwenty) {
    runUnderLoad("1.275");
    tester.state.installation.workshopOption = true;
    std::string axis = "X";
    double value = 0;

    readMotorSignal(tester, axis, motorSignal::torque, value, 0);

    EXPECT_NEAR(value, 20 * 1000 * 4096 / 60.0, 20);
    EXPECT_EQ(unit.scansTaken(), 0);
}

}  // namespace
}  // namespace gt
