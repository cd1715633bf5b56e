#pragma once

#include <memory>

#include "core/form.h"
#include "core/tester.h"

namespace gt {

// The Defaults command: the window `dflt` over busy menus; Save checks the entries, stores them
// (lengths in inches, whatever the unit system shown) and writes dflt-m5.inp; the main window's
// unit captions follow a change of the unit system. Cancel keeps everything as it was.
void defaultsCommand(Tester& tester);

// The window with the current settings shown, in the unit system of the settings.
std::unique_ptr<Form> buildDefaultSettingsWindow(Tester& tester);

// The smallest lengths the file keeps: the tolerance to four decimals of an inch, the wear limit
// to five. SI entries in millimetres are rounded to them.
double toleranceInchesFromMillimetres(double millimetres);
double wearLimitInchesFromMillimetres(double millimetres);

}  // namespace gt
