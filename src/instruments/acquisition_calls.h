#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string>

#include "core/tester.h"
#include "devices/acquisition_driver.h"

namespace gt {

// The run-time error number that a failing driver call raises once the unit is open.
constexpr int acquisitionErrorNumber = 100;

// Every reading: 64 scans at 20 scans per second.
constexpr std::int32_t scansPerReading = 64;
constexpr float scansPerSecond = 20.0f;

// The installed driver, or one that finds no unit when the installation has none.
AcquisitionDriver& acquisitionDriver(Tester& tester);

// Keeps a driver call's result in daqLastError; once daqErrorTrap is set, a failing result
// raises AcquisitionError with that number. `call` names the driver call in the error's text.
void keepDriverResult(Tester& tester, std::int32_t result, const char* call);

// The driver's code as the operator sees it: upper-case hexadecimal, two's complement for a
// negative code.
std::string hexCode(std::int32_t code);

// acquisitionBuffer, sized once for 64 scans of the longest scan and never moved afterwards:
// the driver keeps writing into it after the set-up call.
std::span<float> acquisitionBuffer(Tester& tester);

// A generator reseeded from the clock, for the readings without hardware.
std::mt19937 reseededFromClock(Host& host);
double uniformUnit(std::mt19937& generator);  // in [0, 1)

}  // namespace gt
