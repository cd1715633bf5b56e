/*
 * Reads what a killed run left in its record files and event log and lists problems as text.
 * checkRecordFile splits the bytes into CR LF lines, checks the header, then checks each record's
 * field count and numbers while collecting each record's first field as its date. intervalProblems
 * and readingsMissingFromOneFile then work on those date strings: the first compares the gaps
 * between them, the second compares the two files' dates.
 */
#include "crash/record_file_check.h"

#include <algorithm>
#include <cstdlib>

namespace gt::testing {

namespace {

// Gaps are measured in seconds: the difference of two serial dates times 86400.
constexpr double secondsPerDay = 86400;
constexpr double shortestGapSeconds = 60;
constexpr double longestGapSeconds = 70;
constexpr double longestRampGapSeconds = 300;

// Removes only spaces at both ends, and text of nothing but spaces becomes empty.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// n commas give n + 1 fields, so a line ending in ", " has an empty last field.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (auto comma = line.find(','); comma != std::string::npos; comma = line.find(',', start)) {
        fields.push_back(trimmed(line.substr(start, comma - start)));
        start = comma + 1;
    }
    fields.push_back(trimmed(line.substr(start)));
    return fields;
}

bool isNumber(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    // The text is a number only when strtod consumes all of it: "3.25" passes, while "3.25x" and
    // "" do not.
    std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

void checkRecord(const std::string& line, std::size_t fields, RecordFileCheck& check) {
    // Records are numbered by the dates collected so far, plus one.
    const std::string where = "record " + std::to_string(check.dates.size() + 1) + " \"" + line + "\": ";
    const auto found = fieldsOf(line);
    // A record with the wrong number of fields is reported once, and its date is not kept. A
    // record with a field that is no number still gives its date.
    if (found.size() != fields) {
        check.problems.push_back(where + std::to_string(found.size()) + " fields, not " + std::to_string(fields));
        return;
    }
    for (std::size_t i = 0; i < found.size(); ++i)
        if (!isNumber(found[i])) check.problems.push_back(where + "field " + std::to_string(i + 1) + " is no number");
    check.dates.push_back(found[0]);
}

}  // namespace

RecordFileCheck checkRecordFile(const std::string& bytes, const std::string& header, std::size_t fields) {
    RecordFileCheck check;
    std::size_t start = 0;
    // Each CR LF ends a line, and start moves past both bytes. Text after the last CR LF is never
    // added to lines.
    for (auto end = bytes.find("\r\n"); end != std::string::npos; end = bytes.find("\r\n", start)) {
        check.lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    if (start < bytes.size()) check.problems.push_back("half a line at the end: \"" + bytes.substr(start) + "\"");
    // Empty bytes give no problem. Bytes with no CR LF get a half-line problem and "no whole
    // line".
    if (check.lines.empty()) {
        if (!bytes.empty()) check.problems.push_back("no whole line");
        return check;
    }
    if (check.lines.front() != header)
        check.problems.push_back("first line \"" + check.lines.front() + "\" is no header");
    for (std::size_t i = 1; i < check.lines.size(); ++i) checkRecord(check.lines[i], fields, check);
    return check;
}

std::vector<std::string> intervalProblems(const std::vector<std::string>& dates,
                                          const std::optional<std::string>& firstUnderTorque) {
    std::vector<std::string> problems;
    for (std::size_t i = 1; i < dates.size(); ++i) {
        const double gap =
            (std::strtod(dates[i].c_str(), nullptr) - std::strtod(dates[i - 1].c_str(), nullptr)) * secondsPerDay;
        // Comparing the optional with a string is true only when it holds that date, and only that
        // record may follow after up to 300 s.
        const double longest = dates[i] == firstUnderTorque ? longestRampGapSeconds : longestGapSeconds;
        // For example 46027.5 and 46027.5007 differ by 0.0007 × 86400 = 60.48 s, inside 60 to 70.
        if (gap < shortestGapSeconds || gap > longest)
            problems.push_back("the record of " + dates[i] + " follows the one before it after " + std::to_string(gap) +
                               " s");
    }
    return problems;
}

std::vector<std::string> readingsMissingFromOneFile(const std::vector<std::string>& fullDates,
                                                    const std::vector<std::string>& runDates) {
    std::vector<std::string> missing;
    // With no m1.run record there is nothing to compare against.
    if (runDates.empty()) return missing;
    const auto contains = [](const std::vector<std::string>& dates, const std::string& date) {
        return std::find(dates.begin(), dates.end(), date) != dates.end();
    };
    // Each m1.run date except the last must be in m1.ful, compared as exact strings.
    for (std::size_t i = 0; i + 1 < runDates.size(); ++i)
        if (!contains(fullDates, runDates[i])) missing.push_back("m1.ful lacks the reading of " + runDates[i]);
    const double firstRun = std::strtod(runDates.front().c_str(), nullptr);
    // m1.ful dates before the first m1.run date are not checked, and neither is the last m1.ful
    // date.
    for (std::size_t i = 0; i + 1 < fullDates.size(); ++i)
        if (std::strtod(fullDates[i].c_str(), nullptr) >= firstRun && !contains(runDates, fullDates[i]))
            missing.push_back("m1.run lacks the reading of " + fullDates[i]);
    return missing;
}

std::vector<std::string> eventLogProblems(const std::string& bytes) {
    std::vector<std::string> problems;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            // The scan stops at a half line, because nothing can follow it.
            problems.push_back("half line at the end: " + bytes.substr(at));
            break;
        }
        const std::string line = bytes.substr(at, end - at);
        const auto first = line.find('\t');
        const auto second = first == std::string::npos ? first : line.find('\t', first + 1);
        // The first tab must be at index 19, after a 19-character timestamp with 'T' at index 10,
        // and the second tab must leave a non-empty kind. The first test fails first for short
        // lines, so line[10] is read only when the line has at least 20 characters.
        if (first != 19 || line[10] != 'T' || second == std::string::npos || second == first + 1)
            problems.push_back("not an event line: " + line);
        at = end + 2;
    }
    return problems;
}

}  // namespace gt::testing
