#pragma once

#include "core/form.h"
#include "core/tester.h"

namespace gt {

// Gives every entry of the main window's menu bar its command, and the Abort button its
// confirmation. Commands whose windows and operations the program does not have yet tell the
// operator so when chosen.
void wireMenuCommands(Tester& tester, Form& mainWindow);

// Gives the main window's two timers their ticks: the reading cycle and the seal-torque pause.
void wireTimerTicks(Tester& tester);

// No Seals (shown while seals are off): seals on from now on, and at the next start.
void noSealsCommand(Tester& tester);
// Seals On (shown while seals are on): seals off from now on, and at the next start.
void sealsOnCommand(Tester& tester);
// Exit: closes what the start-up opened and ends the program.
void exitCommand(Tester& tester);

}  // namespace gt
