/*
 * Tests for the test report: reading each check's backlash and transmission-error files into
 * per-pass results, summarising an event log and finding why the test stopped, drawing a thinned
 * graph, choosing scale steps, narrowing text to Latin-1, and writing the whole PDF report.
 * writeChecks lays the archived files under one stem, and readPassResults and writeTestReport then
 * read from that same stem, so the files must be written first. The report tests turn the PDF back
 * into text with pdftotext and search it for expected strings, and pdfinfo checks that the last
 * report parses. Each test builds its own ArchivedTestFolder.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "aids/event_log.h"
#include "backlash/backlash_file.h"
#include "core/text_file.h"
#include "lab/lab_fixture.h"
#include "lab/pdf_pages.h"
#include "lab/report_contents.h"
#include "lab/report_graph.h"
#include "lab/test_report.h"
#include "testrun/transmission_error_files.h"

namespace gt {
namespace {

namespace fs = std::filesystem;
using testing::ArchivedTestFolder;
using testing::commandOutput;

// The text of a PDF as poppler's pdftotext reads it, the layout kept; "" when it cannot.
std::string pdfText(const fs::path& file) {
    int status = 0;
    // Standard error is folded into the captured text, so a conversion failure shows its own
    // message in whatever assertion prints the result.
    auto text = commandOutput(std::string(GT_PDFTOTEXT) + " -layout '" + file.string() + "' - 2>&1", status);
    // On failure the returned text is prefixed rather than empty, so every later search in it
    // fails and the printed text tells why.
    return status == 0 ? text : "pdftotext failed: " + text;
}

// Two checks of T17: the first with three measurements among trouble-shooting lines and one
// transmission-error record, the second with no backlash file and two records.
void writeChecks(const ArchivedTestFolder& folder) {
    // Each file is named stem, dash, pass, extension; for example, pass 1's backlash file is the
    // archive name followed by "T17-1.bkl".
    const fs::path stem = folder.installDir / (std::string(ArchivedTestFolder::archive) + "T17");
    const auto file = [&](int pass, const char* extension) {
        fs::path path = stem;
        // += appends to the file name itself; operator/ would have made the suffix a child
        // directory.
        path += "-" + std::to_string(pass) + extension;
        return path;
    };
    // 46027.51 is the start value that the first test expects back as passes[0].started.
    startBacklashFile(file(1, ".bkl"), 46027.51);
    appendMeasurementLine(file(1, ".bkl"), {100, 42, 0.0021});
    // A positions line between measurement lines, which the reader must skip for the count of
    // three to hold.
    appendPositionsLine(file(1, ".bkl"), 120, -340, 43300.5f);
    appendMeasurementLine(file(1, ".bkl"), {200, 46, 0.0023});
    appendMeasurementLine(file(1, ".bkl"), {300, 50, 0.0028});
    // Both arrays are shared by every call of record, and each call overwrites all samples before
    // the lines are built.
    std::array<RecordedPosition, recordedSamples> master{};
    std::array<double, recordedSamples> errors{};
    const auto record = [&](double amplitude) {
        for (std::size_t k = 0; k < recordedSamples; ++k) {
            master[k] = {std::to_string(k * 64), k * 64.0};
            // k % 16 runs from 0 to 15, so the factor runs from -1 to +1 once k reaches 15; with
            // amplitude 3 the errors span -3 to 3, a peak-to-peak of 6.
            errors[k] = amplitude * (static_cast<double>(k % 16) - 7.5) / 7.5;  // from -amplitude to +amplitude
        }
        return transmissionErrorRecordLines("1/5/2026 12:01:00 PM", master, errors);
    };
    // Pass 1 gets one record of amplitude 3; pass 2 has no .bkl file and two records, of
    // amplitudes 2 and 5, peak-to-peak 4 and 10.
    appendRecords(file(1, ".te"), record(3));
    appendRecords(file(2, ".te"), record(2));
    appendRecords(file(2, ".te"), record(5));
}

TEST(TestReport, ReadsEachChecksBacklashAndTransmissionError) {
    ArchivedTestFolder folder;
    writeChecks(folder);
    // The pass number is taken from the files under the stem, so pass 2 exists although it has
    // only a .te file.
    const auto passes = readPassResults(folder.installDir / (std::string(ArchivedTestFolder::archive) + "T17"));
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].pass, 1);
    EXPECT_DOUBLE_EQ(passes[0].started, 46027.51);
    // The positions line among them is no measurement.
    EXPECT_EQ(passes[0].backlashMeasurements, 3);
    // The mean is (0.0021 + 0.0023 + 0.0028) / 3 = 0.0024; NEAR allows for the rounding of the
    // sum.
    EXPECT_NEAR(passes[0].backlashMean, 0.0024, 1e-9);
    EXPECT_DOUBLE_EQ(passes[0].backlashLow, 0.0021);
    EXPECT_DOUBLE_EQ(passes[0].backlashHigh, 0.0028);
    EXPECT_EQ(passes[0].errorRecords, 1);
    // Peak-to-peak of the single record: twice its amplitude of 3.
    EXPECT_NEAR(passes[0].errorPeakToPeak, 6, 1e-9);
    EXPECT_EQ(passes[1].pass, 2);
    EXPECT_EQ(passes[1].backlashMeasurements, 0);
    EXPECT_EQ(passes[1].errorRecords, 2);
    EXPECT_NEAR(passes[1].errorPeakToPeak, 10, 1e-9);  // the larger record's
}

TEST(TestReport, SummarizesTheEventLogAndFindsWhyTheTestStopped) {
    const std::vector<std::string> log{
        eventLine(46027.50, "test", "Test T1 started by smith"),
        eventLine(46027.51, "phase", "Running"),
        eventLine(46027.52, "fault", "Acquisition: no reply"),
        eventLine(46027.53, "phase", "HALTED"),
        eventLine(46027.54, "stop", "Gear wore past limit. Select Stop Test."),
        eventLine(46027.55, "operator", "Stop"),
        eventLine(46027.56, "note", "Comments: worn"),
    };
    const auto summary = summarizeEventLog(log);
    EXPECT_EQ(summary.events, 7);
    // Kinds are expected in the order they first appear in the log, each with its count: phase
    // occurs twice.
    const std::vector<std::pair<std::string, int>> kinds{{"test", 1}, {"phase", 2},    {"fault", 1},
                                                         {"stop", 1}, {"operator", 1}, {"note", 1}};
    EXPECT_EQ(summary.kinds, kinds);
    // Only the fault, stop and operator lines are kept here; phase and note lines are not.
    ASSERT_EQ(summary.stopsAndFaults.size(), 3u);
    EXPECT_EQ(summary.stopsAndFaults[0].text, "Acquisition: no reply");
    EXPECT_EQ(summary.stopsAndFaults[2].text, "Stop");
    EXPECT_EQ(summary.first.text, "Test T1 started by smith");
    EXPECT_EQ(summary.last.text, "Comments: worn");

    struct Case {
        std::vector<std::string> lines;
        std::string reason;
    };
    // The stop line's text wins over a later operator Stop; an operator Abort alone gets a fixed
    // phrase; a safe-stop after an operator Stop gives its own text; a log with none of these
    // gives an empty reason.
    const Case cases[] = {
        {log, "Gear wore past limit. Select Stop Test."},
        {{eventLine(1, "operator", "Abort")}, "Aborted by the operator"},
        {{eventLine(1, "operator", "Stop"), eventLine(2, "safe-stop", "Link lost")}, "Link lost"},
        {{eventLine(1, "phase", "Running")}, ""},
    };
    // The case's first line is printed so that a failure names which case it was.
    for (const auto& c : cases) EXPECT_EQ(stopReason(c.lines), c.reason) << c.lines.front();
}

TEST(TestReport, TheGraphKeepsAOneRecordSpikeOfALongTest) {
    // 20,000 records of a flat wear with one record at 10: drawn from the thinned records, the
    // curve must still reach the top of its scale (0 to 10) at the spike.
    std::vector<double> times, values;
    for (int i = 0; i < 20000; ++i) {
        // 1/1440 of a day is one minute, so the records are a minute apart.
        times.push_back(46027.5 + i / 1440.0);
        values.push_back(i == 12345 ? 10 : 0.5);
    }
    PdfPages pdf;
    drawReportGraph(pdf, {100, 100, 400, 150}, "Wear", "in", times, {{"Wear", 0x1d4ed8, &values}});
    const std::string bytes = pdf.bytes();
    // The top of the plot is 100 points below the page's top: 742 in the PDF's own coordinates.
    EXPECT_NE(bytes.find(" 742 l\n"), std::string::npos);
    // Thinned: far fewer corners than records.
    std::size_t corners = 0;
    // Every " l\n" in the page content is counted as one corner, axis lines included, so the bound
    // covers more than the curve.
    for (auto at = bytes.find(" l\n"); at != std::string::npos; at = bytes.find(" l\n", at + 1)) ++corners;
    EXPECT_LT(corners, 4200u);
}

TEST(TestReport, ScaleStepsCoverTheValues) {
    struct Case {
        double low, high;
        std::vector<double> steps;
    };
    // The ends are rounded outward to a multiple of the step: -3 to 7 becomes -4 to 8 in steps of
    // 2, and a span of zero, 212 to 212, still gets a scale of 200 to 225.
    const Case cases[] = {{0, 10, {0, 2, 4, 6, 8, 10}},
                          {0.013, 0.047, {0.01, 0.02, 0.03, 0.04, 0.05}},
                          {212, 212, {200, 205, 210, 215, 220, 225}},
                          {-3, 7, {-4, -2, 0, 2, 4, 6, 8}}};
    for (const auto& c : cases) {
        const auto steps = scaleSteps(c.low, c.high, 5);
        ASSERT_EQ(steps.size(), c.steps.size()) << c.low << " " << c.high;
        for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], c.steps[i], 1e-9);
    }
}

TEST(TestReport, TextIsWrittenInTheFacesLatin1Range) {
    // The literal is split so that the F is not read as a further hex digit of the \xB0 escape.
    EXPECT_EQ(latin1Text("IR temperature (°F)"),
              "IR temperature (\xB0"
              "F)");
    EXPECT_EQ(latin1Text("Stufe ß, 5 µm"), "Stufe \xDF, 5 \xB5m");
    // Each character outside Latin-1 becomes a single '?', not one per UTF-8 byte.
    EXPECT_EQ(latin1Text("η ≈ 1e6"), "? ? 1e6");
    // The tab becomes a plain space.
    EXPECT_EQ(latin1Text("a\tb"), "a b");
}

// The whole report read back as a reader of the PDF would: every part with the test's own
// figures, in both unit systems.
TEST(TestReport, HoldsEveryPartWithTheTestsFigures) {
    ArchivedTestFolder folder;
    writeChecks(folder);
    const fs::path stem = folder.installDir / (std::string(ArchivedTestFolder::archive) + "T17");
    struct Case {
        UnitSystem units;
        std::vector<std::string> expected;
    };
    // Metric figures follow from the inch ones: a centre distance of 4.000 in is 101.60 mm, and a
    // mean of 0.0024 in is 0.06096 mm, shown as 0.0610.
    const Case cases[] = {
        {UnitSystem::inch,
         {"Test Report: T17", "Diametral pitch (1/in)", "Center distance (in)", "4.000", "Test torque (in-lb)",
          "Wear (in)", "Temperatures (\u00b0F)", "Mean (in)", "0.00240", "0.00210", "0.00280"}},
        {UnitSystem::metric,
         {"Test Report: T17", "Module (mm)", "3.175", "Center distance (mm)", "101.60", "Test torque (N-m)", "11.3",
          "Wear (mm)", "Temperatures (\u00b0C)", "Mean (mm)", "0.0610"}},
    };
    for (const auto& c : cases) {
        const auto path = writeTestReport("T17", stem, c.units);
        EXPECT_EQ(path, stem.string() + ".pdf");
        // Besides the report itself, no .pdf.tmp file may be left beside it.
        EXPECT_FALSE(fs::exists(stem.string() + ".pdf.tmp"));
        const std::string text = pdfText(path);
        std::vector<std::string> expected = c.expected;
        // Strings expected in both unit systems; "6.0" and "10.0" are the peak-to-peak errors of
        // the records written by writeChecks.
        for (const char* common : {"Number of teeth",
                                   "steel",
                                   "bronze",
                                   "Operator",
                                   "smith",
                                   "Date test was run",
                                   "1/5/2026",
                                   "Who ran the test",
                                   "jones",
                                   "Oil dark.",
                                   "2026-01-05 12:00:00",
                                   "2026-01-05 12:02:00",
                                   "Stopped by the operator",
                                   "stopped by operator",
                                   "Cycles reached (no failure)",
                                   "2,000",
                                   "Efficiency (%)",
                                   "Hours from the first record",
                                   "IR temperature",
                                   "2026-01-05 12:14",
                                   "6.0",
                                   "10.0",
                                   "2 events: test 1, operator 1",
                                   "Test T17 started by smith",
                                   "2026-01-05T12:02:00 operator: Stop"})
            expected.push_back(common);
        for (const auto& part : expected) EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        // The operator's Stop at its time in the log.
        const auto stop = text.find("Stop or Abort chosen");
        ASSERT_NE(stop, std::string::npos) << text;
        // The search is limited to the line holding "Stop or Abort chosen", so the stop's time
        // must stand on that same line.
        EXPECT_NE(text.substr(stop, text.find('\n', stop) - stop).find("2026-01-05 12:02:00"), std::string::npos)
            << text;
    }
    int status = 0;
    // This runs after the loop, so it checks the metric report, the last one written to the path.
    const auto info = commandOutput(std::string(GT_PDFINFO) + " '" + stem.string() + ".pdf' 2>&1", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(info.find("Error"), std::string::npos) << info;
}

// A log of many faults is told in brief: the first forty, then how many more the log holds.
TEST(TestReport, ListsTheFirstFortyStopsAndFaults) {
    ArchivedTestFolder folder;
    const std::string stem = std::string(ArchivedTestFolder::archive) + "T17";
    std::string log;
    for (int i = 1; i <= 45; ++i)
        log += eventLine(46027.5 + i / 1440.0, "fault", "Fault " + std::to_string(i)) + "\r\n";
    folder.installDir.write(stem + ".log", log);
    const std::string text = pdfText(writeTestReport("T17", folder.installDir / stem, UnitSystem::inch));
    EXPECT_NE(text.find("fault: Fault 40\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("fault: Fault 41\n"), std::string::npos) << text;
    // 45 faults less the 40 listed leaves 5.
    EXPECT_NE(text.find("... and 5 more, in the event log"), std::string::npos) << text;
    // The last event is still told.
    EXPECT_NE(text.find("fault: Fault 45\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace gt
