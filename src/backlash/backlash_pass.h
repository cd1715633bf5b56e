#pragma once

#include <string>

#include "core/tester.h"

namespace gt {

// A backlash pass of a running test: the test motors stopped, backlashSettings[3] measurements
// with an advance of the driving gear (`axis`) by backlashSettings[1] % between them, far-off
// values dropped by the outlier rule, then the test's speed and brake torque restored. Returns
// the average in inches of the values recorded. The operator's Abort ends the test (abortTest);
// a failure, or a drive that does not come back to speed, halts it with its reason in the main
// window and no brake torque put on.
double measureBacklashDuringTest(Tester& tester, std::string& axis);

}  // namespace gt
