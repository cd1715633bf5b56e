/*
 * Gives the acquisition code its shared pieces: the driver, recording and raising of driver
 * results, the code format shown to the operator, a transfer buffer that keeps its storage, and a
 * clock-seeded generator for readings without hardware.
 */
#include "instruments/acquisition_calls.h"

#include <cstdio>
#include <cstring>

#include "core/errors.h"
#include "instruments/scan_table.h"

namespace gt {

AcquisitionDriver& acquisitionDriver(Tester& tester) { return *tester.devices.acquisitionDriver; }

void keepDriverResult(Tester& tester, std::int32_t result, const char* call) {
    auto& instruments = tester.state.instruments;
    instruments.daqLastError = result;
    // Success never raises; while daqErrorTrap is 0, failures are only recorded in daqLastError.
    if (result == acquisitionResult::ok || instruments.daqErrorTrap == 0) return;
    std::string text = std::string("PersonalDaq Error : ") + hexCode(result) + " in " + call;
    if (const auto reason = acquisitionDriver(tester).failureReason(); !reason.empty()) text += "\n" + reason;
    throw AcquisitionError(instruments.daqErrorTrap, result, text);
}

std::string hexCode(std::int32_t code) {
    char text[16];
    // The code is reinterpreted as unsigned, so -1 shows as FFFFFFFF and 255 as FF.
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(static_cast<std::uint32_t>(code)));
    return text;
}

std::span<float> acquisitionBuffer(Tester& tester) {
    auto& buffer = tester.state.instruments.acquisitionBuffer;
    const std::size_t needed = static_cast<std::size_t>(scansPerReading) * scanTableSize;
    // The buffer is reassigned only while it is too small, so once it is full size every later
    // call returns the same storage.
    if (buffer.size() < needed) buffer.assign(needed, 0.0f);
    return buffer;
}

std::mt19937 reseededFromClock(Host& host) {
    const float seconds = host.timeOfDay();
    std::uint32_t bits = 0;
    // The float's bit pattern, not its rounded value, is the seed, so fractions of a second also
    // change it.
    std::memcpy(&bits, &seconds, sizeof bits);
    return std::mt19937(bits);
}

double uniformUnit(std::mt19937& generator) { return std::uniform_real_distribution<double>(0.0, 1.0)(generator); }

}  // namespace gt
