#pragma once

#include <string>

#include "core/tester.h"

namespace gt {

// Speeds and positions read from the controller. Without hardware or controller nothing is
// sent and the stand-in values are given: 500 RPM, positions 50 (X) and 75 (Y). A reply without
// a number raises ControllerError (askNumber).

void readSpeedRpm(Tester& tester, std::string& axis, double& speed);
// The velocity reply of the axis times 20; the axis text is used as given. Only the absence of
// a controller skips it, and then `value` is left as it was.
void readScaledVelocity(Tester& tester, const std::string& axis, double& value);
void readPositions(Tester& tester, double& x, double& y);
// The auxiliary encoders.
void readDualEncoders(Tester& tester, double& x, double& y);

inline void readSpeedRpm(Tester& tester, std::string&& axis, double& speed) { readSpeedRpm(tester, axis, speed); }

}  // namespace gt
