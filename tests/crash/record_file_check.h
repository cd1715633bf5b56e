#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gt::testing {

// What a record file held when the program was killed, line by line, and what is wrong with it.
struct RecordFileCheck {
    std::vector<std::string> lines;  // whole lines, without their CR LF
    std::vector<std::string> dates;  // the first field of every record, as written
    std::vector<std::string> problems;
};

// Checks a working record file: the header line, then records of `fields` numeric fields. Only
// whole lines may be there: text after the last CR LF is a half line, a problem.
RecordFileCheck checkRecordFile(const std::string& bytes, const std::string& header, std::size_t fields);

// Problems of the dates of consecutive records: each follows the one before by one record
// interval (60 to 70 s of program time), except the first reading under test torque, which
// follows the last reading of the seal-torque pause across the torque ramp, when no reading is
// taken (at most 300 s).
std::vector<std::string> intervalProblems(const std::vector<std::string>& dates,
                                          const std::optional<std::string>& firstUnderTorque);

// Readings written to one record file but not to the other: m1.run and m1.ful get a record from
// the same reading, so after the first m1.run record every date is in both, except the last of
// either (the kill may fall between the two writes).
std::vector<std::string> readingsMissingFromOneFile(const std::vector<std::string>& fullDates,
                                                    const std::vector<std::string>& runDates);

// Problems of a test's event log as a kill left it: every line whole ("2026-01-05T08:00:00",
// tab, kind, tab, text, CR LF); text after the last CR LF would be a half line.
std::vector<std::string> eventLogProblems(const std::string& bytes);

}  // namespace gt::testing
