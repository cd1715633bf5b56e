#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "controller/controller_watchdog.h"
#include "controller/read_back.h"
#include "core/errors.h"
#include "core/numeric_text.h"
#include "instruments/acquisition.h"
#include "instruments/acquisition_calls.h"
#include "instruments/scan_table.h"

namespace gt {

namespace {

// A transfer still running this long after its start (ten times a normal acquisition) will not
// end: the unit has stopped delivering.
constexpr double transferLimitSeconds = 32.0;

double secondsSince(Host& host, float start) {
    double elapsed = static_cast<double>(host.timeOfDay()) - start;
    if (elapsed < 0) elapsed += 86400.0;
    return elapsed;
}

void readWithoutHardware(Tester& tester) {
    auto generator = reseededFromClock(tester.host);
    auto& reading = tester.state.instruments.instrumentReading;
    reading[scanEntry::leftTorque] = 25 + uniformUnit(generator);
    reading[scanEntry::leftCurrent] = 3 + uniformUnit(generator);
    reading[scanEntry::rightTorque] = 25 + uniformUnit(generator);
    reading[scanEntry::rightCurrent] = 3 + uniformUnit(generator);
    reading[scanEntry::infrared] = 100 + 10 * uniformUnit(generator);
    reading[scanEntry::secondThermocouple] = 100 + 10 * uniformUnit(generator);
}

// The options may call for another scan than the one loaded (the second thermocouple is
// known only after the unit was opened at start-up, and the defaults window can change it):
// averaging with the wrong scan length would mix the inputs up.
void ensureScanMatchesOptions(Tester& tester) {
    if (tester.state.instruments.scanLength != scanLengthFor(tester.state)) configureScan(tester);
}

void stopTransfer(Tester& tester) {
    keepDriverResult(tester, acquisitionDriver(tester).adcTransferStop(tester.state.instruments.daqHandle),
                     "adcTransferStop");
}

// Polls the transfer until it ends; returns the number of scans it delivered.
std::uint32_t awaitTransfer(Tester& tester) {
    auto& driver = acquisitionDriver(tester);
    const std::int32_t handle = tester.state.instruments.daqHandle;
    const float started = tester.host.timeOfDay();
    for (;;) {
        std::uint32_t status = 0;
        std::uint32_t scans = 0;
        keepDriverResult(tester, driver.adcTransferGetStat(handle, status, scans), "adcTransferGetStat");
        if ((status & acquisitionDevice::transferActiveBit) == 0) return scans;
        if (secondsSince(tester.host, started) > transferLimitSeconds) {
            stopTransfer(tester);
            throw AcquisitionError(acquisitionErrorNumber, tester.state.instruments.daqLastError,
                                   "The acquisition did not end");
        }
    }
}

void averageScans(Tester& tester, std::uint32_t scans, int lastEntry, std::array<double, 7>& value) {
    const auto buffer = acquisitionBuffer(tester);
    const std::size_t stride = static_cast<std::size_t>(lastEntry) + 1;
    // A count beyond what the buffer holds cannot be real; average what is there.
    const std::size_t count = std::min<std::size_t>(scans, buffer.size() / stride);
    for (int e = 0; e <= lastEntry; ++e) {
        double sum = 0;
        for (std::size_t s = 0; s < count; ++s) sum += buffer[stride * s + static_cast<std::size_t>(e)];
        value[e] = sum / static_cast<double>(count);
    }
}

void convertMotor(const TesterState& state, int motor, int speedRpm, std::array<double, 7>& value) {
    const auto& installation = state.installation;
    const auto& calibration = state.calibration;
    const int torqueEntry = motor == 0 ? scanEntry::leftTorque : scanEntry::rightTorque;
    const int currentEntry = motor == 0 ? scanEntry::leftCurrent : scanEntry::rightCurrent;

    const double sealVolts = calibration.activeSealIntercept[motor] + speedRpm * calibration.activeSealSlope[motor];
    const double netVolts = value[torqueEntry] - sealVolts;
    if (installation.glentekAmps) {
        // These amplifiers' torque monitor gives the motor current; the current input is unused.
        // Without a current scale (glentek.yes empty, said at start-up) the current reads 0.
        value[torqueEntry] = calibration.ampsPerVolt * netVolts;
        value[currentEntry] =
            installation.glentekValue != 0 ? calibration.ampsPerVolt * netVolts / installation.glentekValue : 0;
        return;
    }
    value[torqueEntry] = calibration.torqueIntercept[motor] + calibration.torqueSlope[motor] * netVolts;
    value[currentEntry] = installation.ampSplit
                              ? installation.ampSplitB[motor] + installation.ampSplitA[motor] * value[currentEntry]
                              : calibration.ampsPerVolt * value[currentEntry];
}

double infraredCelsius(const InstallationOptions& installation, double volts) {
    if (installation.raytekKType) return volts;
    if (installation.raytekProbe) return installation.raytekLow + installation.raytekScale * volts;
    // A 4 to 20 mA loop over -40 to 100 °C, read across the sense resistor.
    return 140 * (volts - 1) / (5 * installation.irSenseResistorOhms / 250 - 1) - 40;
}

void convertTemperatures(const TesterState& state, std::array<double, 7>& value) {
    const auto& calibration = state.calibration;
    auto degrees = [&](double celsius) { return calibration.tempOffset + calibration.tempScaleFactor * celsius; };
    value[scanEntry::infrared] = degrees(infraredCelsius(state.installation, value[scanEntry::infrared]));
    // The second thermocouple is read as °F everywhere, so it is converted whenever it is
    // installed, with the alarm thermocouple scanned too or not.
    if (state.defaults.secondThermocouple)
        value[scanEntry::secondThermocouple] = degrees(value[scanEntry::secondThermocouple]);
    if (state.installation.alarmOption)
        value[scanEntry::spindleThermocouple] = degrees(value[scanEntry::spindleThermocouple]);
}

// The speed as the whole RPM a 32-bit integer field keeps (rounded half to even, as BASIC assigns).
// A speed beyond that field is no motor's: the controller's reply is broken, and recording a
// clipped value would pass it off as a measurement.
int speedAtReading(Tester& tester, const char* axis) {
    double rpm = 0;
    readSpeedRpm(tester, axis, rpm);
    const double whole = std::nearbyint(rpm);
    if (!(std::fabs(whole) <= std::numeric_limits<std::int32_t>::max()))
        throw ControllerError(ControllerError::Failure::answer, "Controller reply out of range",
                              "The controller reported a speed" +
                                  (std::isfinite(rpm) ? " of " + shortestNumber(rpm) + " RPM" : std::string()) +
                                  " on the " + axis + " axis, which no motor of the rig can reach");
    return static_cast<int>(whole);
}

}  // namespace

void readInstruments(Tester& tester) {
    auto& state = tester.state;
    if (state.installation.noHardwareMode) {
        readWithoutHardware(tester);
        return;
    }
    auto& instruments = state.instruments;
    auto& driver = acquisitionDriver(tester);
    ensureScanMatchesOptions(tester);

    holdControllerWatchdog(tester, scansPerReading / scansPerSecond);
    keepDriverResult(tester, driver.adcTransferStart(instruments.daqHandle), "adcTransferStart");
    keepDriverResult(tester, driver.adcArm(instruments.daqHandle), "adcArm");
    const std::uint32_t scans = awaitTransfer(tester);
    if (scans == 0) {
        stopTransfer(tester);
        throw AcquisitionError(acquisitionErrorNumber, instruments.daqLastError, "The acquisition delivered no scans");
    }

    const int lastEntry = scanLengthFor(state) - 1;
    std::array<double, 7> value = instruments.instrumentReading;
    averageScans(tester, scans, lastEntry, value);

    instruments.leftSpeedAtReading = speedAtReading(tester, "X");
    instruments.rightSpeedAtReading = speedAtReading(tester, "Y");

    convertMotor(state, 0, instruments.leftSpeedAtReading, value);
    convertMotor(state, 1, instruments.rightSpeedAtReading, value);
    convertTemperatures(state, value);

    stopTransfer(tester);
    for (int e = 0; e <= lastEntry; ++e) instruments.instrumentReading[e] = value[e];
}

}  // namespace gt
