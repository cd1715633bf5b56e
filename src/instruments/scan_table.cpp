/*
 * Builds the seven scan entries from the installation options, in scanEntry order, and says how
 * many leading entries a scan uses, so the optional thermocouples sit at the end.
 */
#include "instruments/scan_table.h"

namespace gt {

namespace {

constexpr std::uint32_t voltageInput = 0x700000;
constexpr std::uint32_t currentMonitorInput = 0x701000;
constexpr std::uint32_t thermocoupleInput = 0x700108;
constexpr std::uint32_t probeVoltageInput = 0x700008;

}  // namespace

std::array<ScanEntry, scanTableSize> scanTable(const InstallationOptions& installation) {
    // Motor entries use gain 9 with vs1sdOption and 24 otherwise.
    const std::int32_t motorGain = installation.vs1sdOption ? 9 : 24;
    const std::int32_t probeGain = installation.raytekProbe ? 24 : 0;
    const std::uint32_t probeFlags = installation.raytekKType ? thermocoupleInput : probeVoltageInput;
    return {{
        {1, motorGain, voltageInput},
        {1, motorGain, currentMonitorInput},
        {2, motorGain, voltageInput},
        {2, motorGain, currentMonitorInput},
        {3, probeGain, probeFlags},
        {4, 0, thermocoupleInput},
        {5, 0, thermocoupleInput},
    }};
}

int scanLengthFor(const TesterState& state) {
    // The alarm option takes all seven entries, including the second thermocouple entry even when
    // that thermocouple is not enabled.
    if (state.installation.alarmOption) return 7;
    if (state.defaults.secondThermocouple) return 6;
    return 5;
}

}  // namespace gt
