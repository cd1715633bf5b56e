#pragma once

#include <string>

#include "core/picture.h"
#include "core/tester.h"

namespace gt {

// The state banner across the top of the main window: where the test stands in words, always
// beside its colour, with what the operator needs to know of that phase, in large type. The
// window's title carries the phase too, so that a halted test shows in the task bar.

struct PhaseBanner {
    std::string phase;   // "Idle", "Running", "HALTED", ...
    std::string detail;  // the time left, the ramp's step, the stop's reason, ...
    Color backColor = 0;
    Color foreColor = 0;
};

// The banner of the test as `state` has it at `now` (a serial day number).
PhaseBanner phaseBanner(const TesterState& state, double now);

// Shows the banner, the title and the readings' time in the main window, when it is loaded.
void showPhaseBanner(Tester& tester);

// The readings just shown were taken now.
void noteReadingTaken(Tester& tester);

}  // namespace gt
