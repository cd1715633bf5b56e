#pragma once

#include "core/tester.h"

namespace gt {

// Start: takes the operator through the test set-up and, once the machine side exists, starts
// the rig. Until then it stops after the set-up, telling the operator so.
void startTest(Tester& tester);

}  // namespace gt
