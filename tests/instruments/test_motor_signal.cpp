/*
 * Tests readMotorSignal, which reads one torque-monitor channel on its own, and logMotorTorque,
 * which appends the calibration line and the value to test1.inp. The axis text is upper-cased in
 * place, with X reading the left channel and Y the right. The single read replaces the unit's
 * scan, which is loaded again so readInstruments still works afterwards. Other cases cover the
 * no-hardware ranges, the workshop option that takes the controller's velocity instead, and
 * failures that raise error 100 and leave the caller's value unchanged.
 */
#include <gtest/gtest.h>

#include "core/errors.h"
#include "instruments/acquisition.h"
#include "instruments/acquisition_fixture.h"
#include "testrun/torque_log.h"

namespace gt {
namespace {

using namespace testing;

// Left torque input 3.0 V, right 2.0 V.
struct MotorSignalFixture : AcquisitionFixture {
    MotorSignalFixture() {
        inputs.set(1, voltageFlags, 3.0f);
        inputs.set(2, voltageFlags, 2.0f);
        inputs.set(1, currentFlags, 9.0f);  // never the motor signal
    }
    // Reads test1.inp from the install directory, or gives (none) when no torque log was written.
    std::string torqueLog() const {
        return installDir.exists("test1.inp") ? installDir.read("test1.inp") : std::string("(none)");
    }
};

// The single-channel read replaces the scan in the unit, so the scan is loaded again after it.
TEST(ReadingAMotorSignal, ReadsTheLeftChannelForALowerCaseXAndUpperCasesTheCallersText) {
    MotorSignalFixture fx;
    fx.openQuietly();
    std::string axis = "x";
    double value = 0;

    // The volts mode gives the channel's voltage as read: 3.0 for the left input.
    readMotorSignal(fx.tester, axis, motorSignal::volts, value, 0);

    EXPECT_EQ(axis, "X");
    EXPECT_FLOAT_EQ(value, 3.0);
    EXPECT_EQ(fx.transcript(), expectedTranscript("motor_signal_x.txt", fx.transcript()));
    EXPECT_EQ(fx.torqueLog(), "(none)");
}

TEST(ReadingAMotorSignal, LeavesTheScanReadyForTheNextReading) {
    MotorSignalFixture fx;
    fx.openQuietly();
    std::string axis = "Y";
    double value = 0;
    readMotorSignal(fx.tester, axis, motorSignal::volts, value, 0);
    EXPECT_FLOAT_EQ(value, 2.0);

    readInstruments(fx.tester);
    EXPECT_NEAR(fx.state().instruments.instrumentReading[0], 43.791, 1e-4);
    EXPECT_NEAR(fx.state().instruments.instrumentReading[2], 39.69316, 1e-4);
}

// One torque case: the axis text, whether Glentek amplifiers are fitted, the baseline volts, the
// expected value and the log line written for each reading.
struct TorqueCase {
    const char* name;
    const char* axis;
    bool glentek;
    double baseline;
    double value;
    const char* logLine;
};
void PrintTo(const TorqueCase& c, std::ostream* os) { *os << c.name; }

class MotorTorque : public ::testing::TestWithParam<TorqueCase> {};

// Mode 0: the torque relative to the baseline; the torque log's line of each reading carries the
// calibration line even when the amplifiers' own factor makes the value.
TEST_P(MotorTorque, IsReadRelativeToTheBaselineAndLogged) {
    MotorSignalFixture fx;
    fx.state().installation.glentekAmps = GetParam().glentek;
    fx.openQuietly();
    std::string axis = GetParam().axis;
    double value = 0;

    // Two readings show that each call appends a line rather than rewriting the file.
    for (int reading = 0; reading < 2; ++reading) {
        readMotorSignal(fx.tester, axis, motorSignal::torque, value, GetParam().baseline);
        EXPECT_NEAR(value, GetParam().value, 1e-9);
        logMotorTorque(fx.tester, axis, GetParam().baseline, value);
    }

    const std::string line = GetParam().logLine;
    EXPECT_EQ(fx.torqueLog(), line + "\r\n" + line + "\r\n");
}

// Right: −83.47692 × (2.0 − 0.5) + 206.647 = 81.43162. Left: 81.0944 × (3.0 − 1) − 199.4922 =
// −37.3034. Glentek left: 4.64 × (3.0 − 0.5) = 11.6, while the line still lists the calibration.
// The first log field is 2 for Y and 3 for X, and a baseline of 0.5 is written as .5.
INSTANTIATE_TEST_SUITE_P(
    Amplifiers, MotorTorque,
    ::testing::Values(TorqueCase{"RightMotor", "y", false, 0.5, 81.43162,
                                 " 2 ,  .5 , -83.47692 ,  206.647 ,  81.43162 "},
                      TorqueCase{"LeftMotor", "X", false, 1, -37.3034, " 3 ,  1 ,  81.0944 , -199.4922 , -37.3034 "},
                      TorqueCase{"LeftMotorGlentek", "X", true, 0.5, 11.6, " 3 ,  .5 ,  81.0944 , -199.4922 ,  11.6 "}),
    [](const auto& info) { return std::string(info.param.name); });

// Without hardware the left signal stays in 25–26 and the right in 20–21, with no driver call and
// no log.
TEST(ReadingAMotorSignal, WithoutHardwareGivesValuesInItsRangesAndTouchesNothing) {
    MotorSignalFixture fx;
    fx.state().installation.noHardwareMode = true;
    for (int i = 0; i < 10; ++i) {
        fx.host.elapse(0.77);
        std::string left = "x", right = "y";
        double x = 0, y = 0;
        readMotorSignal(fx.tester, left, motorSignal::torque, x, 0);
        readMotorSignal(fx.tester, right, motorSignal::torque, y, 0);
        EXPECT_EQ(left, "X");
        EXPECT_EQ(right, "Y");
        EXPECT_TRUE(x >= 25 && x < 26) << x;
        EXPECT_TRUE(y >= 20 && y < 21) << y;
    }
    EXPECT_TRUE(fx.driver.calls().empty());
    EXPECT_EQ(fx.torqueLog(), "(none)");
}

// The workshop's signal is the controller's velocity read; without a controller that read
// leaves the caller's value as it was, and nothing else is done.
TEST(ReadingAMotorSignal, InTheWorkshopTakesTheControllersReadAndNothingElse) {
    MotorSignalFixture fx;
    fx.state().installation.workshopOption = true;
    fx.openQuietly();
    std::string axis = "x";
    double value = 123.5;

    readMotorSignal(fx.tester, axis, motorSignal::torque, value, 0.5);

    EXPECT_EQ(value, 123.5);
    EXPECT_EQ(axis, "X");
    EXPECT_TRUE(fx.driver.calls().empty());
    EXPECT_EQ(fx.torqueLog(), "(none)");
}

TEST(ReadingAMotorSignal, AFailingReadRaisesErrorHundredAndLeavesTheValue) {
    MotorSignalFixture fx;
    fx.openQuietly();
    // Failing the single-channel read raises error 100 with the driver code; neither the value nor
    // the log changes.
    fx.unit.failNextCall("adcRdN", acquisitionResult::deviceFault);
    std::string axis = "X";
    double value = 7;

    try {
        readMotorSignal(fx.tester, axis, motorSignal::torque, value, 0);
        FAIL() << "no failure raised";
    } catch (const AcquisitionError& error) {
        EXPECT_EQ(error.number, 100);
        EXPECT_EQ(error.driverCode, acquisitionResult::deviceFault);
    }
    EXPECT_EQ(value, 7);
    EXPECT_EQ(fx.torqueLog(), "(none)");
}

// Without an open unit nothing raises the failed read; the buffer's old contents are not
// passed off as a torque.
TEST(ReadingAMotorSignal, WithoutAnOpenUnitReportsAFailure) {
    MotorSignalFixture fx;
    // No open is done and daqHandle is -1, as after a failed open.
    fx.state().instruments.daqHandle = -1;
    std::string axis = "X";
    double value = 7;
    EXPECT_THROW(readMotorSignal(fx.tester, axis, motorSignal::torque, value, 0), AcquisitionError);
    EXPECT_EQ(value, 7);
}

}  // namespace
}  // namespace gt
