#pragma once

#include <string>

#include "core/tester.h"

namespace gt {

// The sound level a record of the test carries (m1.ful, m1.run): the analyzer's new reading,
// or "0.0", the files' mark for no sound, when the reading is not taken. The operator hears of
// the first failed reading of a test; an analyzer that does not answer in time is not asked again
// during the test, which goes on without sound after a warning.
std::string soundForRecord(Tester& tester, double when);

}  // namespace gt
