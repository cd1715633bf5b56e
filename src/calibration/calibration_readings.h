#pragma once

#include <string>

#include "core/form.h"
#include "core/tester_state.h"

namespace gt {

// The calibration windows' rolling ten readings of one motor, kept in their column of
// recentReadings with its fill index (-1 when empty).

// Adds a reading, dropping the oldest of ten; returns the average of those kept.
double addCalibrationReading(Readings& readings, int column, int& index, double volts);
// Empties the column: the next reading starts a new average.
void clearCalibrationReadings(Readings& readings, int column, int& index);

// Appends a reading to a window's list of readings, scrolled so that its last ten show.
void listReading(Control& list, const std::string& text);

// Volts as the calibration windows show them, to a tenth of a millivolt: what an operator reads
// of a torque monitor's signal.
std::string shownVolts(double volts);
// Volts as the fits take them: to the tenth of a microvolt the windows always kept averages to,
// whatever the windows show, so that the lines fitted and the files written stay as they were.
double keptVolts(double volts);

// The voltage at which motor m's torque monitor shows no torque, by the calibration in memory.
double zeroTorqueVolts(const Calibration& calibration, int motor);

}  // namespace gt
