#pragma once

#include <exception>

#include "core/tester.h"

namespace gt {

// The last line of defence of every event: an error that no operation handled (a dropped
// controller link, a failing acquisition unit) is shown to the operator, and a running test is
// brought to a safe stop, so that no motor is left running unattended.
void reportUnhandledError(Tester& tester, const std::exception& error);

}  // namespace gt
