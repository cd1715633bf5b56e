#pragma once

#include <string>

#include "core/tester.h"

namespace gt {

// test1.inp: the motor torque just read (readMotorSignal, mode torque, with `baseline` volts) and
// what it was computed from: the averaged voltage, the baseline and the motor's calibration line,
// even when the amplifiers' own factor made the value.
void logMotorTorque(Tester& tester, const std::string& axis, double baseline, double torque);

}  // namespace gt
