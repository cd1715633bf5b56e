#pragma once

#include <filesystem>
#include <string>

#include "lab/stored_test.h"

namespace gt {

// The report of one test, a PDF read back from the test's files alone: the set-up as its .stp
// holds it (in the installation's units), the operator and the end-of-test notes, the start and
// end with the reason the test stopped, the cycles reached (to failure, where it failed), graphs
// of wear, efficiency and temperatures over the whole test, each backlash and
// transmission-error check, and the event log in brief.

// Where a test's report lives: beside its files, as <stem>.pdf, so it is archived with them.
std::filesystem::path reportPath(const std::filesystem::path& stem);

// The PDF's bytes; `name` is the test's name as listed (a working test's files are "m1").
// Throws FileReadError when a file of the test cannot be read.
std::string testReportPdf(const std::string& name, const std::filesystem::path& stem, UnitSystem units);

// Writes the report at reportPath(stem), first under a temporary name that is then renamed, so
// a failed report leaves no half file. Answers the path; throws what it could not read or write.
std::filesystem::path writeTestReport(const std::string& name, const std::filesystem::path& stem, UnitSystem units);

}  // namespace gt
