#pragma once

#include <memory>

#include "core/form.h"
#include "core/tester.h"

namespace gt {

// The room the state banner takes at the top of the main window, above the design's fields.
inline constexpr int bannerRoom = 1140;

// The main window mainmnu as designed: reading and setpoint fields, the status panel, Abort, the
// live plot with its scales and legends, the hidden links of the sound analyzer and the whole
// menu bar. Captions are those of the design; the start-up adjusts them to the installation.
// Menu commands are wired separately (wireMenuCommands).
std::unique_ptr<Form> buildMainWindow(Tester& tester);

// The loaded main window; throws std::out_of_range before it is loaded.
Form& mainWindow(Tester& tester);

}  // namespace gt
