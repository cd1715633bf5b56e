#pragma once

#include "core/tester.h"

namespace gt {

// A click on the live plot: Print renders the plot with its scales, legends and time axis under a
// heading (the test, its operator, when it started, when printed) on the printer (or a PDF),
// Save keeps the same as a JPEG picture under a name the operator gives, Redraw leaves it as it
// is.
void graphActionDialog(Tester& tester);

// A click on the main window's background: the band of the window that holds the live plot,
// its scale labels and legend, saved under the same heading as a JPEG picture named after the
// current test.
void saveWindowPicture(Tester& tester);

}  // namespace gt
