#pragma once

#include "core/tester.h"

namespace gt {

// The parts of a full reading that turn measurements into the test's records.

// Cycles of the driving gear since the reference set when the torque went on (client1Option).
// Wraps of the 32-bit position counter are counted from the change between two readings; the
// seal-torque pause has no reference yet and counts 0.
void countCycles(Tester& tester);

// Puts the newest reading into the rolling window of ten: the instruments and the encoder
// difference |meanError| (with client2Option times the cosine of the right gear's pressure
// angle, in degrees).
void addToRecentReadings(TesterState& state, double meanError);

// The average of a column over the readings in the window.
double recentAverage(const Readings& readings, int column);

// Wear in inches from the average encoder difference: the arc on the left gear's pitch circle.
double wearFromEncoderDifference(const TesterState& state, double encoderDifference);

// The brake torque as a percentage of the drive torque; 0 while the drive gives no torque.
double efficiencyPercent(const TesterState& state);

// Appends the reading to m1.ful and, outside the seal-torque pause, to m1.run.
void writeReadingRecords(Tester& tester, double dateTime);

}  // namespace gt
