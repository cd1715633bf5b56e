/*
 * Reads one motor's signal for axis X (left) or Y (right). Without hardware it gives random values
 * near 25 or 20, and with the workshop option it uses readScaledVelocity. Otherwise it takes the
 * average of scansPerReading samples of that motor's torque input alone and keeps it in
 * motorSignalVolts. In torque mode the average, less the caller's baseline, is turned into torque
 * with the motor's calibration, or into amperes with glentekAmps. The call ends with
 * configureScan, which loads the full scan again after the single-channel read.
 */
#include <filesystem>
#include <numeric>

#include "controller/controller_channel.h"
#include "controller/controller_watchdog.h"
#include "controller/read_back.h"
#include "core/errors.h"
#include "instruments/acquisition.h"
#include "instruments/acquisition_calls.h"

namespace gt {

namespace {

// These are the same gain and flag word as the scan table's motor voltage entries when vs1sdOption
// is off.
constexpr std::int32_t motorGain = 24;
constexpr std::uint32_t motorFlags = 0x700000;

// The average voltage of 64 samples of the motor's torque input alone.
double averageTorqueVolts(Tester& tester, std::int32_t channel) {
    auto& instruments = tester.state.instruments;
    const auto buffer = acquisitionBuffer(tester);
    holdControllerWatchdog(tester, scansPerReading / scansPerSecond);
    const std::int32_t result = acquisitionDriver(tester).adcRdN(
        instruments.daqHandle, channel, buffer, scansPerReading, 0, 0, 0.0f, scansPerSecond, motorGain, motorFlags);
    keepDriverResult(tester, result, "adcRdN");
    // Without an open unit nothing raises the failure, and the buffer still holds whatever was
    // there before: no value is made from it.
    if (result != acquisitionResult::ok)
        throw AcquisitionError(acquisitionErrorNumber, result, "The acquisition unit is not open: no torque reading");
    const auto samples = buffer.first(scansPerReading);
    return std::accumulate(samples.begin(), samples.end(), 0.0) / scansPerReading;
}

}  // namespace

void readMotorSignal(Tester& tester, std::string& axis, int mode, double& value, double baseline) {
    // The caller's axis string is upper-cased in place, so x and X both select the left motor.
    toUpperCase(axis);
    const auto& state = tester.state;
    if (state.installation.noHardwareMode) {
        auto generator = reseededFromClock(tester.host);
        value = (axis == "X" ? 25 : 20) + uniformUnit(generator);
        return;
    }
    if (state.installation.workshopOption) {
        readScaledVelocity(tester, axis, value);
        return;
    }

    const bool left = axis == "X";
    const double average = averageTorqueVolts(tester, left ? 1 : 2);
    tester.state.instruments.motorSignalVolts = average;
    const int motor = left ? 0 : 1;
    // For example, an intercept of 0.5, a slope of 10, an average of 1.2 V and a baseline of 0.2 V
    // give 0.5 + 10 × 1.0 = 10.5.
    if (mode == motorSignal::torque) {
        const auto& calibration = state.calibration;
        value = state.installation.glentekAmps
                    ? calibration.ampsPerVolt * (average - baseline)
                    : calibration.torqueIntercept[motor] + calibration.torqueSlope[motor] * (average - baseline);
    } else {
        value = average;
    }
    configureScan(tester);
}

}  // namespace gt
