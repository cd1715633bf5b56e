#pragma once

#include <filesystem>
#include <string>

#include "core/tester_state.h"

namespace gt {

// What the reading of a run file found.
struct RunFileRead {
    int count = 0;                 // records read into graphTime and graphColumn, numbered from 1
    int skippedLines = 0;          // lines that were not records (see readRunFile)
    int firstSkippedLine = 0;      // its number in the file, from 1; 0 when none was skipped
    std::string firstSkippedText;  // that line as it stands
};

// Reads every record of a run file into plots.graphTime (minutes from the test start, the first
// record taken one record interval after it) and plots.graphColumn[1..4] (wear, efficiency, IR
// temperature, sound; wear in mm and the temperature in °C when `metricUnits`). A first line
// beginning with "Date" is the header; fields after the fifth are skipped; blank lines are no
// records. A line is skipped, and counted, when it has fewer than five fields, a field without
// a number or beyond what a test can record (a date outside the calendar, a value beyond
// ±1,000,000), or when it is a last line without its line end: a record cut short by a crash.
// Throws FileReadError when the file cannot be read.
RunFileRead readRunFile(const std::filesystem::path& path, bool metricUnits, Plots& plots);

}  // namespace gt
