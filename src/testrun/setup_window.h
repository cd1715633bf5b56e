#pragma once

#include <memory>

#include "core/form.h"
#include "core/tester.h"

namespace gt {

// The test set-up window `inpum5`: the operator describes the test; its Start stores the set-up
// in testSetup, the history lists, m1.stp and (client2Option) m1.set.

// Shows the window with the focus in the name field and waits until Start has accepted the
// set-up (true) or the operator cancelled (false); then closes it.
bool runTestSetup(Tester& tester);

// The window's controls and events, empty.
std::unique_ptr<Form> buildSetupWindow(Tester& tester);
// What the window does when it loads: the set-up of the last test from m1.stp, the SI labels,
// the history lists.
void loadSetupWindow(Tester& tester, Form& window);

}  // namespace gt
