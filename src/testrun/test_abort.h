#pragma once

#include "core/tester.h"

namespace gt {

// The Abort button: asks the operator to confirm; Yes sets abortRequested, which the torque ramp
// or backlash pass in progress sees at its next check.
void confirmAbort(Tester& tester);

// Ends a test that the operator aborted or whose torque could not be applied: timers stopped,
// the controller reset and the drives off, the files archived under the test's name without
// notes, the display emptied and the menus idle.
void abortTest(Tester& tester);

}  // namespace gt
