/*
 * Draws graphs of saved tests in the graph window. graphNamedTest puts up to four quantities of
 * one test in panels, and graphParameterOverTests overlays one quantity of up to five tests. Both
 * take the same path: choose and check names, find and read each run file into plots.graphTime and
 * graphColumn, and ask the operator for a time range. Each curve is then thinned, the old graph
 * window is replaced by a new one, and the printing heading is set. Finally the code draws and
 * waits for a click. A cancel, refused name, missing or unreadable run file or too short a test
 * returns before the graph window is touched.
 */
#include "graphs/saved_graphs.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/format_mask.h"
#include "core/numeric_text.h"
#include "core/waits.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_heading.h"
#include "graphs/graph_thinning.h"
#include "graphs/graph_window.h"
#include "graphs/run_file.h"
#include "graphs/stored_tests.h"
#include "testrun/validate_file_name.h"
#include "ui/dialogs.h"
#include "ui/printable_text.h"

namespace gt {

namespace {

constexpr const char* timeMask = "#####0";
constexpr const char* setupTitle = "GRAPH SETUP";

void showError(Tester& tester, const std::string& text, const std::string& title = "Error!") {
    int style = style::ok;
    showMessage(tester, text, title, style);
}

std::string axisTitle(const Tester& tester, int parameter) {
    const bool metric = tester.state.defaults.metricUnits;
    switch (parameter) {
        case graphParameter::wear: return metric ? "Wear (mm)" : "Wear (in.)";
        case graphParameter::efficiency: return "Efficiency (%)";
        case graphParameter::temperature: return metric ? "IR Temperature (°C)" : "IR Temperature (°F)";
        default: return "Sound Pressure Level (dB)";
    }
}

// The name a test goes by in a graph's title.
std::string titleName(const std::string& name) { return isCurrentTest(name) ? "Current test" : name; }

// The chooser; none when the operator cancels or chooses nothing.
std::optional<std::string> chooseTest(Tester& tester, const std::string& caption) {
    std::string name;
    chooseSavedTest(tester, caption, name);
    // The cancel is read from the shared dialog state that chooseSavedTest leaves behind.
    if (tester.state.dialog.answerCancel || name.empty()) return std::nullopt;
    return name;
}

bool acceptedName(Tester& tester, const std::string& name) {
    if (isCurrentTest(name)) return true;
    int limit = testNameLimit;
    // validateFileName is given limit by reference; a negative value left there counts as a
    // refused name, while the current test is not checked at all.
    validateFileName(tester, name, limit);
    return limit >= 0;
}

// Reads a run file with the hourglass up; none when it cannot be read (the operator is told).
// Lines that were not records are skipped and counted for the operator.
std::optional<RunFileRead> readForGraph(Tester& tester, const std::filesystem::path& path) {
    auto& window = tester.windows["mainmnu"];
    // The hourglass is lowered before any message, so no dialog is answered under it; only
    // FileReadError becomes a message.
    window.hourglass = true;
    std::optional<RunFileRead> read;
    std::string failure;
    try {
        read = readRunFile(path, tester.state.defaults.metricUnits, tester.state.plots);
    } catch (const FileReadError& error) {
        failure = error.what();
    }
    window.hourglass = false;
    if (!read) {
        showError(tester, path.filename().string() + " could not be read (" + failure + ").");
        return std::nullopt;
    }
    if (read->skippedLines > 0) {
        int style = style::ok;
        // One notice covers every skipped line, quoting the first cut to 60 characters and made
        // printable; the graph still goes ahead.
        showMessage(tester,
                    std::to_string(read->skippedLines) + (read->skippedLines == 1 ? " line" : " lines") + " of " +
                        path.filename().string() + " held no record and " + (read->skippedLines == 1 ? "was" : "were") +
                        " left out of the graph (the first, line " + std::to_string(read->firstSkippedLine) + ": \"" +
                        printableText(read->firstSkippedText.substr(0, 60)) + "\").",
                    "NOTICE", style);
    }
    return read;
}

// A time prompt; none when the operator cancels or leaves it empty.
std::optional<std::string> askTime(Tester& tester, const char* prompt, const std::string& proposal) {
    std::string answer = proposal;
    askText(tester, prompt, setupTitle, answer);
    // An empty answer counts as a cancel, so clearing the field ends the whole graph request.
    if (tester.state.dialog.answerCancel || answer.empty()) return std::nullopt;
    return answer;
}

const std::vector<double>& times(Tester& tester) { return tester.state.plots.graphTime; }

// The first record at or after `start`, 0 when there is none.
int firstRecordFrom(Tester& tester, int count, double start) {
    const auto& time = times(tester);
    // Records are numbered from 1; index 0 of graphTime is not a record.
    for (int i = 1; i <= count; ++i)
        if (time[static_cast<std::size_t>(i)] >= start) return i;
    return 0;
}

// The quantity's curve over the records from `first` to `last`, thinned to its own envelope.
GraphCurve curveOf(Tester& tester, int parameter, int first, int last) {
    const auto& plots = tester.state.plots;
    const auto& values = plots.graphColumn[static_cast<std::size_t>(parameter)];
    // thinToColumns answers record numbers, so each kept point takes its time and value from the
    // same record.
    const std::vector<int> records = thinToColumns(plots.graphTime, values, first, last);
    GraphCurve curve;
    curve.time.reserve(records.size());
    curve.value.reserve(records.size());
    for (int record : records) {
        curve.time.push_back(plots.graphTime[static_cast<std::size_t>(record)]);
        curve.value.push_back(values[static_cast<std::size_t>(record)]);
    }
    return curve;
}

struct TimeRange {
    double start = 0;
    double end = 0;
    bool endAsProposed = false;  // the operator kept the proposed end: the last record is in
};

// The one-test range: a start some record reaches, an end with records after the start.
std::optional<std::pair<int, int>> askSingleTestRange(Tester& tester, int count) {
    int first = 0;
    // A start after the last record is asked again rather than refused, e.g. 900 when the test
    // ends at 600.
    while (first == 0) {
        const auto start = askTime(tester, "Input start time for graph", "0");
        if (!start) return std::nullopt;
        first = firstRecordFrom(tester, count, numericValue(*start));
    }
    const std::string proposal = formatNumber(times(tester)[static_cast<std::size_t>(count)], timeMask);
    for (;;) {
        const auto end = askTime(tester, "Input end time for graph", proposal);
        if (!end) return std::nullopt;
        int last = count;
        // Typed back unchanged, the rounded proposal keeps the last record even when rounding put
        // it below that record's time; any other answer takes the last record at or before the
        // typed time.
        if (*end != proposal) {
            const double endTime = numericValue(*end);
            last = 0;
            for (int i = 1; i <= count && times(tester)[static_cast<std::size_t>(i)] <= endTime; ++i) last = i;
        }
        // At least two records are needed. With times 5, 10, 15, 20 and a start of 7, first is
        // record 2; an end of 12 gives last 2 and is asked again, and an end of 15 gives last 3.
        if (last > first) return std::pair{first, last};
    }
}

std::optional<TimeRange> askOverlayRange(Tester& tester, double shortestEnd) {
    const std::string proposal = formatNumber(shortestEnd, timeMask);
    TimeRange range;
    for (;;) {
        const auto start = askTime(tester, "Input start time for graph", "0");
        if (!start) return std::nullopt;
        range.start = numericValue(*start);
        // The start must lie before the shortest test's end, or that test could have no records in
        // range.
        if (numericValue(proposal) > range.start) break;
    }
    for (;;) {
        const auto end = askTime(tester, "Input end time for graph", proposal);
        if (!end) return std::nullopt;
        range.end = numericValue(*end);
        range.endAsProposed = *end == proposal;
        // The end may not pass the shortest test's end, which every test's last record reaches.
        if (range.start <= range.end && range.end <= numericValue(proposal)) return range;
    }
}

// A test's records in an overlay's range: from the first at or after the start to the one
// before the first at or after the end (the last record when the proposed end was kept).
std::pair<int, int> overlayRecords(const std::vector<double>& time, const TimeRange& range) {
    const int count = static_cast<int>(time.size()) - 1;
    int first = count;
    for (int i = 1; i <= count; ++i)
        if (time[static_cast<std::size_t>(i)] >= range.start) {
            first = i;
            break;
        }
    int last = count;
    for (int i = 1; i <= count; ++i)
        if (time[static_cast<std::size_t>(i)] >= range.end) {
            last = i - 1;
            break;
        }
    // When the proposed end was kept and only the last record stands at or after it, that record
    // is taken back in: a test ending at 600 with the end left at 600 would otherwise stop one
    // record short.
    if (range.endAsProposed && last == count - 1) last = count;
    return {first, last};
}

struct ChosenTest {
    std::string name;
    std::filesystem::path runFile;
};

}  // namespace

void graphSavedTest(Tester& tester, int wear, int efficiency, int temperature, int sound) {
    const auto name = chooseTest(tester, "");
    if (!name || !acceptedName(tester, *name)) return;
    graphNamedTest(tester, *name, wear, efficiency, temperature, sound);
}

void graphNamedTest(Tester& tester, const std::string& name, int wear, int efficiency, int temperature, int sound) {
    const std::string title = isCurrentTest(name) ? "Current test (" + tester.state.installation.plotColorName[1] + ")"
                                                  : name + "(" + tester.state.installation.plotColorName[1] + ")";
    const auto runFile = locateRunFile(tester, name, true);
    if (!runFile) return;
    const auto read = readForGraph(tester, *runFile);
    if (!read) return;
    // Three records or fewer are refused before any range is asked.
    if (read->count <= 3) {
        showError(tester, "Not enough points to graph");
        return;
    }
    const auto range = askSingleTestRange(tester, read->count);
    if (!range) return;

    std::vector<GraphPanel> panels;
    const std::array<int, 4> wanted{wear, efficiency, temperature, sound};
    // Only a flag of exactly 1 adds a panel; panels keep the order wear, efficiency, temperature,
    // sound, and with every flag off drawPanels gets an empty list.
    for (int parameter = graphParameter::wear; parameter <= graphParameter::sound; ++parameter)
        if (wanted[static_cast<std::size_t>(parameter - 1)] == 1)
            panels.push_back({axisTitle(tester, parameter), parameter == graphParameter::wear,
                              curveOf(tester, parameter, range->first, range->second)});

    // The curves are built from plots first; the old window then closes without a print offer
    // before the new one opens.
    closeGraphWindow(tester);
    showGraphWindow(tester);
    // The heading printed above the graph: the title, then the test's set-up line.
    tester.state.plots.graphHeading = {title, setupHeadingLine(titleName(name), *runFile)};
    const int records = range->second - range->first + 1;
    // The axis style follows the records in range, capped at mostGraphPoints; when drawing fails
    // the new window is closed and no click is awaited.
    if (!drawPanels(tester, title, panels, timeAxisStyle(std::min(records, mostGraphPoints)))) {
        closeGraphWindow(tester);
        return;
    }
    pauseBriefly(tester.host);
    waitForGraphClick(tester);
}

void graphParameterOverTests(Tester& tester, int parameter) {
    static constexpr std::array<const char*, 5> captions{"1st Worksheet", "2nd Worksheet", "3rd Worksheet",
                                                         "4th Worksheet", "5th Worksheet"};
    std::vector<ChosenTest> tests;
    for (const char* caption : captions) {
        std::string name;
        chooseSavedTest(tester, caption, name);
        // Cancelling any chooser drops every test chosen so far.
        if (tester.state.dialog.answerCancel) return;
        // An empty choice ends the list; at the first chooser it ends the request.
        if (name.empty()) {
            if (tests.empty()) return;
            break;
        }
        if (!acceptedName(tester, name)) return;
        const auto runFile = locateRunFile(tester, name, false);
        if (!runFile) return;
        tests.push_back({name, *runFile});
    }

    std::string title;
    for (std::size_t k = 0; k < tests.size(); ++k)
        title += (k == 0 ? "" : " vs ") + titleName(tests[k].name) + " (" +
                 tester.state.installation.plotColorName[k + 1] + ")";

    // Each test's times and the quantity's values, kept while the range is asked.
    std::vector<GraphCurve> runs;
    double shortestEnd = 0;
    for (const auto& test : tests) {
        const auto read = readForGraph(tester, test.runFile);
        if (!read) return;
        if (read->count < 4) {
            showError(tester, test.runFile.filename().string() + " - not enough points to graph");
            return;
        }
        const auto& plots = tester.state.plots;
        // Each read overwrites graphTime and graphColumn, so the test's times and the chosen
        // column are copied out before the next file is read.
        runs.push_back({plots.graphTime, plots.graphColumn[static_cast<std::size_t>(parameter)]});
        const double end = plots.graphTime.back();
        // The first test's end starts the minimum: ends of 600, 480 and 720 minutes give 480.
        shortestEnd = runs.size() == 1 ? end : std::min(shortestEnd, end);
    }
    const auto range = askOverlayRange(tester, shortestEnd);
    if (!range) return;

    std::vector<std::pair<int, int>> ranges;
    for (std::size_t k = 0; k < tests.size(); ++k) {
        const auto records = overlayRecords(runs[k].time, *range);
        // Each test needs two records in range; one short test refuses the whole overlay.
        if (records.second - records.first + 1 < 2) {
            showError(tester, tests[k].runFile.filename().string() +
                                  " - fewer than two records between the start and end times: nothing to draw");
            return;
        }
        ranges.push_back(records);
    }
    std::vector<GraphCurve> curves;
    for (std::size_t k = 0; k < tests.size(); ++k) {
        GraphCurve curve;
        for (int record : thinToColumns(runs[k].time, runs[k].value, ranges[k].first, ranges[k].second)) {
            curve.time.push_back(runs[k].time[static_cast<std::size_t>(record)]);
            curve.value.push_back(runs[k].value[static_cast<std::size_t>(record)]);
        }
        curves.push_back(std::move(curve));
    }

    closeGraphWindow(tester);
    showGraphWindow(tester);
    auto& heading = tester.state.plots.graphHeading;
    // The joined title comes first, then one set-up line per test in the order chosen.
    heading = {title};
    for (const auto& test : tests) heading.push_back(setupHeadingLine(titleName(test.name), test.runFile));
    // overlayPointShare gets the number of tests and the longest record range, and its answer
    // picks the time axis style.
    const int share = overlayPointShare(static_cast<int>(tests.size()), longestRange(ranges));
    drawOverlay(tester, title, axisTitle(tester, parameter), curves, timeAxisStyle(share));
    pauseBriefly(tester.host);
    waitForGraphClick(tester);
}

}  // namespace gt
