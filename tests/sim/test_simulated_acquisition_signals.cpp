#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "sim/rig/analog_inputs.h"
#include "sim/rig/rig_signals.h"

namespace gt::sim {
namespace {

constexpr double rpm1000 = 1000 * 4096 / 60.0;  // counts/s

// The rig's pair at 1000 RPM, the left motor holding the speed and the right one braking with
// its offset voltage; samples are taken at times after the start.
struct LoadedRig : ::testing::Test {
    SimulatedRig rig;
    RigSignals signals{rig};

    void SetUp() override {
        rig.advanceTo(0);
        rig.servoHere(axisX);
        rig.axis(axisX).speed = rpm1000;
        rig.begin(axisX);
        rig.servoHere(axisY);
        rig.axis(axisY).kp = 0;
        rig.axis(axisY).kd = 0;
        rig.axis(axisY).offsetVolts = 1.2776;
        signals.settings().torqueNoiseVolts = 0;
        signals.settings().currentNoiseVolts = 0;
        signals.settings().probeNoiseVolts = 0;
        signals.settings().thermocoupleNoiseCelsius = 0;
    }
    float at(double seconds, std::int32_t channel, std::uint32_t flags) {
        return signals.sample(channel, flags, seconds);
    }
};

TEST_F(LoadedRig, MonitorsFollowTheMotorTorquesThroughTheirLinesWithTheSealDrag) {
    const float leftVolts = at(1, inputChannel::leftAmplifier, 0x700000);
    const float rightVolts = at(1, inputChannel::rightAmplifier, 0x700000);
    ASSERT_NEAR(rig.speedRpm(axisX), 1000, 1e-6);

    const auto& s = signals.settings();
    const double brake = 206.647 - 83.47692 * 1.2776;  // the amplifier's line at the offset
    EXPECT_NEAR(rig.motorTorque(axisY), brake, 1e-9);
    EXPECT_NEAR(rig.motorTorque(axisX), brake / rig.meshEfficiency(), 1e-9);
    // What the program's calibration and seal lines turn them back into.
    EXPECT_NEAR(-199.4922 + 81.0944 * (leftVolts - signals.sealDragVolts(axisX)), rig.motorTorque(axisX), 1e-3);
    EXPECT_NEAR(206.647 - 83.47692 * (rightVolts - signals.sealDragVolts(axisY)), brake, 1e-3);
    EXPECT_NEAR(at(1, inputChannel::rightAmplifier, 0x701000) * s.ampsPerVolt, signals.motorCurrent(axisY), 1e-5);
    EXPECT_NEAR(signals.motorCurrent(axisY), (brake + signals.sealDragTorque(axisY)) / s.torqueConstant[1], 1e-9);
}

// Cold seals drag half as much again; after two hours of running the extra has all but gone, and
// the seals stay warm as they stand.
TEST_F(LoadedRig, TheSealDragFadesAsTheSealsWarmUp) {
    const auto& s = signals.settings();
    const double warm = s.sealDragVoltsAtFirstTurn[0] + 1000 * s.sealDragVoltsPerRpm[0];
    signals.coolSeals();
    at(1, inputChannel::leftAmplifier, 0x700000);
    EXPECT_NEAR(signals.sealDragVolts(axisX), warm * (1 + s.coldSealExtraDrag), 1e-9);
    at(1 + s.sealWarmUpTimeConstant, inputChannel::leftAmplifier, 0x700000);
    EXPECT_NEAR(signals.sealDragVolts(axisX), warm * (1 + s.coldSealExtraDrag * std::exp(-1.0)), 1e-9);
    at(1 + 7200, inputChannel::leftAmplifier, 0x700000);
    EXPECT_NEAR(signals.sealDragVolts(axisX), warm, 0.02 * warm);
    const double warmth = signals.sealWarmth(axisX);
    rig.motorOff(axisX);
    at(2 + 7200 + 3600, inputChannel::leftAmplifier, 0x700000);
    EXPECT_EQ(signals.sealWarmth(axisX), warmth);
}

TEST_F(LoadedRig, AMotorSwitchedOffShowsNoTorqueAndNoCurrent) {
    rig.motorOff(axisY);
    EXPECT_NEAR(at(1, inputChannel::rightAmplifier, 0x700000), 206.647 / 83.47692, 1e-5);
    EXPECT_NEAR(at(1, inputChannel::rightAmplifier, 0x701000), 0, 1e-6);
}

// First-order lag: one time constant after a step the mesh has come 63 % of the way.
TEST_F(LoadedRig, TheMeshWarmsWithAFirstOrderLag) {
    const auto& s = signals.settings();
    at(1, inputChannel::infraredProbe, 0x700008);
    EXPECT_NEAR(signals.meshCelsius(), s.ambientCelsius, 1e-9);

    const double loss =
        (rig.motorTorque(axisX) - rig.motorTorque(axisY)) * 0.112985 * (1000 * 2 * std::numbers::pi / 60);
    const double rise = s.meshCelsiusPerWatt * loss;
    ASSERT_GT(rise, 5);
    at(1 + s.meshTimeConstant, inputChannel::infraredProbe, 0x700008);
    EXPECT_NEAR(signals.meshCelsius() - s.ambientCelsius, rise * (1 - std::exp(-1.0)), 1e-6);
    at(1 + 20 * s.meshTimeConstant, inputChannel::infraredProbe, 0x700008);
    EXPECT_NEAR(signals.meshCelsius() - s.ambientCelsius, rise, 1e-3);
    EXPECT_NEAR(signals.secondCelsius() - s.ambientCelsius, s.secondShareOfMesh * rise, 0.05);
    EXPECT_GT(signals.spindleCelsius(), s.ambientCelsius + s.spindleCelsiusPer1000Rpm);
}

struct HeatCase {
    double brakeVolts;  // 0.6 V about 157 in-lb, 1.2776 V about 100 in-lb
    double rpm;
};

// A reading a minute for a thousand hours: more load or more speed settles every temperature
// higher, the settled values do not drift, and an hour of samples a minute apart ends where one
// sample after the hour does.
TEST(RigTemperatures, RiseWithLoadAndSpeedAndSettleOverAThousandHours) {
    std::array<double, 3> previous{};
    for (const auto& c : {HeatCase{1.2776, 1000}, HeatCase{0.6, 1000}, HeatCase{0.6, 2000}}) {
        SCOPED_TRACE(testing::Message() << c.brakeVolts << " V, " << c.rpm << " RPM");
        auto start = [&](SimulatedRig& rig) {
            rig.advanceTo(0);
            rig.servoHere(axisX);
            rig.axis(axisX).speed = c.rpm * 4096 / 60;
            rig.begin(axisX);
            rig.servoHere(axisY);
            rig.axis(axisY).kp = 0;
            rig.axis(axisY).offsetVolts = c.brakeVolts;
        };
        SimulatedRig rig, onceRig;
        RigSignals signals{rig}, once{onceRig};
        start(rig);
        start(onceRig);
        auto temperatures = [](const RigSignals& s) {
            return std::array<double, 3>{s.meshCelsius(), s.secondCelsius(), s.spindleCelsius()};
        };
        std::array<double, 3> atOneHour{}, atTenHours{};
        for (int minute = 1; minute <= 60000; ++minute) {
            signals.sample(inputChannel::infraredProbe, 0x700008, 60.0 * minute);
            if (minute == 60) atOneHour = temperatures(signals);
            if (minute == 600) atTenHours = temperatures(signals);
        }
        once.sample(inputChannel::infraredProbe, 0x700008, 60);
        once.sample(inputChannel::infraredProbe, 0x700008, 3600);
        const auto settled = temperatures(signals);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(temperatures(once)[k], atOneHour[k], 1e-9) << k;
            EXPECT_NEAR(settled[k], atTenHours[k], 1e-6) << k;
            EXPECT_GT(settled[k], previous[k] + 1) << k;
        }
        previous = settled;
    }
}

struct ProbeCase {
    ProbeOutput probe;
    std::uint32_t flags;
    double expected;  // at the ambient 22 °C
};

TEST_F(LoadedRig, TheProbeGivesItsFormOfTheMeshTemperature) {
    for (const auto& c : {ProbeCase{ProbeOutput::currentLoop, 0x700008, (4 + 16 * 62.0 / 140) * 0.247},
                          ProbeCase{ProbeOutput::voltage, 0x700008, 5 * 22.0 / 500},
                          ProbeCase{ProbeOutput::thermocouple, 0x700108, 22.0}}) {
        signals.settings().probe = c.probe;
        EXPECT_NEAR(at(1, inputChannel::infraredProbe, c.flags), c.expected, 1e-5);
    }
    EXPECT_NEAR(at(1, inputChannel::secondThermocouple, 0x700108), 22.0, 1e-5);
    EXPECT_NEAR(at(1, inputChannel::spindleThermocouple, 0x700108), 22.0, 1e-5);
}

TEST(RigSignalNoise, IsThereAndSmall) {
    SimulatedRig rig;
    RigSignals signals(rig);
    double sum = 0, squares = 0;
    const int n = 400;
    for (int i = 0; i < n; ++i) {
        const double v = signals.sample(inputChannel::leftAmplifier, 0x700000, i * 0.05) - 199.4922 / 81.0944;
        sum += v;
        squares += v * v;
    }
    const double sigma = std::sqrt(squares / n - (sum / n) * (sum / n));
    EXPECT_NEAR(sigma, signals.settings().torqueNoiseVolts, 0.3 * signals.settings().torqueNoiseVolts);
}

}  // namespace
}  // namespace gt::sim
