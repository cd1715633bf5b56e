/*
 * Reads and shows the five-box speed schedule shared by the calibration windows. It refuses a
 * schedule whose first four speeds are not all set or that goes above highestScheduleRpm. It locks
 * the schedule boxes while a run goes and builds the status line of the remaining time.
 */
#include "calibration/speed_schedule.h"

#include <algorithm>
#include <cmath>

#include "core/format_mask.h"
#include "core/numeric_text.h"

namespace gt {

namespace {

constexpr int speedBoxes = 5;

std::string minutesAndSeconds(double seconds) {
    // Rounds to whole seconds, and negatives become 0; for example, 3725.4 gives 1:02:05, 65 gives
    // 01:05 and -3 gives 00:00.
    const long whole = std::lround(std::max(seconds, 0.0));
    const long hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
    const std::string mmss =
        formatNumber(static_cast<double>(minutes), "00") + ":" + formatNumber(static_cast<double>(rest), "00");
    return hours > 0 ? std::to_string(hours) + ":" + mmss : mmss;
}

}  // namespace

double scheduledRpm(const Form& form, int step) { return numericValue(form("rpms", step).text); }

// The fifth box counts only when it holds a positive speed.
int scheduledSteps(const Form& form) { return scheduledRpm(form, speedBoxes - 1) > 0 ? speedBoxes : speedBoxes - 1; }

std::string speedScheduleRefusal(const Form& form) {
    for (int j = 0; j < speedBoxes - 1; ++j)
        if (scheduledRpm(form, j) <= 0) return "Must be at least 4 speeds selected!";
    // Only scheduled steps are checked against the top speed, so an unused fifth box cannot block
    // a run.
    for (int j = 0; j < scheduledSteps(form); ++j)
        if (scheduledRpm(form, j) > highestScheduleRpm)
            return "Speeds above " + shortestNumber(highestScheduleRpm) + " RPM are beyond the motors!";
    return {};
}

std::string speedRunStatus(int step, int steps, double rpm, double secondsLeftInStep, double secondsAfterStep) {
    return "Step " + std::to_string(step + 1) + " of " + std::to_string(steps) + " at " + shortestNumber(rpm) +
           " RPM: " + minutesAndSeconds(secondsLeftInStep) + " left in this step, " +
           minutesAndSeconds(secondsLeftInStep + secondsAfterStep) + " in all";
}

void lockSpeedSchedule(Form& form, const std::vector<std::string>& durationBoxes, bool locked) {
    for (int j = 0; j < speedBoxes; ++j) form("rpms", j).enabled = !locked;
    for (const auto& box : durationBoxes) form(box).enabled = !locked;
}

void showSpeedRunGoing(Tester& tester, Form& form, const std::vector<std::string>& durationBoxes, bool going,
                       int& step) {
    form("runStatus").visible = going;
    lockSpeedSchedule(form, durationBoxes, going);
    // Starting a run leaves the step and speed-step state alone; only an end resets them.
    if (going) return;
    step = 0;
    tester.state.calibration.speedStepStart = 0;
    tester.state.calibration.speedRunEnd = false;
}

void showSpeedRunStatus(Form& form, int step, double secondsIntoStep, const std::function<double(int)>& stepSeconds) {
    const int steps = scheduledSteps(form);
    double after = 0;
    // Sums the length of every step after this one; for example, step 1 of 4 with 300-second steps
    // gives after = 600.
    for (int later = step + 1; later < steps; ++later) after += stepSeconds(later);
    // Continuing that example at 100 s into the step gives 200 s left, and the line reads "Step 2
    // of 4 at 500 RPM: 03:20 left in this step, 13:20 in all".
    form("runStatus").caption =
        speedRunStatus(step, steps, scheduledRpm(form, step), stepSeconds(step) - secondsIntoStep, after);
}

}  // namespace gt
