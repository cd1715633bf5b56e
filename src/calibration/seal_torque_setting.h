#pragma once

#include "core/tester.h"

namespace gt {

// Puts the stored seal drag lines in force while seals are fitted, and zero lines otherwise;
// the Seal Torque calibration can be chosen exactly while seals are fitted.
void applySealTorqueSetting(Tester& tester);

}  // namespace gt
