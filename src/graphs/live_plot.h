#pragma once

#include "core/tester.h"

namespace gt {

// The strip chart of the running test in the main window's pic2: wear, the second trace
// (efficiency or the second temperature) and temperature, one segment per trace per record,
// each on its own scale, from the test start on the left to the expected end plus a margin.

// Adds the record the reading cycle has just shown in the main window's reading labels. The
// first record of a test lays out the chart: its scale, the time ticks and the scale texts.
void plotReading(Tester& tester);

// Erases the chart at the end of a test and leaves the picture in the chart's scale.
void clearPlot(Tester& tester);

}  // namespace gt
