#pragma once

#include "core/tester.h"

namespace gt {

// The aids for long tests, each on only where its file is in the installation: the wear
// forecast (wear_forecast.yes, with its caption beside the wear limit), the calibrations' age
// (calib_age.yes, its first number the days a calibration holds, 180 when it has none) and the
// disk budget (disk_budget.yes); and the test's report at every end of a test, archived with its
// files (report.yes).
void readLongTestAidMarkers(Tester& tester);

}  // namespace gt
