/*
 * Builds a test's PDF report from the test's stored files and can write it beside them.
 * testReportPdf reads the stored test and converts it to the chosen units. It looks the test up in
 * the catalogue, then lays out the title, set-up, run summary, notes, graphs, per-check results
 * and event log in that order through one ReportWriter. The writer holds the vertical position
 * that every section shares. Each section asks it for room, so a block moves to a new page instead
 * of running past the bottom margin. writeTestReport builds the whole PDF in memory before it
 * writes a temporary file and puts that file in place.
 */
#include "lab/test_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "core/errors.h"
#include "core/format_mask.h"
#include "core/serial_date.h"
#include "core/text_file.h"
#include "core/units.h"
#include "lab/pdf_pages.h"
#include "lab/report_contents.h"
#include "lab/report_graph.h"
#include "lab/test_catalogue.h"
#include "testrun/setup_units.h"

namespace gt {

namespace {

namespace fs = std::filesystem;

// Page coordinates are in points, with y growing down the page: room() compares y_ against
// pageHeight minus this margin, and the margin is also kept at the left and right.
constexpr double margin = 50;
constexpr double bodySize = 9.5;
constexpr double lineHeight = 13.5;
constexpr double headingSize = 12.5;
constexpr Color headingColor = 0x1d4ed8;
constexpr Color ruleColor = 0x9ca3af;
constexpr Color mutedColor = 0x4b5563;
constexpr Color wearColor = 0x1d4ed8;
constexpr Color efficiencyColor = 0x15803d;
constexpr Color temperatureColors[] = {0xb91c1c, 0xb45309};
// Caps the stops and faults that the event-log section lists one by one; any beyond it are only
// counted.
constexpr std::size_t mostStopsAndFaultsShown = 40;

// Formats one double with a printf format, e.g. fixed("%.2f", 3.14159) gives "3.14"; the text is
// capped by the 64-character buffer.
std::string fixed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A serial of 0 or less means the time is unknown and is shown as "-".
std::string timeText(double serial) { return serial > 0 ? dateTimeText(serial) : "-"; }

// Writes the report top to bottom, starting a new page when the next block does not fit.
class ReportWriter {
public:
    // The first page, with its header, is started at once, so y_ is set before any section writes.
    explicit ReportWriter(std::string testName) : testName_(std::move(testName)) { newPage(); }

    PdfPages& pdf() { return pdf_; }
    double y() const { return y_; }
    // Moves down without asking for room; callers that need the space guaranteed call room()
    // first.
    void skip(double points) { y_ += points; }

    // Starts a new page when the next block would cross the bottom margin; e.g. at y_ 700 a
    // 13.5-point row moves on if 713.5 exceeds pageHeight - 50.
    void room(double points) {
        if (y_ + points > PdfPages::pageHeight - margin) newPage();
    }

    void heading(const std::string& text) {
        // Asks for four lines, so a heading is never left at the foot of a page with nothing under
        // it.
        room(lineHeight * 4);
        y_ += 10;
        pdf_.text(margin, y_, text, headingSize, true, headingColor);
        y_ += 4;
        pdf_.line(margin, y_, PdfPages::pageWidth - margin, y_, ruleColor, 0.5);
        y_ += lineHeight;
    }

    // A row of cells at the given left edges; the first cell in bold when `label`.
    void row(const std::vector<std::string>& cells, const std::vector<double>& lefts, bool label = true,
             bool bold = false) {
        room(lineHeight);
        // Cells beyond the given lefts are dropped. Each cell may use the gap to the next left
        // less 6 points, and the last cell gets 0, which fitted() treats as uncut. With {0, 170,
        // 330} the cells fit into 164 and 154 points, and the third is uncut.
        for (std::size_t i = 0; i < cells.size() && i < lefts.size(); ++i)
            pdf_.text(margin + lefts[i], y_, fitted(cells[i], i + 1 < lefts.size() ? lefts[i + 1] - lefts[i] - 6 : 0),
                      bodySize, bold || (label && i == 0), bold || (label && i == 0) ? mutedColor : colors::black);
        y_ += lineHeight;
    }

    // A paragraph wrapped at the text width.
    void paragraph(const std::string& text, double indent = 0, Color color = colors::black) {
        // Greedy word wrap: words are added to the line until the next one would make it wider
        // than the text width less the indent.
        const double width = PdfPages::pageWidth - 2 * margin - indent;
        std::string line;
        std::size_t at = 0;
        // Running while at <= size lets an empty text, or one ending in a space, still yield a
        // final (empty) word; the npos break ends the loop.
        while (at <= text.size()) {
            const auto space = text.find(' ', at);
            const std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
            const std::string candidate = line.empty() ? word : line + " " + word;
            // A word starts a new line only when the line already holds something, so a single
            // word wider than the width is put on a line by itself uncut.
            if (!line.empty() && textWidth(candidate, bodySize) > width) {
                put(line, indent, color);
                line = word;
            } else {
                line = candidate;
            }
            if (space == std::string::npos) break;
            at = space + 1;
        }
        // The last line is always put, so even an empty text takes one line height.
        put(line, indent, color);
    }

private:
    // Each wrapped line asks for room on its own, so a long paragraph can continue on the next
    // page.
    void put(const std::string& line, double indent, Color color) {
        room(lineHeight);
        pdf_.text(margin + indent, y_, line, bodySize, false, color);
        y_ += lineHeight;
    }

    // A cell cut short with "..." where it would run into the next.
    static std::string fitted(std::string text, double width) {
        // A width of 0 or less means no limit.
        if (width <= 0 || textWidth(text, bodySize) <= width) return text;
        while (!text.empty() && textWidth(text + "...", bodySize) > width) text.pop_back();
        return text + "...";
    }

    // Every page gets the test name at the left and "Page n" right-aligned by its measured width,
    // both at y 30; the body then starts at margin + 10, i.e. 60.
    void newPage() {
        pdf_.newPage();
        const std::string header = "Test report: " + testName_;
        pdf_.text(margin, 30, header, 8, false, mutedColor);
        const std::string page = "Page " + std::to_string(pdf_.pageCount());
        pdf_.text(PdfPages::pageWidth - margin - textWidth(page, 8), 30, page, 8, false, mutedColor);
        y_ = margin + 10;
    }

    std::string testName_;
    PdfPages pdf_;
    double y_ = 0;
};

// The set-up's values are texts in inch units; when metric, each goes through a text conversion,
// otherwise it is shown as stored.
struct SetupUnits {
    bool metric = false;
    std::string pitch(const std::string& dp) const { return metric ? moduleListText(dp) : dp; }
    std::string torque(const std::string& inchPounds) const {
        return metric ? newtonMetreText(inchPounds) : inchPounds;
    }
    std::string distance(const std::string& inches) const { return metric ? millimetreText(inches) : inches; }
};

// Set-up rows are read by setupRow. The gear rows hold the left gear in [0] and the right in [1].
// The later rows pack two fields, e.g. nameAndOperator holds the test name in [0] and the operator
// in [1]. Speed and duration are shown unconverted.
void setupTable(ReportWriter& out, const StoredTest& test, UnitSystem units) {
    const SetupUnits convert{units == UnitSystem::metric};
    const auto& setup = test.setup;
    const std::vector<double> columns{0, 170, 330};
    out.heading("Set-up");
    out.row({"", "Left gear", "Right gear"}, columns, false, true);
    out.row({"Number of teeth", setup[setupRow::teeth][0], setup[setupRow::teeth][1]}, columns);
    // Metric shows module, converted from the diametral pitch text, in place of diametral pitch.
    if (convert.metric)
        out.row({"Module (mm)", convert.pitch(setup[setupRow::dp][0]), convert.pitch(setup[setupRow::dp][1])}, columns);
    else
        out.row({"Diametral pitch (1/in)", setup[setupRow::dp][0], setup[setupRow::dp][1]}, columns);
    out.row({"Pressure angle (°)", setup[setupRow::pressureAngle][0], setup[setupRow::pressureAngle][1]}, columns);
    out.row({"Material", setup[setupRow::material][0], setup[setupRow::material][1]}, columns);
    out.skip(4);
    const std::vector<double> pairs{0, 170};
    out.row({"Test name", setup[setupRow::nameAndOperator][0]}, pairs);
    out.row({"Operator", setup[setupRow::nameAndOperator][1]}, pairs);
    out.row({convert.metric ? "Center distance (mm)" : "Center distance (in)",
             convert.distance(setup[setupRow::centerDistanceAndSpeed][0])},
            pairs);
    out.row({"Left gear speed (RPM)", setup[setupRow::centerDistanceAndSpeed][1]}, pairs);
    out.row({convert.metric ? "Test torque (N-m)" : "Test torque (in-lb)",
             convert.torque(setup[setupRow::torqueAndDuration][0])},
            pairs);
    out.row({"Test duration set (h)", setup[setupRow::torqueAndDuration][1]}, pairs);
}

// When the operator chose Stop or Abort, as the log tells; "-" when it tells none.
std::string operatorStopTime(const std::vector<std::string>& log) {
    // Takes the first stop or fault whose kind is "operator"; later ones are not shown here.
    for (const auto& event : summarizeEventLog(log).stopsAndFaults)
        if (event.kind == "operator") {
            std::string time = event.time;
            // An ISO 8601 time whose eleventh character is 'T' gets a space there, so the date and
            // the clock read apart.
            if (time.size() > 10 && time[10] == 'T') time[10] = ' ';
            return time;
        }
    return "-";
}

// The label of the cycles row depends on whether the ending counts as a failure; the cycles are
// grouped by the "#,##0" mask.
void runSummary(ReportWriter& out, const CatalogueEntry& entry, const std::vector<std::string>& log) {
    const std::string reason = stopReason(log);
    const std::vector<double> pairs{0, 170};
    out.heading("The test");
    out.row({"Started (first record)", timeText(entry.started)}, pairs);
    out.row({"Ended (last record)", timeText(entry.ended)}, pairs);
    out.row({"Stop or Abort chosen", operatorStopTime(log)}, pairs);
    out.row({"Time run (h)", fixed("%.2f", entry.hoursRun)}, pairs);
    out.row({"Stop reason", reason.empty() ? "not recorded" : reason}, pairs);
    out.row({"How it ended", endingText(entry.ending)}, pairs);
    out.row({isFailure(entry.ending) ? "Cycles to failure" : "Cycles reached (no failure)",
             formatNumber(entry.cycles, "#,##0")},
            pairs);
}

// The notes after the set-up in .stp: the date the test was run, who ran it, then comments.
void notesSection(ReportWriter& out, const StoredTest& test) {
    // The operator from the set-up is shown even when no notes exist. Notes go by position: [0]
    // the date run, [1] who ran it, and from [2] on, comments, each an indented paragraph.
    out.heading("Operator and notes");
    const std::vector<double> pairs{0, 170};
    out.row({"Operator (set-up)", test.setup[setupRow::nameAndOperator][1]}, pairs);
    if (test.notes.empty()) {
        out.paragraph("No end-of-test notes were written.", 0, mutedColor);
        return;
    }
    out.row({"Date test was run", test.notes[0]}, pairs);
    if (test.notes.size() > 1) out.row({"Who ran the test", test.notes[1]}, pairs);
    if (test.notes.size() > 2) {
        out.row({"Comments", ""}, pairs);
        for (std::size_t i = 2; i < test.notes.size(); ++i) out.paragraph(test.notes[i], 12);
    }
}

// Exact-name lookup; nullptr when the test has no such quantity, and the graph section then leaves
// that graph out.
const Quantity* quantity(const StoredTest& test, const std::string& name) {
    for (const auto& q : test.quantities)
        if (q.name == name) return &q;
    return nullptr;
}

// One graph each for wear and efficiency when recorded, and one shared graph for either or both
// temperatures.
void graphsSection(ReportWriter& out, const StoredTest& test) {
    constexpr double graphHeight = 150, graphGap = 58;
    // The graphs are read together: they start a page of their own rather than part on one and
    // the rest on the next.
    int graphs = 0;
    for (const char* name : {"Wear", "Efficiency"}) graphs += quantity(test, name) ? 1 : 0;
    if (quantity(test, "IR temperature") || quantity(test, "2nd temperature")) ++graphs;
    // Room for the heading and every graph at once, e.g. two graphs need 40.5 + 2 × 208 = 456.5
    // points, else a new page starts first.
    out.room(lineHeight * 3 + graphs * (graphHeight + graphGap));
    out.heading("Over the whole test");
    // The graph box starts 40 points in from the left margin and ends at the right margin.
    const double width = PdfPages::pageWidth - 2 * margin - 40;
    // Each graph checks room again, leaves 18 points above its box, and advances graphHeight +
    // graphGap in all.
    const auto graph = [&](const std::string& title, const std::string& unit, std::vector<ReportCurve> curves) {
        out.room(graphHeight + graphGap);
        out.skip(18);
        drawReportGraph(out.pdf(), {margin + 40, out.y(), width, graphHeight}, title, unit, test.times, curves);
        out.skip(graphHeight + graphGap - 18);
    };
    if (const auto* wear = quantity(test, "Wear")) graph("Wear", wear->unit, {{"Wear", wearColor, &wear->values}});
    if (const auto* efficiency = quantity(test, "Efficiency"))
        graph("Efficiency", efficiency->unit, {{"Efficiency", efficiencyColor, &efficiency->values}});
    std::vector<ReportCurve> temperatures;
    std::string unit;
    for (const char* name : {"IR temperature", "2nd temperature"})
        if (const auto* q = quantity(test, name)) {
            // The colour goes by how many temperatures were found before, so the two names take
            // the two colours in order.
            temperatures.push_back({q->name, temperatureColors[temperatures.size()], &q->values});
            // The axis unit is that of the last temperature found; both curves share it.
            unit = q->unit;
        }
    if (!temperatures.empty()) graph("Temperatures", unit, temperatures);
}

// Backlash values are stored in inches and are multiplied into millimetres when metric, shown with
// four decimals in mm or five in inches.
void passesSection(ReportWriter& out, const std::vector<PassResult>& passes, UnitSystem units) {
    out.heading("Backlash and transmission error, per check");
    if (passes.empty()) {
        out.paragraph("The test took no backlash or transmission-error check.", 0, mutedColor);
        return;
    }
    const bool metric = units == UnitSystem::metric;
    const double scale = metric ? millimetresPerInch : 1;
    const char* format = metric ? "%.4f" : "%.5f";
    const std::string unit = metric ? "mm" : "in";
    const std::vector<double> columns{0, 40, 150, 190, 250, 305, 360, 420};
    out.row({"Check", "Taken", "Meas.", "Mean (" + unit + ")", "Least", "Most", "TE records", "TE p-p (counts)"},
            columns, false, true);
    for (const auto& pass : passes) {
        // A check with no backlash measurement shows "-" in the three backlash columns; one
        // without error records shows "-" for the peak-to-peak.
        const bool backlash = pass.backlashMeasurements > 0;
        out.row({std::to_string(pass.pass), pass.started > 0 ? dateTimeText(pass.started).substr(0, 16) : "-",
                 std::to_string(pass.backlashMeasurements), backlash ? fixed(format, pass.backlashMean * scale) : "-",
                 backlash ? fixed(format, pass.backlashLow * scale) : "-",
                 backlash ? fixed(format, pass.backlashHigh * scale) : "-", std::to_string(pass.errorRecords),
                 pass.errorRecords > 0 ? fixed("%.1f", pass.errorPeakToPeak) : "-"},
                columns, false);
    }
}

void eventLogSection(ReportWriter& out, const std::vector<std::string>& lines) {
    out.heading("Event log in brief");
    const auto summary = summarizeEventLog(lines);
    if (summary.events == 0) {
        out.paragraph("The test kept no event log.", 0, mutedColor);
        return;
    }
    // The total, then each kind with its count, e.g. "7 events: a 4, b 3".
    std::string counts = std::to_string(summary.events) + " events:";
    for (std::size_t i = 0; i < summary.kinds.size(); ++i)
        counts += (i == 0 ? " " : ", ") + summary.kinds[i].first + " " + std::to_string(summary.kinds[i].second);
    out.paragraph(counts);
    const auto event = [&](const LoggedEvent& e) { out.paragraph(e.time + " " + e.kind + ": " + e.text, 12); };
    out.skip(3);
    // A single column at 0 keeps the label uncut and bold.
    out.row({"First event"}, {0}, true);
    event(summary.first);
    out.row({"Stops and faults"}, {0}, true);
    if (summary.stopsAndFaults.empty()) out.paragraph("none", 12, mutedColor);
    // A night of a device failing and recovering is the log's to tell whole, not the report's.
    const std::size_t shown = std::min(summary.stopsAndFaults.size(), mostStopsAndFaultsShown);
    for (std::size_t i = 0; i < shown; ++i) event(summary.stopsAndFaults[i]);
    if (shown < summary.stopsAndFaults.size())
        out.paragraph("... and " + std::to_string(summary.stopsAndFaults.size() - shown) +
                          " more, in the event log (Lab > Event Log, or the test's .log file)",
                      12, mutedColor);
    out.row({"Last event"}, {0}, true);
    event(summary.last);
}

}  // namespace

// Appends ".pdf" to the whole stem rather than replacing an extension, so "run.2" gives
// "run.2.pdf".
fs::path reportPath(const fs::path& stem) {
    fs::path path = stem;
    path += ".pdf";
    return path;
}

std::string testReportPdf(const std::string& name, const fs::path& stem, UnitSystem units) {
    auto test = readStoredTest(stem);
    // Converting before any section reads the test makes the set-up, graphs and units text agree;
    // pass results are read separately, and passesSection scales them itself.
    convertUnits(test, units);
    const auto entry = describeTest(name, stem);

    ReportWriter out(name);
    // The title is drawn straight on the PDF, 6 points below the current position, and skip() then
    // moves past it.
    out.pdf().text(margin, out.y() + 6, "Test Report: " + name, 20, true);
    out.skip(26);
    out.paragraph(entry.materials + ", " + entry.geometry + ".  Figures in " +
                      (units == UnitSystem::metric ? "metric units (mm, N-m, °C)." : "inch units (in, in-lb, °F)."),
                  0, mutedColor);
    setupTable(out, test, units);
    runSummary(out, entry, test.eventLog);
    notesSection(out, test);
    graphsSection(out, test);
    passesSection(out, readPassResults(stem), units);
    eventLogSection(out, test.eventLog);
    return out.pdf().bytes();
}

fs::path writeTestReport(const std::string& name, const fs::path& stem, UnitSystem units) {
    const auto path = reportPath(stem);
    // The PDF is built entirely before any file is touched, so a read failure leaves an existing
    // report as it was.
    const std::string bytes = testReportPdf(name, stem, units);
    auto temporary = path;
    temporary += ".tmp";
    beforeFileOperation(temporary);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing before the check makes a failure while flushing count too.
        out.close();
        if (!out) {
            // The removal's own error is ignored, so the FileWriteError is what the caller sees.
            std::error_code ignored;
            fs::remove(temporary, ignored);
            throw FileWriteError(path, "cannot write " + path.string());
        }
    }
    putTemporaryInPlace(temporary, path);
    return path;
}

}  // namespace gt
