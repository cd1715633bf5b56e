#pragma once

#include <optional>
#include <string>

#include "core/tester.h"

namespace gt {

// The backlash of the gear pair from the Backlash window: the gear of `axis` (upper-cased in the
// caller's variable) pushed tooth by tooth against the other, which holds, over the teeth to
// check spread across one revolution of the right gear. Returns the average in inches of the
// teeth measured, 0 when none was. The operator can abort it at any tooth; a failure stops both
// axes, switches the drives off and is reported. A set-up it cannot measure with is refused
// before anything moves.
double measureBacklash(Tester& tester, std::string& axis);

// Why the teeth to check cannot be measured on a right gear of `rightTeeth` teeth; none when
// they can (a whole number from 1 to the right gear's teeth).
std::optional<std::string> teethToCheckProblem(double teethToCheck, double rightTeeth);

}  // namespace gt
