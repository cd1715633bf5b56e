#pragma once

#include "core/tester.h"

namespace gt {

// At Start, with calib_age.yes: a torque or seal calibration older than the installation's limit,
// or one whose date is not known, warns the operator, who may go on. True to go on.
bool acceptCalibrationAge(Tester& tester);

}  // namespace gt
