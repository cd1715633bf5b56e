#pragma once

#include "core/form.h"
#include "core/tester.h"

namespace gt {

// Start of the set-up window (the button, or Enter in a field): takes the entries into
// testSetup, checks them in order and, when every check passes, converts SI entries, adds the
// entries to the history lists, writes m1.stp (and m1.set with client2Option) and sets
// dialogDone. A refused Start shows why and leaves the window open, nothing written.
void acceptTestSetup(Tester& tester, Form& window);

}  // namespace gt
