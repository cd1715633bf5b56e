#pragma once

#include <string>

#include "core/form.h"

namespace gt {

// The speed schedule of the calibration windows' speed runs: the boxes rpms(0) to rpms(4), four
// speeds at least, the fifth one optional.

// The highest speed the rig's motors are run at.
constexpr double highestScheduleRpm = 3000;

// Why the schedule cannot be run (the words of a plain message box), empty when it can.
std::string speedScheduleRefusal(const Form& form);
// The number of steps of the schedule: 4, or 5 when the fifth speed is set.
int scheduledSteps(const Form& form);
double scheduledRpm(const Form& form, int step);

// Where a speed run stands, for the operator watching a long run: step `step` (from 0) of
// `steps` at `rpm`, with the seconds left in this step and in the steps after it.
std::string speedRunStatus(int step, int steps, double rpm, double secondsLeftInStep, double secondsAfterStep);

// Locks or frees the boxes that describe a run, so the schedule stays as the run was started.
void lockSpeedSchedule(Form& form, const std::vector<std::string>& durationBoxes, bool locked);

}  // namespace gt
