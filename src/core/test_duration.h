#pragma once

#include "core/numeric_text.h"
#include "core/tester_state.h"

namespace gt {

// The set-up's duration of the test, in hours: what the test start schedules and the disk budget
// sizes.
inline double testDurationHours(const TesterState& state) {
    return numericValue(state.testSetup[setupRow::torqueAndDuration][1]);
}

}  // namespace gt
