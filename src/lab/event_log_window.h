#pragma once

#include <filesystem>
#include <optional>

#include "core/tester.h"

namespace gt {

// The log to offer: the running test's (m1.log), or else that of the last test archived (the
// last record of stp_location.inp); none when neither has one.
std::optional<std::filesystem::path> latestEventLog(const TesterState& state);

// The main window's Event Log command: the window "evlog" listing the events of latestEventLog,
// one per line, with Refresh (read the file again: a running test goes on writing) and Close.
// It stays open beside the main window while the test runs; a second command refreshes it.
void showEventLog(Tester& tester);

}  // namespace gt
