#pragma once

#include "core/tester.h"

namespace gt {

// The main window's fields of a running test: setpoints, readings and times, in the display
// units (metricUnits converts; the test files stay in English units).

// Speed, torque and wear limit of the set-up: spd(0) to spd(2).
void showSetpoints(Tester& tester);

// The brake torque just read, in lr(1).
void showTorqueReading(Tester& tester, double torqueInLb);

// The averages of the newest readings in lr(1) to lr(7), as far as the installation shows them.
void showReading(Tester& tester);

// "Test started at:" now and "Test will end at:" testEndTime.
void showTestTimes(Tester& tester);

// Empties what belongs to an ended test: the setpoints, every reading, the start and end times,
// the halt's reason and the readings' time.
void clearTestFields(Tester& tester);

}  // namespace gt
