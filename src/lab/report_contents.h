#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "aids/event_log.h"

namespace gt {

// What a test's report tells beyond its records, read from the test's files.

// One backlash and transmission-error check of a test: its files <stem>-n.bkl and <stem>-n.te.
struct PassResult {
    int pass = 0;                  // n
    double started = 0;            // serial day number the backlash file begins with; 0: none
    int backlashMeasurements = 0;  // the measurement lines of the .bkl
    double backlashMean = 0;       // inches, as the file holds them
    double backlashLow = 0;
    double backlashHigh = 0;
    int errorRecords = 0;        // the 128-sample records of the .te
    double errorPeakToPeak = 0;  // the largest of the records' peak-to-peak errors, slave counts
};

// Every check whose backlash or transmission-error file is there, in order of n.
std::vector<PassResult> readPassResults(const std::filesystem::path& stem);

// The event log in brief: how many events of each kind (in the order the kinds first came),
// the stops, faults and the operator's Stop and Abort, and the first and last events.
struct EventLogSummary {
    int events = 0;
    std::vector<std::pair<std::string, int>> kinds;
    std::vector<LoggedEvent> stopsAndFaults;
    LoggedEvent first;
    LoggedEvent last;
};
EventLogSummary summarizeEventLog(const std::vector<std::string>& lines);

// Why the test ended, as its log tells: the text of its first stop (or safe stop), else the
// operator's Stop or Abort; empty when the log tells none.
std::string stopReason(const std::vector<std::string>& lines);

}  // namespace gt
