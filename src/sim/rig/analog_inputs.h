#pragma once

#include <cstdint>

namespace gt::sim {

// How the rig is wired to the acquisition unit's channels.
namespace inputChannel {
constexpr std::int32_t leftAmplifier = 1;  // torque monitor, and current monitor on its second input
constexpr std::int32_t rightAmplifier = 2;
constexpr std::int32_t infraredProbe = 3;
constexpr std::int32_t secondThermocouple = 4;
constexpr std::int32_t spindleThermocouple = 5;
}  // namespace inputChannel

// Bits of a channel's flag word that the simulated unit acts on.
namespace inputFlags {
constexpr std::uint32_t thermocouple = 0x100;  // linearise as a K-type thermocouple, in °C
constexpr std::uint32_t secondInput = 0x1000;  // the channel's second input
}  // namespace inputFlags

// What the unit's inputs carry at a moment: one sample of a channel, read as its flag word
// asks (volts, or °C for a thermocouple).
class AnalogInputs {
public:
    virtual ~AnalogInputs() = default;
    virtual float sample(std::int32_t channel, std::uint32_t flags, double seconds) = 0;
};

}  // namespace gt::sim
