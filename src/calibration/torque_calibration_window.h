#pragma once

#include <string>

#include "core/tester.h"

namespace gt {

// Calibrate > Left Motor Torque (`axis` "X") and Right Motor Torque ("Y"): the torque
// calibration window `torq_cal` by the modal pattern, with the menus busy meanwhile. While the
// window is open its motor holds the spindle, so that the operator's known torques can be hung on
// it; the drives are switched off when it closes.
void calibrateMotorTorque(Tester& tester, const std::string& axis);

}  // namespace gt
