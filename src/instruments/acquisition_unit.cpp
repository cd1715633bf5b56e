/*
 * Finds and opens the acquisition unit, then loads its scan. The driver's device names are read
 * from fixed-width fields, and the first device of the unit's type is opened. Before the error
 * trap is armed, driver results are only recorded in daqLastError. After it is armed, a failing
 * call raises AcquisitionError, which openAcquisition turns into reportAcquisitionError, and that
 * closes the unit. configureScan copies the scan table into the driver's per-entry arrays and is
 * also called on its own later.
 */
#include <algorithm>
#include <vector>

#include "core/errors.h"
#include "core/numeric_text.h"
#include "instruments/acquisition.h"
#include "instruments/acquisition_calls.h"
#include "instruments/scan_table.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

// A daqHandle of -1 means no unit is open.
constexpr std::int32_t noUnit = -1;

std::vector<std::string> deviceNames(Tester& tester) {
    auto& driver = acquisitionDriver(tester);
    std::int32_t count = 0;
    keepDriverResult(tester, driver.getDeviceCount(count), "getDeviceCount");
    if (count <= 0) return {};
    // Each name fills a field of nameFieldBytes. The buffer is zero-filled, so a name shorter than
    // its field ends at a NUL.
    std::vector<char> fields(static_cast<std::size_t>(count) * acquisitionDevice::nameFieldBytes, '\0');
    keepDriverResult(tester, driver.getDeviceList(fields, count), "getDeviceList");

    std::vector<std::string> names;
    // getDeviceList may change `count`; the loop is bounded both by a count that is not negative
    // and by the fields the buffer really holds.
    const auto listed = static_cast<std::size_t>(std::max<std::int32_t>(0, count));
    for (std::size_t i = 0; i < listed && i * acquisitionDevice::nameFieldBytes < fields.size(); ++i) {
        const char* field = fields.data() + i * acquisitionDevice::nameFieldBytes;
        // A name runs up to its first NUL, or across the whole field when it has none.
        names.emplace_back(field, std::find(field, field + acquisitionDevice::nameFieldBytes, '\0'));
    }
    return names;
}

// Opens the first device of the unit's type; a device whose properties cannot be read is
// passed over.
void openFirstUnit(Tester& tester, const std::vector<std::string>& names) {
    auto& driver = acquisitionDriver(tester);
    auto& instruments = tester.state.instruments;
    for (const auto& name : names) {
        AcquisitionDeviceProperties properties;
        const std::int32_t result = driver.getDeviceProperties(name, properties);
        // The result is kept before a non-matching device is skipped, so when nothing matches,
        // daqLastError holds the last properties call's result.
        keepDriverResult(tester, result, "getDeviceProperties");
        if (result != acquisitionResult::ok || properties.deviceType != acquisitionDevice::unitType) continue;

        keepDriverResult(tester, driver.setDefaultErrorHandler(nullptr), "setDefaultErrorHandler");
        instruments.daqHandle = driver.open(name);
        std::int32_t code = 0;
        // Whether the open worked is taken from getLastError on the new handle, and its code then
        // replaces the recorded result of getLastError itself.
        keepDriverResult(tester, driver.getLastError(instruments.daqHandle, code), "getLastError");
        instruments.daqLastError = code;
        return;
    }
}

// BASIC's Str$: the number with a blank in place of the sign of a non-negative value.
std::string textForm(double value) {
    const std::string digits = shortestNumber(value);
    // For example 100 gives " 100" and -5 gives "-5".
    return digits[0] == '-' ? digits : " " + digits;
}

}  // namespace

void openAcquisition(Tester& tester) {
    auto& instruments = tester.state.instruments;
    const auto names = deviceNames(tester);
    // The handle is reset after listing, so it stays -1 unless openFirstUnit finds a device of the
    // unit's type.
    instruments.daqHandle = noUnit;
    openFirstUnit(tester, names);

    if (instruments.daqHandle == noUnit) {
        showSystemMessage(tester, "Cannot open PersonalDaq!");
        // A backend that knows why (a refused installation file, a module that does not answer)
        // says so in place of the bare code.
        const auto reason = acquisitionDriver(tester).failureReason();
        showSystemMessage(tester, reason.empty() ? "daqErrno& : " + hexCode(instruments.daqLastError) : reason);
        return;
    }

    keepDriverResult(tester, acquisitionDriver(tester).setOption(instruments.daqHandle, 0, 0, 7, 0.0f), "setOption");
    // daqLastError is cleared and then the trap armed: from here a failing driver call raises
    // AcquisitionError numbered 100.
    instruments.daqLastError = 0;
    instruments.daqErrorTrap = acquisitionErrorNumber;
    try {
        configureScan(tester);
    } catch (const AcquisitionError& error) {
        reportAcquisitionError(tester, error.number);
    }
}

void configureScan(Tester& tester) {
    // In noHardwareMode the driver is never called, so no scan is loaded.
    if (tester.state.installation.noHardwareMode) return;
    auto& driver = acquisitionDriver(tester);
    auto& instruments = tester.state.instruments;
    const std::int32_t handle = instruments.daqHandle;

    const auto table = scanTable(tester.state.installation);
    // The driver takes separate arrays; all scanTableSize entries are filled, while scanLength
    // decides how many of them the scan uses.
    std::array<std::int32_t, scanTableSize> channels{};
    std::array<std::int32_t, scanTableSize> gains{};
    std::array<std::uint32_t, scanTableSize> flags{};
    std::array<AcquisitionTrigger, scanTableSize> triggers{};
    for (int e = 0; e < scanTableSize; ++e) {
        channels[e] = table[e].channel;
        gains[e] = table[e].gain;
        flags[e] = table[e].flags;
        // Each entry's trigger uses that entry's own channel and gain.
        triggers[e] = AcquisitionTrigger{0, table[e].gain, 1, 0, 0.0f, 0.0f, table[e].channel};
    }
    instruments.scanLength = scanLengthFor(tester.state);
    const std::int32_t length = instruments.scanLength;

    keepDriverResult(tester, driver.adcSetDataFormat(handle, 2, 0), "adcSetDataFormat");
    keepDriverResult(tester, driver.adcSetScan(handle, channels, gains, flags, length), "adcSetScan");
    keepDriverResult(tester, driver.adcSetTrigEnhanced(handle, triggers, length - 1, ""), "adcSetTrigEnhanced");
    keepDriverResult(tester, driver.adcSetAcq(handle, 0, 0, scansPerReading), "adcSetAcq");
    float actualRate = 0;
    keepDriverResult(tester, driver.adcSetRate(handle, 1, 1, scansPerSecond, actualRate), "adcSetRate");
    // The buffer holds scansPerReading scans of the full table, so it fits whatever scanLength is
    // chosen.
    keepDriverResult(tester, driver.adcTransferSetBuffer(handle, acquisitionBuffer(tester), scansPerReading, 0),
                     "adcTransferSetBuffer");
}

void reportAcquisitionError(Tester& tester, int errorNumber) {
    auto& instruments = tester.state.instruments;
    // For example, error 100 gives "BASIC Error : 100" followed by the driver's code.
    std::string text = "ERROR in MULT1\nBASIC Error :" + textForm(errorNumber);
    if (errorNumber == acquisitionErrorNumber) {
        // The driver's code and reason are added only for the acquisition error number; other
        // numbers show just the BASIC line.
        text += "\nPersonalDaq Error : " + hexCode(instruments.daqLastError);
        if (const auto reason = acquisitionDriver(tester).failureReason(); !reason.empty()) text += "\n" + reason;
    }
    showSystemMessage(tester, text, "Error!");
    // Closing is the last step of the report: its own failure is kept but not raised.
    instruments.daqLastError = acquisitionDriver(tester).close(instruments.daqHandle);
}

void closeAcquisition(Tester& tester) {
    auto& instruments = tester.state.instruments;
    // Exit goes on whatever the driver says: the result is kept, never raised.
    instruments.daqLastError = acquisitionDriver(tester).close(instruments.daqHandle);
}

}  // namespace gt
