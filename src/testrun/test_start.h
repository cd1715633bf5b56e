#pragma once

#include <optional>
#include <string>

#include "core/test_duration.h"
#include "core/tester.h"

namespace gt {

// Start: takes the operator through the test set-up and the last confirmation, turns the drive
// gear back to a known position and sets it running with the seal-drag torque alone. The
// seal-torque timer then counts the pause until the test torque is applied (applyTestTorque).
void startTest(Tester& tester);

// Before anything moves: where a command that takes the torque off would brake by the
// calibration in use (it has no zero-torque voltage within the amplifiers' range), the operator
// is told with how much and may still start; false when the operator cancels.
bool acceptZeroTorqueCommands(Tester& tester);

// The test ends the set-up's duration from now.
void scheduleTestEnd(Tester& tester);

// Why the set-up and the installation cannot carry a test (a number the test divides by is 0);
// none when they can.
std::optional<std::string> testValuesProblem(const TesterState& state);

}  // namespace gt
