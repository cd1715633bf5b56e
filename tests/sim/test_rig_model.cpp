/*
 * Checks the motion profiles of AxisMotion and the geared pair of SimulatedRig. AxisMotion tests
 * start a move or jog, call advance with a step in seconds, which returns the counts moved in that
 * step, and read velocity and inMotion. SimulatedRig tests follow one order: advanceTo a start
 * time, servoHere the driving axis, set its speed or target, begin, then advanceTo a later
 * absolute time and read counters, speeds or torque. The follower's counters are compared with the
 * driver's to show the teeth ratio, transmission error, runout and an index search.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sim/rig/axis_motion.h"
#include "sim/rig/rig_model.h"

namespace gt::sim {
namespace {

// Trapezoid worked: reaching 500 counts/s at 25000 counts/s² takes 0.02 s, so 4096 counts take
// 4096/500 + 0.02 = 8.212 s; the 100 s step covers the whole move in one advance, and only the
// 0.0005 s step is timed, to within two steps.
TEST(AxisMotion, APositionMoveEndsExactlyOnItsTargetAfterItsTrapezoid) {
    for (double step : {0.0005, 0.01, 100.0}) {
        AxisMotion motion;
        motion.move(-4096, 500, 25000, 25000);
        double moved = 0, t = 0;
        // The 100 s bound ends the loop if a move never finishes.
        while (motion.inMotion() && t < 100) {
            moved += motion.advance(step);
            t += step;
        }
        EXPECT_NEAR(moved, -4096, 1e-6) << step;
        if (step < 0.01) {
            EXPECT_NEAR(t, 4096.0 / 500 + 500.0 / 25000, 2 * step);
        }
    }
}

TEST(AxisMotion, AShortMoveNeverReachesItsSlewSpeed) {
    AxisMotion motion;
    // 100 counts at 10000 counts/s² up and down peak at sqrt(10000 × 100) = 1000 counts/s, far
    // under the 100000 slew; sampling every 1 ms allows 15 off.
    motion.move(100, 100000, 10000, 10000);
    double moved = 0, peak = 0;
    while (motion.inMotion()) {
        moved += motion.advance(0.001);
        peak = std::max(peak, motion.velocity());
    }
    EXPECT_NEAR(moved, 100, 1e-6);
    EXPECT_NEAR(peak, 1000, 15);  // v^2 = a * distance
}

TEST(AxisMotion, AJogRampsToItsSpeedAndReversesThroughRest) {
    AxisMotion motion;
    // The ramp takes 1000 / 2000 = 0.5 s and covers 250 counts; the reversal brakes at 4000 for
    // 0.25 s, then speeds up at 2000 for 0.5 s; the stop at 4000 needs 0.25 s of the 1 s given.
    motion.jog(1000, 2000, 4000);
    EXPECT_NEAR(motion.advance(0.5), 250, 1e-9);  // ramp of 0.5 s
    EXPECT_DOUBLE_EQ(motion.velocity(), 1000);
    EXPECT_NEAR(motion.advance(1), 1000, 1e-9);
    motion.jog(-1000, 2000, 4000);
    motion.advance(0.25);  // 0.25 s down to rest at 4000
    EXPECT_NEAR(motion.velocity(), 0, 1e-9);
    motion.advance(0.5);  // then 0.5 s up at 2000
    EXPECT_NEAR(motion.velocity(), -1000, 1e-9);
    motion.stop(4000);
    motion.advance(1);
    EXPECT_FALSE(motion.inMotion());
}

TEST(SimulatedRig, TheFreeSpindleFollowsTheServoedOneByTheTeethRatio) {
    SimulatedRig rig;
    // With 20 teeth driving 40 and no transmission error, the follower turns at half the counts:
    // 4096 counts/s is 60 RPM on X and 30 RPM on Y.
    rig.setGearTeeth(20, 40);
    rig.setTransmissionError(0, 0);
    rig.advanceTo(0);
    rig.servoHere(axisX);
    rig.axis(axisX).speed = 4096;
    rig.begin(axisX);
    rig.advanceTo(10);
    const double x = rig.positionCounter(axisX), y = rig.positionCounter(axisY);
    EXPECT_NEAR(y, x / 2, 1);
    EXPECT_DOUBLE_EQ(rig.speedRpm(axisX), 60);
    EXPECT_DOUBLE_EQ(rig.speedRpm(axisY), 30);

    // The right motor servoed instead carries the left one.
    rig.motorOff(axisX);
    // Servoing Y at -1000 counts/s turns X, with half the teeth, at -2000.
    rig.servoHere(axisY);
    rig.axis(axisY).speed = -1000;
    rig.begin(axisY);
    rig.advanceTo(20);
    EXPECT_NEAR(rig.velocityCounts(axisX), -2000, 1e-9);
}

TEST(SimulatedRig, TheFollowerShowsASmallTransmissionError) {
    SimulatedRig rig;
    rig.advanceTo(0);
    rig.servoHere(axisX);
    rig.axis(axisX).speed = 4096;
    rig.begin(axisX);
    double largest = 0;
    // 200 samples 0.0137 s apart, counter against counter, must show some error but less than 10
    // counts.
    for (int i = 1; i <= 200; ++i) {
        rig.advanceTo(i * 0.0137);
        const double error = double(rig.positionCounter(axisY)) - rig.positionCounter(axisX);
        largest = std::max(largest, std::abs(error));
    }
    EXPECT_GT(largest, 1);
    EXPECT_LT(largest, 10);
}

// Runout alone: the carried gear's error is one sine over each of its revolutions.
TEST(SimulatedRig, TheCarriedGearsRunoutComesOncePerRevolution) {
    SimulatedRig rig;
    // Runout amplitude 40 alone; 64 samples span one second, one revolution at 4096 counts/s, so
    // samples 32 apart sit half a sine apart and sum to about zero.
    rig.setTransmissionError(0, 0, 40);
    rig.advanceTo(0);
    rig.servoHere(axisX);
    rig.axis(axisX).speed = 4096;
    rig.begin(axisX);
    std::vector<double> errors;
    for (int i = 0; i < 64; ++i) {
        rig.advanceTo(1 + i / 64.0);
        errors.push_back(double(rig.positionCounter(axisY)) - rig.positionCounter(axisX));
    }
    EXPECT_NEAR(*std::max_element(errors.begin(), errors.end()), 40, 1.5);
    EXPECT_NEAR(*std::min_element(errors.begin(), errors.end()), -40, 1.5);
    for (int i = 0; i < 32; ++i) EXPECT_NEAR(errors[i] + errors[i + 32], 0, 2) << i;
}

TEST(SimulatedRig, AnIndexSearchStopsAtTheIndexAndZeroesTheCounter) {
    SimulatedRig rig;
    rig.advanceTo(0);
    rig.servoHere(axisX);
    // The defined position 777, the target 1000 and the speed -500 do not decide where the armed
    // search ends: at rest with position and counter both 0.
    rig.definePosition(axisX, 777);
    rig.axis(axisX).position = 1000;
    rig.axis(axisX).speed = -500;
    rig.axis(axisX).homingSpeed = 300;
    rig.armIndexSearch(axisX);
    ASSERT_TRUE(rig.begin(axisX));
    rig.advanceTo(10);
    EXPECT_FALSE(rig.inMotion(axisX));
    EXPECT_DOUBLE_EQ(rig.axis(axisX).position, 0);
    EXPECT_EQ(rig.positionCounter(axisX), 0);
}

TEST(SimulatedRig, TorqueFollowsTheOffsetVoltageOfAPoweredMotor) {
    SimulatedRig rig;
    // Torque is the first amplifier value times the offset above the second: 1 V over 2.4755 V
    // gives -83.47692 in-lb, and zero while the motor is off.
    rig.amplifier(axisY) = {-83.47692, 2.4755};
    rig.axis(axisY).offsetVolts = 2.4755 + 1;
    EXPECT_EQ(rig.offsetTorque(axisY), 0);  // motor off
    rig.servoHere(axisY);
    EXPECT_NEAR(rig.offsetTorque(axisY), -83.47692, 1e-9);
}

}  // namespace
}  // namespace gt::sim
