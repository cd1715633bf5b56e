#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/tester.h"

namespace gt {

// The end-of-test notes of a stopped test, appended to m1.stp: the date it was run, who ran it
// and the comments, each asked only when the one before was answered.
void appendTestNotes(Tester& tester);

// The comments as m1.stp keeps them: every line the operator typed is broken into lines of at
// most `width` characters, each after the last space that keeps it within `width` (the space
// stays at its end), or at `width` itself when there is no such space. Blank lines between the
// operator's lines are kept, blank lines at the end are not; empty text gives no lines.
std::vector<std::string> wrapNoteLines(std::string_view text, std::size_t width);

}  // namespace gt
