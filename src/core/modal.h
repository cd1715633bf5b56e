#pragma once

#include <memory>

#include "core/form.h"
#include "core/tester.h"

namespace gt {

// The program's modal-window pattern: clears `dialogDone` and `dialogCancelled`, loads and shows
// the window, keeps window events flowing until one of the window's buttons sets a flag, then
// unloads the window. Returns true when the window ended with its Done-type button.
bool runModalWindow(Tester& tester, std::unique_ptr<Form> window);

// The waiting part alone, for commands that keep their window open across several rounds.
void waitForDialogFlag(Tester& tester);

}  // namespace gt
