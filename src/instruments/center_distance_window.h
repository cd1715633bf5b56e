#pragma once

#include <memory>

#include "core/form.h"
#include "core/tester.h"

namespace gt {

// The center-distance window `cendis` in its three uses, chosen by the caller:
// - zeroing: the absolute position, and Set Zero (Reset Zero Center Distance; the caller has set
//   the zero to 0 so that positions read absolute);
// - showing: the position, until Cancel (Show Center Distance);
// - target: the set-up's operating center distance and the position; Finished appears while
//   the slide is within the tolerance of it (the test start).
// Every 250 ms it reads the encoder. A board that fails is reported once and ends the window as
// Cancel does.
enum class CenterDistanceMode { zeroing, showing, target };

std::unique_ptr<Form> buildCenterDistanceWindow(Tester& tester, CenterDistanceMode mode);

// Shows the window in `mode` and waits for it; true when it ended with Set Zero or Finished.
bool runCenterDistanceWindow(Tester& tester, CenterDistanceMode mode);

// Show Center Distance: menus busy, the window in showing mode until Cancel, menus idle again.
void showCenterDistance(Tester& tester);

}  // namespace gt
