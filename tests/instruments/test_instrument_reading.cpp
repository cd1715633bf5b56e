/*
 * Checks readInstruments against the fixture's simulated acquisition unit. Fixed inputs are wired
 * per channel, a lambda adjusts TesterState, the unit is opened, and the seven reading entries are
 * compared with expected values. Entries 0 and 2 hold the left and right torques, 1 and 3 their
 * currents, 4 the probe in °F, and 5 and 6 the optional thermocouples. Further tests check the
 * exact driver call order, the scan reload when an option changes after opening, and failures that
 * raise error 100 and leave the reading as it was. The rest cover a stalled transfer, controller
 * speed faults and the no-hardware mode.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "core/errors.h"
#include "devices/controller_connection.h"
#include "instruments/acquisition.h"
#include "instruments/acquisition_fixture.h"

namespace gt {
namespace {

using namespace testing;

// Inputs that tell every entry apart: volts on the amplifier monitors and the probe, °C on the
// thermocouples.
void wireInputs(FixedInputs& inputs) {
    // Channel 1 feeds the left entries 0 and 1, and channel 2 feeds the right entries 2 and 3.
    // Channel 3 carries both a probe voltage and a thermocouple value that each come to 30 °C, so
    // either probe kind reads 86 °F.
    inputs.set(1, voltageFlags, 3.0f);
    inputs.set(1, currentFlags, 1.25f);
    inputs.set(2, voltageFlags, 2.0f);
    inputs.set(2, currentFlags, 0.75f);
    inputs.set(3, probeVoltageFlags, 2.97f);
    inputs.set(3, thermocoupleFlags, 30.0f);
    // The thermocouple at 30 °C reads 86 °F in entry 5 with the second thermocouple option. The
    // one at 40 °C reads 104 °F in entry 6 with the alarm option.
    inputs.set(4, thermocoupleFlags, 30.0f);
    inputs.set(5, thermocoupleFlags, 40.0f);
}

// Entries 5 and 6 hold these before the reading, so that an entry left alone shows.
constexpr double earlierSecond = 555;
// Entry 6 keeps 666 in every case without the alarm option. Entry 5 keeps 555 unless the second
// thermocouple or the alarm option is set.
constexpr double earlierSpindle = 666;

// One parameter row: a gtest label, a lambda that changes the state before the unit opens, and the
// seven entries expected to within 1e-4.
struct ConversionCase {
    const char* name;
    std::function<void(TesterState&)> install;
    std::array<double, 7> expected;
};
// gtest prints a failing parameter by its name through this overload instead of dumping its bytes.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class ConvertingAReading : public ::testing::TestWithParam<ConversionCase> {};

// Speeds read as 500 RPM (no controller) for the seal drag.
TEST_P(ConvertingAReading, GivesEngineeringUnits) {
    AcquisitionFixture fx;
    wireInputs(fx.inputs);
    // The lambda runs before the unit is opened, so the scan loaded at open already matches the
    // options.
    GetParam().install(fx.state());
    fx.openQuietly();
    auto& reading = fx.state().instruments.instrumentReading;
    // These are set after opening, so 555 and 666 survive only if readInstruments leaves those
    // entries untouched.
    reading[5] = earlierSecond;
    reading[6] = earlierSpindle;

    readInstruments(fx.tester);

    for (int e = 0; e < 7; ++e) EXPECT_NEAR(reading[e], GetParam().expected[e], 1e-4) << "entry " << e;
    // With the fixture's controller-less installation both speeds are 500 RPM, the speed the seal
    // drag case is computed at.
    EXPECT_EQ(fx.state().instruments.leftSpeedAtReading, 500);
    EXPECT_EQ(fx.state().instruments.rightSpeedAtReading, 500);
}

// In the factory case the left torque is 81.0944 × 3.0 V − 199.4922 = 43.791. The right torque is
// −83.47692 × 2.0 V + 206.647 = 39.69316, the same calibration lines the torque log shows. Each
// current is 4.64 A per volt of its input: 1.25 V gives 5.8 and 0.75 V gives 3.48.
INSTANTIATE_TEST_SUITE_P(Installations, ConvertingAReading,
                         ::testing::Values(
                             // 2.97 V across the default 247 ohm sense resistor is 30 °C, 86 °F.
                             ConversionCase{"Factory",
                                            [](TesterState&) {},
                                            {43.791, 5.8, 39.69316, 3.48, 86, earlierSecond, earlierSpindle}},
                             ConversionCase{"SenseResistor250",
                                            [](TesterState& s) { s.installation.irSenseResistorOhms = 250; },
                                            {43.791, 5.8, 39.69316, 3.48, 84.11, earlierSecond, earlierSpindle}},
                             ConversionCase{"SealDragAtTheReadingSpeed",
                                            [](TesterState& s) {
                                                // Seal drag is slope × speed + intercept volts taken
                                                // off the torque signal. On the left, 0.0001 × 500 +
                                                // 0.01 = 0.06 V, so 43.791 − 0.06 × 81.0944 =
                                                // 38.925336. On the right, −0.0002 × 500 + 0.02 =
                                                // −0.08 V, giving 39.69316 − 0.08 × 83.47692 =
                                                // 33.0150064.
                                                s.calibration.activeSealSlope = {0.0001, -0.0002};
                                                s.calibration.activeSealIntercept = {0.01, 0.02};
                                            },
                                            {38.925336, 5.8, 33.0150064, 3.48, 86, earlierSecond, earlierSpindle}},
                             ConversionCase{"AmpSplit",
                                            [](TesterState& s) {
                                                // With the split each current is A × input + B: 2.0
                                                // × 1.25 + 0.5 = 3.0 on the left and 3.0 × 0.75 −
                                                // 0.25 = 2.0 on the right. The torques are
                                                // unchanged.
                                                s.installation.ampSplit = true;
                                                s.installation.ampSplitA = {2.0, 3.0};
                                                s.installation.ampSplitB = {0.5, -0.25};
                                            },
                                            {43.791, 3.0, 39.69316, 2.0, 86, earlierSecond, earlierSpindle}},
                             // The torque monitor carries the current; the current inputs are not used.
                             ConversionCase{"Glentek",
                                            [](TesterState& s) {
                                                // The torques become 4.64 per volt of the torque
                                                // inputs, so 3.0 V gives 13.92 and 2.0 V gives 9.28.
                                                // Each current is the torque divided by
                                                // glentekValue: 13.92 / 4 = 3.48 and 9.28 / 4 =
                                                // 2.32.
                                                s.installation.glentekAmps = true;
                                                s.installation.glentekValue = 4;
                                                s.installation.ampSplit = true;
                                            },
                                            {13.92, 3.48, 9.28, 2.32, 86, earlierSecond, earlierSpindle}},
                             // An empty glentek.yes gives no current scale: the currents read 0.
                             ConversionCase{"GlentekWithoutCurrentScale",
                                            [](TesterState& s) {
                                                // The torques stay as in the Glentek case; only the
                                                // currents are affected.
                                                s.installation.glentekAmps = true;
                                                s.installation.glentekValue = 0;
                                            },
                                            {13.92, 0, 9.28, 0, 86, earlierSecond, earlierSpindle}},
                             // raytek.yes 0 and 500: 100 °C per volt.
                             ConversionCase{"VoltageProbe0To500",
                                            [](TesterState& s) {
                                                // With raytekLow 0, 2.97 V × 100 = 297 °C, which is
                                                // 297 × 1.8 + 32 = 566.6 °F.
                                                s.installation.raytekProbe = true;
                                                s.installation.raytekLow = 0;
                                                s.installation.raytekScale = 100;
                                            },
                                            {43.791, 5.8, 39.69316, 3.48, 566.6, earlierSecond, earlierSpindle}},
                             ConversionCase{"ThermocoupleProbe",
                                            [](TesterState& s) { s.installation.raytekKType = true; },
                                            {43.791, 5.8, 39.69316, 3.48, 86, earlierSecond, earlierSpindle}},
                             ConversionCase{"ThermocoupleProbeOverVoltageProbe",
                                            [](TesterState& s) {
                                                // When both probe kinds are set the thermocouple
                                                // wins. Entry 4 stays at 86 °F, not the 566.6 °F
                                                // this scale would give the voltage probe.
                                                s.installation.raytekKType = true;
                                                s.installation.raytekProbe = true;
                                                s.installation.raytekScale = 100;
                                            },
                                            {43.791, 5.8, 39.69316, 3.48, 86, earlierSecond, earlierSpindle}},
                             ConversionCase{"SecondThermocouple",
                                            [](TesterState& s) { s.defaults.secondThermocouple = true; },
                                            {43.791, 5.8, 39.69316, 3.48, 86, 86, earlierSpindle}},
                             // Entry 5 is scanned and averaged but stays in °C: no reader uses it.
                             ConversionCase{"AlarmThermocouple",
                                            [](TesterState& s) { s.installation.alarmOption = true; },
                                            {43.791, 5.8, 39.69316, 3.48, 86, 30, 104}},
                             ConversionCase{"AlarmAndSecondThermocouple",
                                            [](TesterState& s) {
                                                // With both options entry 5 is the second
                                                // thermocouple in °F and entry 6 is the alarm one,
                                                // 40 °C as 104 °F.
                                                s.installation.alarmOption = true;
                                                s.defaults.secondThermocouple = true;
                                            },
                                            {43.791, 5.8, 39.69316, 3.48, 86, 86, 104}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The status is polled until all 64 scans are in and the transfer is then stopped. The transcript
// fixes the order: start, arm, status, stop.
TEST(ReadingTheInstruments, RunsOneTransferOf64ScansAndStopsIt) {
    AcquisitionFixture fx;
    fx.openQuietly();
    readInstruments(fx.tester);
    EXPECT_EQ(fx.transcript(),
              "adcTransferStart 1 -> 0\n"
              "adcArm 1 -> 0\n"
              "adcTransferGetStat 1, status=0, scans=0 -> 0 status=0 scans=64 (64 polls)\n"
              "adcTransferStop 1 -> 0\n");
}

// The second thermocouple is known only once the defaults are loaded, after the unit was
// opened; the scan is loaded again for it rather than averaged with the wrong stride.
TEST(ReadingTheInstruments, LoadsTheScanAgainWhenTheOptionsCallForAnotherLength) {
    AcquisitionFixture fx;
    wireInputs(fx.inputs);
    fx.openQuietly();
    // Setting the option after opening leaves the open-time scan one entry short. readInstruments
    // must reload it with adcSetScan as the second recorded call, giving a scan length of 6.
    fx.state().defaults.secondThermocouple = true;

    readInstruments(fx.tester);

    EXPECT_EQ(fx.driver.calls()[1].call, "adcSetScan");
    EXPECT_EQ(fx.state().instruments.scanLength, 6);
    const auto& reading = fx.state().instruments.instrumentReading;
    EXPECT_NEAR(reading[4], 86, 1e-4);
    EXPECT_NEAR(reading[5], 86, 1e-4);
    EXPECT_NEAR(reading[0], 43.791, 1e-4);
}

TEST(ReadingTheInstruments, ATransferWithNoScansIsAFailureNotAValue) {
    AcquisitionFixture fx;
    wireInputs(fx.inputs);
    fx.openQuietly();
    // These sentinel values show whether a failed transfer overwrites any entry.
    fx.state().instruments.instrumentReading = {1, 2, 3, 4, 5, 6, 7};
    fx.unit.deliverNoScans();

    try {
        readInstruments(fx.tester);
        FAIL() << "no failure raised";
    } catch (const AcquisitionError& error) {
        EXPECT_EQ(error.number, 100);
    }
    EXPECT_EQ(fx.state().instruments.instrumentReading, (std::array<double, 7>{1, 2, 3, 4, 5, 6, 7}));
    // The transfer is stopped even when it fails, which is what lets the following readInstruments
    // succeed.
    EXPECT_EQ(fx.driver.calls().back().call, "adcTransferStop");

    // The unit is fine for the next reading.
    readInstruments(fx.tester);
    EXPECT_NEAR(fx.state().instruments.instrumentReading[0], 43.791, 1e-4);
}

TEST(ReadingTheInstruments, AFailingDriverCallRaisesErrorHundredToTheCaller) {
    AcquisitionFixture fx;
    fx.openQuietly();
    // The arm fails with deviceFault. The error carries number 100 and that driver code, and the
    // code is also kept in daqLastError.
    fx.unit.failNextCall("adcArm", acquisitionResult::deviceFault);

    try {
        readInstruments(fx.tester);
        FAIL() << "no failure raised";
    } catch (const AcquisitionError& error) {
        EXPECT_EQ(error.number, 100);
        EXPECT_EQ(error.driverCode, acquisitionResult::deviceFault);
    }
    EXPECT_EQ(fx.state().instruments.daqLastError, acquisitionResult::deviceFault);
}

// A unit that stops delivering in the middle of a transfer must not hang the program in the
// status poll: the transfer is stopped after ten times its normal length and reported.
TEST(ReadingTheInstruments, ATransferThatNeverEndsIsStoppedAndReported) {
    AcquisitionFixture fx;
    wireInputs(fx.inputs);
    fx.openQuietly();
    fx.unit.stallNextTransfer();
    const double before = fx.host.clockSeconds();

    EXPECT_THROW(readInstruments(fx.tester), AcquisitionError);

    // Ten times the normal 3.2 s transfer gives the 32 s that pass on the simulated clock before
    // the stop.
    EXPECT_NEAR(fx.host.clockSeconds() - before, 32, 0.1);
    EXPECT_EQ(fx.driver.calls().back().call, "adcTransferStop");
    readInstruments(fx.tester);
    EXPECT_NEAR(fx.state().instruments.instrumentReading[0], 43.791, 1e-4);
}

// After a failed open the readings still call the driver (with handle -1); nothing raises the
// failed calls, and the empty transfer is reported instead of divided by.
TEST(ReadingTheInstruments, WithoutAnOpenUnitReportsAFailure) {
    // With the unit absent, openAcquisition fails and daqHandle stays at -1.
    AcquisitionFixture fx(sim::UnitPlace::absent);
    openAcquisition(fx.tester);
    EXPECT_THROW(readInstruments(fx.tester), AcquisitionError);
    EXPECT_EQ(fx.state().instruments.daqHandle, -1);
}

// An Ethernet controller that answers every command with the same text.
struct OneReplyController : ControllerConnection {
    // Returned for every command; each step of the test sets it before reading.
    std::string reply;
    void setAddress(const std::string&) override {}
    std::string command(const std::string&, const std::string&, const std::string&, bool) override { return reply; }
};

// 1.5E+11 counts/s is 2.2E+09 RPM at 4096 counts per revolution: beyond the speed field, whose
// conversion this once overflowed.
TEST(ReadingTheInstruments, ASpeedNoMotorReachesIsAControllerFault) {
    AcquisitionFixture fx;
    OneReplyController controller;
    fx.devices.controllerConnection = &controller;
    fx.state().installation.noController = false;
    fx.state().installation.ethernetController = true;
    fx.openQuietly();

    // 150000000000 × 60 / 4096 = 2197265625 RPM, the figure in the message.
    controller.reply = "150000000000";
    try {
        readInstruments(fx.tester);
        FAIL() << "no failure raised";
    } catch (const ControllerError& error) {
        EXPECT_STREQ(error.what(),
                     "The controller reported a speed of 2197265625 RPM on the X axis, which no motor of "
                     "the rig can reach");
    }
    // A reply beyond the range of a double is also a controller fault.
    controller.reply = "-1E999";
    EXPECT_THROW(readInstruments(fx.tester), ControllerError);

    // 68266 × 60 / 4096 = 999.99, which is rounded to 1000 RPM, a normal speed that reads without
    // error.
    controller.reply = "68266";
    readInstruments(fx.tester);
    EXPECT_EQ(fx.state().instruments.leftSpeedAtReading, 1000);
}

TEST(ReadingTheInstruments, WithoutHardwareGivesValuesInTheirRangesAndLeavesTheDriverAlone) {
    AcquisitionFixture fx;
    // No-hardware mode fills entries 0 to 5 and makes no driver call. elapse moves the simulated
    // clock, so each reading is taken at a new time.
    fx.state().installation.noHardwareMode = true;
    auto& reading = fx.state().instruments.instrumentReading;
    reading[6] = earlierSpindle;
    for (int i = 0; i < 20; ++i) {
        fx.host.elapse(1.37);
        readInstruments(fx.tester);
        // Torques must lie in 25–26, currents in 3–4 and temperatures in 100–110.
        for (int e : {0, 2}) EXPECT_TRUE(reading[e] >= 25 && reading[e] < 26) << reading[e];
        for (int e : {1, 3}) EXPECT_TRUE(reading[e] >= 3 && reading[e] < 4) << reading[e];
        for (int e : {4, 5}) EXPECT_TRUE(reading[e] >= 100 && reading[e] < 110) << reading[e];
        EXPECT_EQ(reading[6], earlierSpindle);
    }
    EXPECT_TRUE(fx.driver.calls().empty());
    EXPECT_EQ(fx.unit.scansTaken(), 0);
}

}  // namespace
}  // namespace gt
