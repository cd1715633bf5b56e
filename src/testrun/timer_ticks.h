#pragma once

#include <functional>

#include "core/tester.h"

namespace gt {

// Read_Timer's tick: the reading cycle of a running test.
void readTimerTick(Tester& tester);

// sealtorque_timer's tick: one more minute of the seal-torque pause.
void sealTorqueTimerTick(Tester& tester);

// Runs `step` with `inProgress` set for its duration, unless it is set already: a timer may fire
// again while its step waits inside its own wait, and the step in progress must finish first.
void runUnlessInProgress(bool& inProgress, const std::function<void()>& step);

}  // namespace gt
