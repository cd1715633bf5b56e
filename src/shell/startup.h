#pragma once

#include "core/form.h"
#include "core/tester.h"

namespace gt {

// Builds the main window, wires its menus, loads it and runs the start-up as the window's load
// does; the window shows once the start-up is through. Expects installDir to be set to a usable
// folder (prepareInstallDir). When the start-up ends the program, state.programEnded is set.
Form& loadMainWindow(Tester& tester);

// The start-up proper, on the loaded main window: installation markers, calibration, default
// settings, machine constants, recovery of an interrupted test, caption and unit labels.
void runStartup(Tester& tester);

}  // namespace gt
