#pragma once

#include "support/simulated_rig.h"
#include "support/tester_fixture.h"

namespace gt::testing {

// Puts the fixture's program in a test's running phase on its simulated rig: the left gear
// (32 teeth, Dp 8) drives at 1000 RPM, the right one brakes, a record a minute, a wear limit of
// 0.125 in.; Read_Timer runs the cycle from here.
void startRunningTest(TesterFixture& fixture, SimulatedRig& rig);

}  // namespace gt::testing
