#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sim/rig/rig_model.h"

namespace gt::sim {
namespace {

// The right motor's amplifier line (no torque at 206.647 / 83.47692 V, -83.47692 in-lb a volt).
double brakeVolts(double inLb) { return 206.647 / 83.47692 - inLb / 83.47692; }

// Two counters' difference across their 32-bit wrap.
double difference(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

struct WearCase {
    double brakeInLb;
    double rpm;  // of the driving spindle; negative runs it backwards
    double hours;
    double stepSeconds;  // how the rig is advanced: in one step or tick by tick
    double wearCounts;
};

// Archard's rule at the rig's rate: 40 counts in 200 hours at 100 in-lb and 1000 RPM, in
// proportion to the torque and the revolutions, whatever the steps the rig is advanced by. The
// carried gear falls behind against its motion, on its motor encoder and its auxiliary one.
TEST(RigWear, GrowsWithTheBrakeTorqueAndTheRevolutionsAndLagsTheCarriedGear) {
    for (const auto& c : std::vector<WearCase>{{100, 1000, 200, 200 * 3600.0, 40},
                                               {100, 1000, 200, 5, 40},
                                               {50, 1000, 200, 3600, 20},
                                               {100, 500, 200, 60, 20},
                                               {100, -1000, 100, 5, 20},
                                               {0, 1000, 200, 3600, 0}}) {
        SCOPED_TRACE(testing::Message() << c.brakeInLb << " in-lb, " << c.rpm << " RPM, steps of " << c.stepSeconds);
        SimulatedRig rig;
        rig.setGearTeeth(32, 32);
        rig.setTransmissionError(0, 0, 0);
        rig.advanceTo(0);
        rig.servoHere(axisX);
        rig.axis(axisX).speed = c.rpm * 4096 / 60;
        rig.begin(axisX);
        rig.servoHere(axisY);
        rig.axis(axisY).kp = 0;
        rig.axis(axisY).offsetVolts = brakeVolts(c.brakeInLb);
        ASSERT_NEAR(rig.motorTorque(axisY), c.brakeInLb, 1e-9);

        for (double t = c.stepSeconds; t <= c.hours * 3600 + 1e-6; t += c.stepSeconds) rig.advanceTo(t);
        EXPECT_NEAR(rig.wearCounts(), c.wearCounts, 0.01);
        const double lag = c.rpm > 0 ? -c.wearCounts : c.wearCounts;
        EXPECT_NEAR(difference(rig.positionCounter(axisY), rig.positionCounter(axisX)), lag, 1);
        EXPECT_NEAR(difference(rig.auxCounter(axisY), rig.auxCounter(axisX)) * 4096 / 324000, lag, 0.1);
    }
}

}  // namespace
}  // namespace gt::sim
