#pragma once

#include <string>

#include "core/tester.h"
#include "core/tester_state.h"

namespace gt {

// True when the working files hold results of a test that was never archived: records in
// m1.ful beyond its header, or an m1.run, m1.sd, m1.one or backlash or transmission-error file.
// A new test must not add its records to them.
bool workingFilesHoldTestData(const TesterState& state);

// Archives the working files of a test that ended without its Stop: under the name m1.stp
// gives, or, when that is no valid test name, under "recovered-" and the program's date and time
// (the operator is told which). Every m1-n.bkl and m1-n.te present goes with it. Returns the
// name used.
std::string archiveInterruptedTest(Tester& tester);

}  // namespace gt
