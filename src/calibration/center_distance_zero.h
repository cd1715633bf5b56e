#pragma once

#include "core/tester.h"

namespace gt {

// Calibrate > Reset Zero Center Distance: the center-distance window in zeroing mode, showing
// the absolute position; Set Zero takes the position there as the new zero and writes it to
// calib-m5.inp. Cancel, an encoder without a position or a failing board keep the old zero. The
// menus are idle again afterwards whatever happened.
void resetZeroCenterDistance(Tester& tester);

}  // namespace gt
