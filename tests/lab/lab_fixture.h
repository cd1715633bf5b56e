#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace gt::testing {

// The files of a test named `name` at `stem` (a path without extension under `dir`: "m1" for the
// working files, "1-2026/T17/T17" for an archived test), written by the program's own record
// writers: the set-up with its end-of-test notes, a full record of three readings (the first in
// the seal-torque pause), a run file of the two under torque, and an event log that ends with the
// operator's Stop.
void writeTestFiles(const TempDir& dir, const std::string& stem, const std::string& name);

// An installation with one archived test, T17, written by the program's own record writers:
// the set-up with its end-of-test notes, a full record of three readings (the first in the
// seal-torque pause), a run file of the two under torque, and an event log.
struct ArchivedTestFolder {
    ArchivedTestFolder();
    TempDir installDir;
    static constexpr const char* archive = "1-2026/T17/";
    std::string read(const std::string& name) const { return installDir.read(name); }
};

// Runs a command and gives what it printed on standard output; the exit status in `status`.
std::string commandOutput(const std::string& command, int& status);

}  // namespace gt::testing
