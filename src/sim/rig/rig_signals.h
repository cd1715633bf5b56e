#pragma once

#include <array>
#include <random>

#include "sim/rig/analog_inputs.h"
#include "sim/rig/rig_model.h"

namespace gt::sim {

// How a torque monitor's voltage stands for its motor's torque: in-lb = slope x volts + intercept.
struct MonitorLine {
    double slope = 0;
    double intercept = 0;
};

// The amplifier families an installation may have. Both take the same torque command, with no
// torque at the factory calibration's zero-torque voltage (about 2.46 V). The factory family's
// torque monitors follow the calibration's lines, the right one falling as its torque rises;
// Glentek amplifiers show the torque itself: 0 V at no torque, rising with the torque on both
// motors at `ampsPerVolt` in-lb a volt, and their current is the torque over their current scale
// (the number in glentek.yes).
enum class AmplifierFamily { factory, glentek };

// The three forms of infrared probe an installation may have.
enum class ProbeOutput {
    currentLoop,   // 4 to 20 mA over -40 to 100 °C, across a sense resistor
    voltage,       // 0 to 5 V over a range of its own
    thermocouple,  // K-type output
};

// The rig's analog side: amplifier monitors, probe, thermocouples, heating, noise.
struct RigSignalSettings {
    std::array<MonitorLine, 2> torqueMonitor{{{81.0944, -199.4922}, {-83.47692, 206.647}}};
    // The shaft seals' drag as it shows on a running motor's torque monitor once the seals are
    // warm: volts at the first turn, and volts more per RPM. Cold seals (coolSeals) drag more, by
    // up to the extra share, which fades as they run: about two hours to be warm. The rig's seals
    // start warm and stay so while they stand.
    std::array<double, 2> sealDragVoltsPerRpm{4.0e-5, -4.0e-5};
    std::array<double, 2> sealDragVoltsAtFirstTurn{0, 0};
    double coldSealExtraDrag = 0.5;
    double sealWarmUpTimeConstant = 1800;              // s
    double ampsPerVolt = 4.64;                         // current monitors
    std::array<double, 2> torqueConstant{18.5, 18.5};  // in-lb per A

    ProbeOutput probe = ProbeOutput::currentLoop;
    double senseResistorOhms = 247;
    double probeLowCelsius = 0;     // voltage probe: at 0 V
    double probeHighCelsius = 500;  // voltage probe: at 5 V

    double ambientCelsius = 22;
    double meshCelsiusPerWatt = 0.8;       // steady rise of the mesh per watt lost in it
    double secondShareOfMesh = 0.45;       // the second thermocouple sees this share of the mesh's rise
    double spindleCelsiusPer1000Rpm = 12;  // bearings
    double spindleCelsiusPerWatt = 0.15;   // mesh and seal losses reaching the spindle
    double meshTimeConstant = 300;         // s
    double secondTimeConstant = 900;
    double spindleTimeConstant = 1200;
    double overheatedSpindleRise = 200 / 1.8;  // °C above ambient: 200 °F, a bearing running dry

    double torqueNoiseVolts = 0.01;
    double currentNoiseVolts = 0.004;
    double probeNoiseVolts = 0.003;
    double thermocoupleNoiseCelsius = 0.15;
    unsigned seed = 11;
};

// The signals that reach the acquisition unit from the simulated rig. Each sample moves the rig
// and the temperatures on to the sample's time; temperatures follow the heat of the mesh, seals
// and bearings with a first-order lag, starting from ambient at the first sample; the lag is
// taken whole from one sample to the next, at the heat of the later one, so samples a minute
// apart over a week-long test cost no more than samples a second apart. The monitors
// follow the torque each motor really applies (SimulatedRig::motorTorque) through the monitor
// lines, with the seal drag of a running spindle on top.
//
// The quantities below (noise-free, at the rig's present state) are what a reading should
// find; read them holding rig.mutex() when another thread drives the rig.
class RigSignals : public AnalogInputs {
public:
    explicit RigSignals(SimulatedRig& rig, RigSignalSettings settings = {});

    RigSignalSettings& settings() { return settings_; }
    // Fits the amplifiers of a family (Glentek: with its current scale, in-lb per A; none at 0):
    // the seals drag with the same torque whichever family shows it.
    void fitAmplifiers(AmplifierFamily family, double currentScale);

    // A fault on demand: from now on the spindle heads for its overheated rise, with its lag.
    void overheatSpindle() { spindleOverheating_ = true; }
    // The bearing mended: the spindle cools back toward its usual temperature with its lag.
    void coolSpindle() { spindleOverheating_ = false; }
    // Seals that have stood overnight, or that have just run for hours.
    void coolSeals() { sealWarmth_ = {0, 0}; }
    void warmSeals() { sealWarmth_ = {1, 1}; }

    float sample(std::int32_t channel, std::uint32_t flags, double seconds) override;

    double motorTorque(int motor) const;                               // in-lb
    double sealDragVolts(int motor) const;                             // on the torque monitor of a running motor
    double sealDragTorque(int motor) const;                            // in-lb, on a running motor
    double sealWarmth(int motor) const { return sealWarmth_[motor]; }  // 0 cold, 1 warm
    double motorCurrent(int motor) const;                              // A
    double torqueMonitorVolts(int motor) const;
    double currentMonitorVolts(int motor) const;
    double probeVolts() const;
    double meshCelsius() const { return mesh_; }
    double secondCelsius() const { return second_; }
    double spindleCelsius() const { return spindle_; }

private:
    void follow(double seconds);
    double lossWatts() const;
    double noise(double sigma);
    float amplifier(int motor, std::uint32_t flags);
    float thermocouple(double celsius, std::uint32_t flags);

    SimulatedRig& rig_;
    RigSignalSettings settings_;
    std::mt19937 noise_;
    bool following_ = false;  // temperatures followed since the first sample
    bool spindleOverheating_ = false;
    double thermalTime_ = 0;
    double mesh_ = 0;
    double second_ = 0;
    double spindle_ = 0;
    std::array<double, 2> sealWarmth_{1, 1};
};

}  // namespace gt::sim
