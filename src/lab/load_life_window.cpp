/*
 * Draws the two charts of the load-life window and builds the window around them. showLoadLife
 * groups the chosen tests with loadLifeLevels and keeps the levels in one shared vector. It then
 * lays out the form and draws both pictures from that vector; the Export handler reads the same
 * levels, so the CSV matches what is drawn. Both charts share one cycle axis from cycleRange, in
 * log10 cycles, and colour each torque level by its index, so a level looks the same on both
 * charts.
 */
#include "lab/load_life_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include "core/text_file.h"
#include "ui/dialogs.h"
#include "ui/output_folder.h"
#include "ui/window_printing.h"

namespace gt {

namespace {

// The key the window is loaded, found and unloaded under; the Print and Close handlers use it too.
constexpr const char* windowName = "lifechart";
// Level i takes colour i; levelColor wraps around past the end of this list.
constexpr Color levelColors[] = {0x1d4ed8, 0xb91c1c, 0x15803d, 0x7c3aed, 0xb45309, 0x0e7490};
constexpr Color axisColor = 0x374151;
constexpr Color gridColor = 0xd1d5db;
constexpr const char* characteristicLifeMark = "\u03b7";  // eta

// With these six colours, the seventh level (index 6) takes the first colour again.
Color levelColor(std::size_t level) { return levelColors[level % std::size(levelColors)]; }

// %g keeps six significant digits and drops trailing zeros: 63.2 shows as "63.2", 7 as "7", and
// 1234567 as "1.23457e+06".
std::string shortNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Whole decades of the cycle axis, as log10 of cycles. The default of 5 to 7 (1e5 to 1e7 cycles)
// is what a chart with no lives gets.
struct CycleRange {
    double lowDecade = 5;  // log10
    double highDecade = 7;
};

// Widens the smallest and largest life out to whole decades: lives from 2e5 to 3e6 give
// floor(5.30) = 5 and ceil(6.48) = 7.
CycleRange cycleRange(const std::vector<TorqueLevel>& levels) {
    double low = INFINITY, high = -INFINITY;
    for (const auto& level : levels)
        for (const auto& life : level.lives) {
            low = std::min(low, life.cycles);
            high = std::max(high, life.cycles);
        }
    // With no lives at all, low is still infinity and the default range is used.
    if (!(low < INFINITY)) return {};
    CycleRange range{std::floor(std::log10(low)), std::ceil(std::log10(high))};
    // When every life is, for example, exactly 1e6, both ends come out as 6, so the range is made
    // one decade wide and the width used for scaling is never zero.
    if (range.highDecade <= range.lowDecade) range.highDecade = range.lowDecade + 1;
    return range;
}

// An x mark with half-width dx and half-height dy, both in chart units, so each axis gets its own
// half-size.
void cross(Picture& picture, double x, double y, double dx, double dy, Color color) {
    picture.line(x - dx, y - dy, x + dx, y + dy, color);
    picture.line(x - dx, y + dy, x + dx, y - dy, color);
}

// An ellipse with radii dx and dy, drawn as a twelve-sided polygon with one straight line per
// step.
void circle(Picture& picture, double x, double y, double dx, double dy, Color color) {
    constexpr int corners = 12;
    for (int i = 0; i < corners; ++i) {
        const double a = 2 * M_PI * i / corners, b = 2 * M_PI * (i + 1) / corners;
        picture.line(x + dx * std::cos(a), y + dy * std::sin(a), x + dx * std::cos(b), y + dy * std::sin(b), color);
    }
}

// The decades of the cycle axis with their gridlines, between y0 and y1 of the picture.
void cycleAxis(Picture& picture, const CycleRange& range, double y0, double y1, double labelY) {
    // Each whole decade, the last one included, gets a gridline and a label such as "1e5" placed
    // at labelY.
    for (double decade = range.lowDecade; decade <= range.highDecade; ++decade) {
        picture.line(decade, y0, decade, y1, gridColor);
        picture.print(decade - 0.08, labelY, "1e" + shortNumber(decade), axisColor);
        // Minor ticks sit at log10 of 2 to 9 within a decade and are 2 % of the axis tall. No
        // decade after the last gets them, so none pass the right end.
        if (decade < range.highDecade)
            for (int k = 2; k <= 9; ++k) {
                const double x = decade + std::log10(k);
                picture.line(x, y0, x, y0 + (y1 - y0) * 0.02, axisColor);
            }
    }
}

}  // namespace

void drawLoadLifeChart(Picture& picture, const std::vector<TorqueLevel>& levels) {
    // Each call redraws the chart from nothing.
    picture.clear();
    const CycleRange range = cycleRange(levels);
    // The torque axis starts at zero and ends 20 % above the highest level, and never below 1.2;
    // with levels up to 5000 in-lb it ends at 6000.
    double topTorque = 1;
    for (const auto& level : levels) topTorque = std::max(topTorque, level.torque);
    topTorque *= 1.2;
    const double width = range.highDecade - range.lowDecade;
    // Room left of the axis for the torque labels and below it for the decades.
    // Room right of the last decade for a suspension's arrow.
    picture.scale(range.lowDecade - 0.14 * width, topTorque * 1.08, range.highDecade + 0.1 * width, -topTorque * 0.12);
    // Decade labels go 3 % of the torque axis below zero, inside the room left below the axis.
    cycleAxis(picture, range, 0, topTorque, -topTorque * 0.03);
    picture.line(range.lowDecade, 0, range.highDecade, 0, axisColor);
    picture.line(range.lowDecade, 0, range.lowDecade, topTorque, axisColor);
    picture.print(range.lowDecade - 0.13 * width, topTorque * 1.06, "Torque (in-lb)", axisColor);
    picture.print(range.highDecade - 0.2 * width, -topTorque * 0.07, "Cycles", axisColor);
    // Marker half-sizes are 1.2 % of the decade span across and 2 % of the torque axis up, so
    // marks keep a similar size whatever the scales.
    const double dx = width * 0.012, dy = topTorque * 0.02;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& level = levels[i];
        const Color color = levelColor(i);
        // The level's torque is printed left of the axis in the level's colour, with a short tick
        // at its height.
        picture.print(range.lowDecade - 0.12 * width, level.torque + dy, shortNumber(level.torque), color);
        picture.line(range.lowDecade - 0.01 * width, level.torque, range.lowDecade, level.torque, axisColor);
        for (const auto& life : level.lives) {
            // A life is placed at x = log10 cycles, so a life of 2e6 lands at 6.30, between the
            // 1e6 and 1e7 gridlines.
            const double x = std::log10(life.cycles);
            // A failure is a cross. Any other life is a suspension: a circle, plus an arrow whose
            // shaft runs from the circle's edge to 4 dx and whose head strokes come back to 3 dx,
            // 0.6 dy above and below.
            if (life.failed) {
                cross(picture, x, level.torque, dx, dy, color);
            } else {
                circle(picture, x, level.torque, dx, dy, color);
                picture.line(x + dx, level.torque, x + 4 * dx, level.torque, color);
                picture.line(x + 4 * dx, level.torque, x + 3 * dx, level.torque + dy * 0.6, color);
                picture.line(x + 4 * dx, level.torque, x + 3 * dx, level.torque - dy * 0.6, color);
            }
        }
        if (level.fit) {
            // The characteristic life (63.2 % failed) of the level's fit, as a tick named as the
            // legend names it: unnamed, it passed for a confidence bar or a stray mark.
            const double x = std::log10(level.fit->scale.value);
            // The tick spans 2 dy each side of the level's torque, and the η label stands 5.5 dy
            // above the torque, clear of the tick's top.
            picture.line(x, level.torque - 2 * dy, x, level.torque + 2 * dy, color);
            picture.print(x - dx * 0.6, level.torque + 5.5 * dy, characteristicLifeMark, color);
        }
    }
}

void drawWeibullPlot(Picture& picture, const std::vector<TorqueLevel>& levels) {
    picture.clear();
    // Uses the same cycle range as the load-life chart, so the decades of the two plots line up.
    const CycleRange range = cycleRange(levels);
    // Unreliability from 1 % to 99 %, on the axis ln(-ln(1 - F)).
    const auto paper = [](double unreliability) { return std::log(-std::log1p(-unreliability)); };
    // paper(0.01) is about -4.60 and paper(0.99) about 1.53, so the low percentages take most of
    // the height.
    const double bottom = paper(0.01), top = paper(0.99);
    const double width = range.highDecade - range.lowDecade, height = top - bottom;
    picture.scale(range.lowDecade - 0.12 * width, top + 0.08 * height, range.highDecade + 0.03 * width,
                  bottom - 0.12 * height);
    // The 63.2 % gridline falls at about paper 0, where a fitted line crosses its scale (t equals
    // the scale).
    for (double percent : {1.0, 5.0, 10.0, 20.0, 50.0, 63.2, 90.0, 99.0}) {
        const double y = paper(percent / 100);
        picture.line(range.lowDecade, y, range.highDecade, y, gridColor);
        picture.print(range.lowDecade - 0.11 * width, y + 0.03 * height, shortNumber(percent) + " %", axisColor);
    }
    // log10 e, about 0.4343, converts the x axis (log10 cycles) to the natural logarithm the line
    // uses: ln t = x / log10e.
    const double log10e = std::log10(std::exp(1.0));
    cycleAxis(picture, range, bottom, top, bottom - 0.02 * height);
    picture.line(range.lowDecade, bottom, range.lowDecade, top, axisColor);
    picture.line(range.lowDecade, bottom, range.highDecade, bottom, axisColor);
    picture.print(range.lowDecade - 0.11 * width, top + 0.07 * height, "Unreliability", axisColor);
    const double dx = width * 0.012, dy = height * 0.02;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& level = levels[i];
        const Color color = levelColor(i);
        for (const auto& point : medianRanks(level.lives))
            cross(picture, std::log10(point.cycles), paper(point.unreliability), dx, dy, color);
        // A level without a fit still shows its points; only the line needs the fit.
        if (!level.fit) continue;
        // ln(-ln(1 - F)) = shape (ln t - ln scale): a straight line on this paper.
        const double shape = level.fit->shape.value, logScale = std::log(level.fit->scale.value);
        const auto lineY = [&](double x) { return shape * (x / log10e - logScale); };
        // x0 and x1 are where the line meets the 1 % and 99 % edges, found by solving lineY(x) =
        // bottom or top, which gives x = log10e (ln scale + bottom / shape). They are then clipped
        // to the decade range.
        const double x0 = std::max(range.lowDecade, logScale * log10e + bottom / shape * log10e);
        const double x1 = std::min(range.highDecade, logScale * log10e + top / shape * log10e);
        // When the clipped stretch is empty, for example when the line lies wholly outside the
        // decades, no line is drawn, but the label still is.
        if (x1 > x0) picture.line(x0, lineY(x0), x1, lineY(x1), color);
        // The torque label sits near the line's right end and is held below the top edge.
        picture.print(x1 - 0.1 * width, std::min(top, lineY(x1)) - 0.03 * height, shortNumber(level.torque), color);
    }
}

void showLoadLife(Tester& tester, const std::vector<CatalogueEntry>& entries) {
    // Shared so that the Export handler, which outlives this call, still holds the levels.
    auto levels = std::make_shared<std::vector<TorqueLevel>>(loadLifeLevels(entries));
    // Opening the analysis again replaces a window that is already open rather than adding a
    // second one.
    if (tester.windows.find(windowName)) tester.windows.unload(windowName);
    auto form = std::make_unique<Form>(windowName, "Load-Life and Weibull Analysis", Rect{450, 450, 13200, 8400});
    form->add(ControlKind::Label, "loadlifel",
              "Load-life: torque against cycles (x failed, o suspended, | \u03b7 of the fit)", {120, 60, 6300, 285});
    form->add(ControlKind::PictureBox, "loadlife", "", {120, 360, 6360, 4560});
    form->add(ControlKind::Label, "weibulll", "Weibull probability plot (median ranks, fitted lines)",
              {6600, 60, 6300, 285});
    form->add(ControlKind::PictureBox, "weibull", "", {6600, 360, 6360, 4560});
    auto& summary = form->add(ControlKind::ListBox, "summary", "", {120, 5040, 12840, 2220});
    for (const auto& line : loadLifeSummary(*levels)) summary.addItem(line);
    // With no levels the list would be blank, so this line says why.
    if (levels->empty()) summary.addItem("None of the tests shown has a known ending and cycles reached.");
    form->add(ControlKind::Button, "print", "&Print", {8640, 7440, 1335, 420});
    form->add(ControlKind::Button, "export", "&Export", {10080, 7440, 1335, 420});
    form->add(ControlKind::Button, "close", "&Close", {11520, 7440, 1335, 420});
    // From here on the form belongs to tester.windows, and `window` refers to the loaded form.
    Form& window = tester.windows.load(std::move(form));
    // The pictures are drawn only after loading, on the loaded form's controls.
    drawLoadLifeChart(window("loadlife").picture, *levels);
    drawWeibullPlot(window("weibull").picture, *levels);
    // The handlers capture tester by reference and look the window up by its name.
    window("print").onClick = [&tester] { printWindow(tester, windowName); };
    // Export captures the levels pointer by value, which keeps the levels alive for later clicks.
    window("export").onClick = [&tester, levels] {
        int style = style::ok;
        const auto folder = outputFolder(tester);
        // When there is no folder, the handler returns without writing or telling anything.
        if (!folder) return;
        const auto file = *folder / "loadlife.csv";
        try {
            // The CSV text is built before any file is opened, so a failure in loadLifeCsv writes
            // nothing.
            const auto text = loadLifeCsv(*levels);
            auto temporary = file;
            temporary += ".tmp";
            // The text is first written to loadlife.csv.tmp beside the target, then handed to
            // putTemporaryInPlace along with the final name.
            std::ofstream(temporary, std::ios::binary) << text;
            putTemporaryInPlace(temporary, file);
            showMessage(tester, "The analysis was exported to " + file.string() + ".", "Load-Life", style);
        } catch (const std::exception& error) {
            showMessage(tester, std::string("The analysis could not be exported: ") + error.what(), "ERROR!", style);
        }
    };
    // Close unloads the window by its name.
    window("close").onClick = [&tester] { tester.windows.unload(windowName); };
    window.visible = true;
}

}  // namespace gt
