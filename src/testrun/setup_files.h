#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/tester_state.h"

namespace gt {

// testSetup: rows 0 to 6, column 0 and column 1, every entry a text.
using TestSetupTable = decltype(TesterState::testSetup);

// m1.stp: the 14 entries of a set-up, one per line, row by row, column 0 before column 1,
// each written as the text it holds, without quotes.
std::vector<std::string> setupFileLines(const TestSetupTable& setup);
void writeSetupFile(const std::filesystem::path& path, const TestSetupTable& setup);

// The first 14 entries of m1.stp (the notes of a finished test that follow are not part of
// the set-up). Entries missing from a short file are empty. Throws FileReadError when the file
// cannot be read.
TestSetupTable readSetupFile(const std::filesystem::path& path);
// The first entry alone: the test name, which is all the recovery at start-up needs.
std::string readSetupTestName(const std::filesystem::path& path);

// m1.set: the set-up with a label before every entry, for installations with client2Option.
std::vector<std::string> setupSummaryLines(const TestSetupTable& setup);
void writeSetupSummaryFile(const std::filesystem::path& path, const TestSetupTable& setup);

}  // namespace gt
