#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/form.h"
#include "core/tester.h"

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

// What both calibration windows show as a run starts or ends: the status line while it goes and
// the schedule locked; at its end the run's step and the speed-step state go back to the start.
void showSpeedRunGoing(Tester& tester, Form& form, const std::vector<std::string>& durationBoxes, bool going,
                       int& step);

// The status line of a run `secondsIntoStep` into step `step`, each step as long as `stepSeconds`
// gives for it.
void showSpeedRunStatus(Form& form, int step, double secondsIntoStep, const std::function<double(int)>& stepSeconds);

}  // namespace gt
