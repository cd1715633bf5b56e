#pragma once

#include <memory>

#include "core/form.h"
#include "core/tester.h"

namespace gt {

// The temperature window `tempread`: the infrared probe and, when installed, the second
// thermocouple, read again and again until the operator presses Exit.

// Calibrate > Show Temperature: menus busy, the window shown and refreshed (a reading, then 3 s
// of waiting) until Exit; then the window closes and the menus go back to idle. A reading that
// fails is reported and ends the window the same way.
void showTemperatures(Tester& tester);

// The window's controls and events, with the captions of its design.
std::unique_ptr<Form> buildTemperatureWindow(Tester& tester);
// What the window does when it loads: the SI captions, the second thermocouple's line.
void loadTemperatureWindow(Tester& tester, Form& window);

}  // namespace gt
