#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/tester.h"

namespace gt {

// "M1", in any case: the running or last unarchived test, whose files are m1.stp and m1.run.
bool isCurrentTest(const std::string& name);

// Where the files of a stored test are: `name` in installDir, or, when stp_location.inp lists
// that name exactly (the last such line counts), in the folder it names. The result is the
// files' path without their extension.
std::filesystem::path findStoredTest(Tester& tester, const std::string& name);

// The run file of a test chosen for a graph, or none after telling the operator why: the
// current test without data ("Current test doesn't have data"), a stored test whose files are
// nowhere (name + " NOT FOUND"). `needsSetup`: the set-up file must be there too.
std::optional<std::filesystem::path> locateRunFile(Tester& tester, const std::string& name, bool needsSetup);

}  // namespace gt
