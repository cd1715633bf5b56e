#pragma once

#include "core/tester.h"

namespace gt {

// Calibrate > Seal Torque: the seal torque window `seal_cal` by the modal pattern, with the
// menus busy meanwhile. Closing the window while its run goes stops both motors first.
void determineSealTorque(Tester& tester);

}  // namespace gt
