#pragma once

#include "core/tester.h"

namespace gt {

inline constexpr const char* calibrationFileName = "calib-m5.inp";

// Reads calib-m5.inp of the installation into the calibration fields, or, when it is missing,
// sets the factory values and writes them; then puts the seal setting in force. A file that
// cannot be read, or holds fewer than its twelve values, leaves the factory values where values
// are missing and tells the operator once; it is not rewritten, so the operator can still look
// at what it held.
void loadCalibration(Tester& tester);

// Replaces calib-m5.inp with the twelve calibration fields; throws FileWriteError when it
// cannot be written (the earlier file is then left whole).
void saveCalibration(Tester& tester);

// The factory calibration: what a new installation starts with.
void setFactoryCalibration(TesterState& state);

}  // namespace gt
