#pragma once

#include <string>

#include "core/tester.h"

namespace gt {

// The ramp gives up after this many steps of the brake motor's offset: a ramp from 2.41 V to the
// amplifier's limit takes about 125 steps of 0.1 V, the three crossings that end a normal ramp
// about 30 more.
constexpr int rampStepLimit = 200;

// The end of the seal-torque pause: raises the brake motor's torque (`axis`, upper-cased in the
// caller's variable) step by step until the measured torque matches the set-up's, then starts
// the test proper. An operator's abort ends the test through abortTest; so does a ramp that
// reaches rampStepLimit or the amplifier's offset range, after the motors are off, with the
// operator told why.
void applyTestTorque(Tester& tester, std::string& axis);

}  // namespace gt
