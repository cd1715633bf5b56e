#pragma once

#include <memory>

#include "core/form.h"
#include "core/tester.h"

namespace gt {

// The window `bklm5` of the test start: whether and how often backlash and transmission error
// checks are taken during the test, into backlashSettings. Shows it and waits; true when Done
// accepted the entries, false when the operator cancelled the test start.
bool runBacklashSchedule(Tester& tester);

std::unique_ptr<Form> buildBacklashScheduleWindow(Tester& tester);
void loadBacklashScheduleWindow(Tester& tester, Form& form);

}  // namespace gt
