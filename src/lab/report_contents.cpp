/*
 * Reads what a test report shows beyond the records: backlash and transmission-error figures for
 * each pass from the pass files, and digests of the event log. Files are read as lines of
 * comma-separated fields. Lines that do not have the expected shape are skipped rather than
 * failing the read.
 */
#include "lab/report_contents.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "core/item_reader.h"
#include "core/text_file.h"
#include "testrun/test_archive.h"

namespace gt {

namespace {

namespace fs = std::filesystem;

// Stem "t", pass 3 and ".bkl" give "t-3.bkl".
fs::path passFile(const fs::path& stem, int pass, const char* extension) {
    fs::path path = stem;
    path += "-" + std::to_string(pass) + extension;
    return path;
}

// Splits on every comma and keeps empty fields: "a,,b" gives three fields, and an empty line gives
// one empty field.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    while (true) {
        const auto comma = line.find(',');
        fields.push_back(line.substr(0, comma));
        if (comma == std::string_view::npos) return fields;
        line.remove_prefix(comma + 1);
    }
}

// Blanks around the number are trimmed; the rest must parse whole as a finite number, so "", "12x"
// and "inf" all fail.
bool numberOf(std::string_view text, double& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc{} && end == text.data() + text.size() && std::isfinite(value);
}

// A measurement line is "x, counts,inches" with the inches in the fixed five-place form, which,
// unlike every other line's numbers, begins without a blank.
void readBacklash(const fs::path& path, PassResult& result) {
    const auto lines = readLines(path);
    double sum = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto fields = fieldsOf(lines[i]);
        double value = 0;
        // The first line holds only the start day; any other kind of first line is ignored.
        if (i == 0) {
            if (fields.size() == 1 && numberOf(fields[0], value)) result.started = value;
            continue;
        }
        // A line with other than three fields, or whose third field starts with a blank, is not a
        // measurement.
        if (fields.size() != 3 || fields[2].empty() || fields[2].front() == ' ' || !numberOf(fields[2], value))
            continue;
        // The first measurement sets both low and high; later ones widen them.
        result.backlashLow = result.backlashMeasurements == 0 ? value : std::min(result.backlashLow, value);
        result.backlashHigh = result.backlashMeasurements == 0 ? value : std::max(result.backlashHigh, value);
        sum += value;
        ++result.backlashMeasurements;
    }
    // With no measurements the mean stays 0.
    if (result.backlashMeasurements > 0) result.backlashMean = sum / result.backlashMeasurements;
}

// A record begins with the line that carries its date; the error is each line's last field.
void readTransmissionError(const fs::path& path, PassResult& result) {
    // low and high track the current record; inRecord stays false until the first valid line.
    double low = 0, high = 0;
    bool inRecord = false;
    const auto closeRecord = [&] {
        // A record with errors -3, 2 and 5 has a peak-to-peak of 8; only the largest across all
        // records is kept.
        if (inRecord) result.errorPeakToPeak = std::max(result.errorPeakToPeak, high - low);
    };
    for (const auto& line : readLines(path)) {
        const auto fields = fieldsOf(line);
        double error = 0;
        // Lines with fewer than three fields, or a non-numeric last field, are skipped and do not
        // end a record.
        if (fields.size() < 3 || !numberOf(fields.back(), error)) continue;
        // A first field holding anything but blanks is the date that starts a record; the first
        // valid line also starts one even without a date.
        const bool dated = !fields[0].empty() && fields[0].find_first_not_of(' ') != std::string_view::npos;
        if (dated || !inRecord) {
            closeRecord();
            ++result.errorRecords;
            inRecord = true;
            low = high = error;
        }
        low = std::min(low, error);
        high = std::max(high, error);
    }
    // The last record has no dated line after it, so it is closed here.
    closeRecord();
}

bool isStopOrFault(const LoggedEvent& event) {
    return event.kind == "stop" || event.kind == "safe-stop" || event.kind == "fault" ||
           (event.kind == "operator" && (event.text == "Stop" || event.text == "Abort"));
}

}  // namespace

std::vector<PassResult> readPassResults(const fs::path& stem) {
    std::vector<PassResult> passes;
    // Passes are tried up to mostBacklashFiles and missing numbers are skipped, so passes 1 and 3
    // are read even without a pass 2.
    for (int pass = 1; pass <= mostBacklashFiles; ++pass) {
        const auto backlash = passFile(stem, pass, ".bkl");
        const auto errors = passFile(stem, pass, ".te");
        const bool hasBacklash = fileExists(backlash), hasErrors = fileExists(errors);
        if (!hasBacklash && !hasErrors) continue;
        PassResult result;
        result.pass = pass;
        if (hasBacklash) readBacklash(backlash, result);
        if (hasErrors) readTransmissionError(errors, result);
        passes.push_back(result);
    }
    return passes;
}

EventLogSummary summarizeEventLog(const std::vector<std::string>& lines) {
    EventLogSummary summary;
    for (const auto& line : lines) {
        // Blank lines are not counted as events.
        if (line.empty()) continue;
        const auto event = parseEventLine(line);
        if (summary.events == 0) summary.first = event;
        summary.last = event;
        ++summary.events;
        // Kinds are kept in order of first appearance and found by linear search.
        const auto kind = std::find_if(summary.kinds.begin(), summary.kinds.end(),
                                       [&](const auto& counted) { return counted.first == event.kind; });
        if (kind == summary.kinds.end())
            summary.kinds.emplace_back(event.kind, 1);
        else
            ++kind->second;
        if (isStopOrFault(event)) summary.stopsAndFaults.push_back(event);
    }
    return summary;
}

std::string stopReason(const std::vector<std::string>& lines) {
    std::string operatorAction;
    for (const auto& line : lines) {
        const auto event = parseEventLine(line);
        // A stop's text wins even when an operator Stop or Abort came before it; without a stop,
        // the first operator action names the end.
        if (event.kind == "stop" || event.kind == "safe-stop") return event.text;
        if (operatorAction.empty() && event.kind == "operator" && (event.text == "Stop" || event.text == "Abort"))
            operatorAction = event.text == "Stop" ? "Stopped by the operator" : "Aborted by the operator";
    }
    return operatorAction;
}

}  // namespace gt
