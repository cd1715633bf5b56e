#pragma once

#include <memory>

#include "core/form.h"
#include "core/tester.h"

namespace gt {

// Gears Setup > Basklash: the window `sbkm5` takes the two gears and the number of teeth to
// check; each Start measures the backlash (measureBacklash on X) and shows the average, until
// Finished or an aborted measurement closes the window.
void backlashMenuCommand(Tester& tester);

// The window's controls and events, empty; and what it does when it loads (the gears of the
// last test from m1.stp, the SI captions, the history lists).
std::unique_ptr<Form> buildBacklashGearWindow(Tester& tester);
void loadBacklashGearWindow(Tester& tester, Form& form);

}  // namespace gt
