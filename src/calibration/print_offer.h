#pragma once

#include "core/form.h"
#include "core/tester.h"

namespace gt {

// A click on a calibration window's background: asks whether to print the window as it shows,
// unless the installation has no printer (printer.no in the installation folder).
void offerToPrintWindow(Tester& tester, Form& window);

}  // namespace gt
