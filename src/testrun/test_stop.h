#pragma once

#include "core/tester.h"

namespace gt {

// The Stop command. Once the operator confirms, the timers stop, both axes stop with their
// drives off, the end-of-test notes are asked, the test's files are archived and the main
// window is idle again. While the torque ramp or a backlash pass is in progress Stop is
// refused: those procedures end through the Abort button they offer.
void stopTest(Tester& tester);

}  // namespace gt
