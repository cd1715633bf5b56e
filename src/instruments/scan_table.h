#pragma once

#include <array>
#include <cstdint>

#include "core/tester_state.h"

namespace gt {

// One entry of the scan: what is passed to the driver for it, unchanged.
struct ScanEntry {
    std::int32_t channel = 0;
    std::int32_t gain = 0;
    std::uint32_t flags = 0;
};

constexpr int scanTableSize = 7;

// Entry numbers of the scan, which are also the indexes of instrumentReading.
namespace scanEntry {
constexpr int leftTorque = 0;
constexpr int leftCurrent = 1;
constexpr int rightTorque = 2;
constexpr int rightCurrent = 3;
constexpr int infrared = 4;
constexpr int secondThermocouple = 5;
constexpr int spindleThermocouple = 6;
}  // namespace scanEntry

// All seven entries, with the gains and flag words the installation calls for.
std::array<ScanEntry, scanTableSize> scanTable(const InstallationOptions& installation);

// How many entries the scan holds: 5, 6 with the second thermocouple, 7 with the alarm option.
int scanLengthFor(const TesterState& state);

}  // namespace gt
