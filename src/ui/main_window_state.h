#pragma once

#include <string>

#include "core/tester.h"

namespace gt {

// The menu states of the main window: idle (true, false, true), test running (false, true,
// true) and busy (false, false, false). `general` covers Start, Exit, Calibrate, Defaults,
// Gears Setup and, on an installation with a center-distance scale, Show Center Distance;
// `graphs` covers Saved Graphs while its menu follows the states; `stop` covers Stop. The seal
// entries are left as they are.
void setMenusEnabled(Tester& tester, bool general, bool stop, bool graphs);

// Shows the seal entry that names the current state: No Seals when `noSeals`, else Seals On;
// the other one is hidden and disabled.
void showSealsMenu(Tester& tester, bool noSeals);

// The status panel ("Action Status") with `text`, shown while the machine does something the
// operator waits for; hideActionStatus hides it.
void showActionStatus(Tester& tester, const std::string& text);
void hideActionStatus(Tester& tester);

// The Abort button, shown and enabled only while a procedure offers it (the torque ramp, a
// backlash pass during a test).
void offerAbort(Tester& tester, bool offered);

// The main window's captions that carry units, by `metricUnits`.
void applyUnitLabels(Tester& tester);

// The alarm thermocouple's row, with its limit, on an installation with the alarm option.
void showAlarmThermocouple(Tester& tester);

// The second thermocouple's reading row and its share of the live plot's second scale.
void applySecondThermocoupleLabels(Tester& tester);

}  // namespace gt
