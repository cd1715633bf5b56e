/*
 * Produces the analog readings the acquisition unit samples from the simulated rig. Each sample
 * locks the rig, moves it and the temperatures on to the sample's time, then maps the channel to a
 * monitor voltage, probe output or thermocouple reading with Gaussian noise. Monitor voltages come
 * from the rig's motor torques through the monitor lines, plus seal drag. Temperatures lag toward
 * rises worked out from mesh loss, seal drag power and spindle speed.
 */
#include "sim/rig/rig_signals.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace gt::sim {

namespace {

constexpr double newtonMetresPerInLb = 0.112985;
constexpr double thermocoupleVoltsPerCelsius = 41e-6;  // K type, near room temperature

double radiansPerSecond(double rpm) { return rpm * 2 * std::numbers::pi / 60; }

// First-order lag of `value` toward `target` over `seconds`.
void lag(double& value, double target, double seconds, double timeConstant) {
    // This is the exact step response, so a long step lands on the target without overshoot; a
    // step of one time constant closes about 63% of the gap.
    value += (target - value) * (1 - std::exp(-seconds / timeConstant));
}

}  // namespace

RigSignals::RigSignals(SimulatedRig& rig, RigSignalSettings settings)
    : rig_(rig), settings_(settings), noise_(settings.seed) {
    // The temperatures stay at ambient through the first sample, because follow only records that
    // sample's time.
    mesh_ = second_ = spindle_ = settings_.ambientCelsius;
}

void RigSignals::fitAmplifiers(AmplifierFamily family, double currentScale) {
    // The factory family keeps its settings as they are.
    if (family != AmplifierFamily::glentek) return;
    for (int m = 0; m < 2; ++m) {
        auto& line = settings_.torqueMonitor[m];
        // Seal drag is stored in monitor volts, so this rescales it to give the same torque on the
        // new line {ampsPerVolt, 0}. On the left, 81.0944/4.64 ≈ 17.48 turns 4e-5 V/rpm into about
        // 7.0e-4. The right's negative slope also flips its sign to positive.
        const double dragVoltsScale = line.slope / settings_.ampsPerVolt;
        settings_.sealDragVoltsPerRpm[m] *= dragVoltsScale;
        settings_.sealDragVoltsAtFirstTurn[m] *= dragVoltsScale;
        line = {settings_.ampsPerVolt, 0};
        // A current scale of zero or below keeps the existing torque constant.
        if (currentScale > 0) settings_.torqueConstant[m] = currentScale;
    }
}

float RigSignals::sample(std::int32_t channel, std::uint32_t flags, double seconds) {
    // The lock is held across both the advance and the reading, so another thread cannot move the
    // rig between them.
    std::lock_guard lock(rig_.mutex());
    follow(seconds);
    switch (channel) {
        case inputChannel::leftAmplifier: return amplifier(axisX, flags);
        case inputChannel::rightAmplifier: return amplifier(axisY, flags);
        case inputChannel::infraredProbe:
            if (settings_.probe == ProbeOutput::thermocouple) return thermocouple(mesh_, flags);
            return static_cast<float>(probeVolts() + noise(settings_.probeNoiseVolts));
        case inputChannel::secondThermocouple: return thermocouple(second_, flags);
        case inputChannel::spindleThermocouple: return thermocouple(spindle_, flags);
        // Unknown channels read noise alone.
        default: return static_cast<float>(noise(settings_.probeNoiseVolts));
    }
}

void RigSignals::follow(double seconds) {
    rig_.advanceTo(seconds);
    if (!following_) {
        following_ = true;
        thermalTime_ = seconds;
        return;
    }
    const double dt = seconds - thermalTime_;
    // A repeated or earlier time leaves the temperatures as they are.
    if (dt <= 0) return;
    thermalTime_ = seconds;

    // The heat is taken at the later time's state and applied over the whole interval.
    const double loss = lossWatts();
    const double meshRise = settings_.meshCelsiusPerWatt * loss;
    const double rpm = std::fabs(rig_.speedRpm(axisX));
    double sealWatts = 0;
    for (int m = 0; m < 2; ++m)
        sealWatts += std::fabs(sealDragTorque(m) * newtonMetresPerInLb * radiansPerSecond(rig_.speedRpm(m)));
    // An overheating spindle replaces the usual rise entirely rather than adding to it.
    const double spindleRise = spindleOverheating_ ? settings_.overheatedSpindleRise
                                                   : settings_.spindleCelsiusPer1000Rpm * rpm / 1000 +
                                                         settings_.spindleCelsiusPerWatt * (loss + sealWatts);

    const double ambient = settings_.ambientCelsius;
    lag(mesh_, ambient + meshRise, dt, settings_.meshTimeConstant);
    lag(second_, ambient + settings_.secondShareOfMesh * meshRise, dt, settings_.secondTimeConstant);
    lag(spindle_, ambient + spindleRise, dt, settings_.spindleTimeConstant);
    for (int m = 0; m < 2; ++m)
        if (rig_.speedRpm(m) != 0) lag(sealWarmth_[m], 1.0, dt, settings_.sealWarmUpTimeConstant);
}

// Power that goes in at the driving motor and does not come out at the brake: the mesh's loss.
double RigSignals::lossWatts() const {
    const double in = motorTorque(axisX) * radiansPerSecond(rig_.speedRpm(axisX));
    const double out = motorTorque(axisY) * radiansPerSecond(rig_.speedRpm(axisY));
    // The absolute value makes the loss a positive heat whatever the torque signs are.
    return std::fabs(in - out) * newtonMetresPerInLb;
}

double RigSignals::motorTorque(int motor) const { return rig_.motorTorque(motor); }

double RigSignals::sealDragVolts(int motor) const {
    const double rpm = rig_.speedRpm(motor);
    // There is no drag unless the motor gives torque and the spindle turns.
    if (!rig_.givesTorque(motor) || rpm == 0) return 0;
    const double warm =
        settings_.sealDragVoltsAtFirstTurn[motor] * (rpm > 0 ? 1 : -1) + settings_.sealDragVoltsPerRpm[motor] * rpm;
    // Fully cold seals at the default extra share of 0.5 drag 1.5 times as much. For example, a
    // left spindle at 1000 rpm reads 0.04 V warm and 0.06 V cold.
    return warm * (1 + settings_.coldSealExtraDrag * (1 - sealWarmth_[motor]));
}

double RigSignals::sealDragTorque(int motor) const {
    // Only the slope applies, because drag volts sit on top of the zero-torque voltage.
    return settings_.torqueMonitor[motor].slope * sealDragVolts(motor);
}

double RigSignals::motorCurrent(int motor) const {
    return (motorTorque(motor) + sealDragTorque(motor)) / settings_.torqueConstant[motor];
}

double RigSignals::torqueMonitorVolts(int motor) const {
    const auto& line = settings_.torqueMonitor[motor];
    // This inverts the monitor line; the left motor at zero torque reads 199.4922/81.0944 ≈ 2.46
    // V.
    return (motorTorque(motor) - line.intercept) / line.slope + sealDragVolts(motor);
}

double RigSignals::currentMonitorVolts(int motor) const { return motorCurrent(motor) / settings_.ampsPerVolt; }

double RigSignals::probeVolts() const {
    switch (settings_.probe) {
        case ProbeOutput::currentLoop: {
            // The loop's transmitter saturates a little beyond its span.
            const double milliamps = std::clamp(4 + 16 * (mesh_ + 40) / 140, 3.8, 20.5);
            return milliamps / 1000 * settings_.senseResistorOhms;
        }
        case ProbeOutput::voltage:
            return std::clamp(
                5 * (mesh_ - settings_.probeLowCelsius) / (settings_.probeHighCelsius - settings_.probeLowCelsius), 0.0,
                5.0);
        case ProbeOutput::thermocouple: return mesh_ * thermocoupleVoltsPerCelsius;
    }
    return 0;
}

double RigSignals::noise(double sigma) {
    // Without noise, no number is drawn, so the generator's sequence does not advance.
    if (sigma <= 0) return 0;
    return std::normal_distribution<double>(0.0, sigma)(noise_);
}

float RigSignals::amplifier(int motor, std::uint32_t flags) {
    // The second-input flag selects the current monitor instead of the torque monitor.
    if (flags & inputFlags::secondInput)
        return static_cast<float>(currentMonitorVolts(motor) + noise(settings_.currentNoiseVolts));
    return static_cast<float>(torqueMonitorVolts(motor) + noise(settings_.torqueNoiseVolts));
}

float RigSignals::thermocouple(double celsius, std::uint32_t flags) {
    const double reading = celsius + noise(settings_.thermocoupleNoiseCelsius);
    if (flags & inputFlags::thermocouple) return static_cast<float>(reading);
    // Without the flag, the reading is in volts at the K-type slope, so 22 °C gives about 0.9 mV.
    return static_cast<float>(reading * thermocoupleVoltsPerCelsius);
}

}  // namespace gt::sim
