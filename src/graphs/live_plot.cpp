#include "graphs/live_plot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/numeric_text.h"
#include "core/units.h"
#include "graphs/plot_scales.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

namespace gt {

namespace {

constexpr double chartTop = 1000;
// A reading far off its scale is kept within a hundred chart heights: drawn outside the picture
// all the same, without coordinates that overflow on the way to the screen.
constexpr double farOffChart = 100 * chartTop;

struct TickRow {
    double periodMinutes;
    double height;
};
constexpr TickRow tickRows[] = {{60, 10}, {360, 25}, {1440, 50}};
// More ticks than this across the chart merge into a bar: such a row tells the operator nothing.
constexpr double mostTicksInARow = 200;
// The time is written under the ticks of the longest period with at least this many ticks and
// at most that many, so that the numbers neither crowd nor go missing.
constexpr double fewestLabelledTicks = 2;
constexpr double mostLabelledTicks = 12;
constexpr double tickLabelTop = 120;  // chart heights; the tallest tick reaches 50
constexpr double minutesPerDay = 1440;
constexpr int traceWidth = 2;
// The wear limit's dashes and their gaps, as shares of the chart's width.
constexpr int wearLimitDashes = 60;

struct TraceLook {
    int readingLabel;  // index of lr
    Color color;
};
constexpr int traceCount = 3;
constexpr int secondTraceIndex = 1;
constexpr TraceLook traceLooks[traceCount] = {{2, colors::red}, {3, colors::blue}, {4, colors::magenta}};
constexpr int secondTemperatureLabel = 7;

Control& plotBox(Tester& tester) { return mainWindow(tester)("pic2"); }

void setChartScale(Tester& tester, Picture& picture) {
    picture.scale(0, chartTop, tester.state.plots.plotState[Plots::plotWidth], 0);
}

// Ticks stand at whole periods of test time, which need not fall on a record: rounding the step
// to whole records would let hour ticks drift (every 56 minutes with 7-minute records), and a
// record interval longer than the period would round the step to nothing.
// "6 h" under an hour's or a quarter day's tick, "2 d" under a day's.
std::string tickLabel(double minutes) {
    if (minutes >= minutesPerDay && std::fmod(minutes, minutesPerDay) == 0)
        return shortestNumber(minutes / minutesPerDay) + " d";
    return shortestNumber(minutes / 60) + " h";
}

void drawTimeTicks(Tester& tester, Control& plot) {
    const double interval = tester.state.defaults.recordIntervalMinutes;
    const double width = tester.state.plots.plotState[Plots::plotWidth];
    if (!(interval > 0) || !std::isfinite(width)) return;
    const TickRow* labelled = nullptr;
    for (const TickRow& row : tickRows) {
        if (interval * width <= row.periodMinutes) continue;
        const double ticks = std::floor(width * interval / row.periodMinutes + 1e-9);
        if (ticks > mostTicksInARow) continue;
        if (ticks >= fewestLabelledTicks && ticks <= mostLabelledTicks) labelled = &row;
        for (int tick = 1; tick <= ticks; ++tick) {
            const double x = tick * row.periodMinutes / interval;
            plot.picture.line(x, 0, x, row.height, plot.foreColor);
        }
    }
    if (!labelled) return;
    const double ticks = std::floor(width * interval / labelled->periodMinutes + 1e-9);
    // The last number would run past the chart's right edge.
    for (int tick = 1; tick < ticks; ++tick) {
        const double minutes = tick * labelled->periodMinutes;
        plot.picture.print(minutes / interval, tickLabelTop, tickLabel(minutes), plot.foreColor);
    }
}

// The wear limit across the chart at its height on the wear scale, dashed so that it is not
// taken for a trace.
void drawWearLimit(Tester& tester, Control& plot) {
    const auto& state = tester.state;
    const double limit = state.defaults.metricUnits ? state.test.wearLimit * millimetresPerInch : state.test.wearLimit;
    const auto& scale = state.plots.plotScaleLabel;
    const double top = numericValue(scale[0]);
    const double bottom = numericValue(scale[traceCount]);
    const double width = state.plots.plotState[Plots::plotWidth];
    if (!(limit > 0) || top == bottom || !(width > 0)) return;
    const double height = (limit - bottom) / (top - bottom) * chartTop;
    if (height < 0 || height > chartTop) return;
    const double dash = width / (2 * wearLimitDashes);
    for (int n = 0; n < wearLimitDashes; ++n)
        plot.picture.line(2 * n * dash, height, (2 * n + 1) * dash, height, traceLooks[0].color);
}

void showScaleTexts(Tester& tester) {
    auto& plots = tester.state.plots;
    const PlotScales scales = plotScales(tester.state);
    plots.plotScaleLabel = scales.texts;
    Form& main = mainWindow(tester);
    for (int i = 0; i < static_cast<int>(scales.texts.size()); ++i) main("lbl_wt", i).caption = scales.texts[i];
    if (scales.warning.empty()) return;
    // Told after the reading cycle has finished its record, so the message does not hold it up.
    tester.host.post([&tester, text = scales.warning] {
        int style = style::ok;
        showMessage(tester, text, "WARNING!", style);
    });
}

void prepareChart(Tester& tester, Control& plot) {
    setChartScale(tester, plot.picture);
    drawTimeTicks(tester, plot);
    showScaleTexts(tester);
    drawWearLimit(tester, plot);
    tester.state.plots.traceLine.fill(-1);
}

bool isDrawn(const TesterState& state, int trace) {
    return trace != secondTraceIndex || secondTrace(state) != SecondTrace::none;
}

int readingLabel(const TesterState& state, int trace) {
    if (trace == secondTraceIndex && secondTrace(state) == SecondTrace::secondTemperature)
        return secondTemperatureLabel;
    return traceLooks[trace].readingLabel;
}

double chartHeight(const std::string& shown, const std::string& top, const std::string& bottom) {
    const double topValue = numericValue(top);
    const double bottomValue = numericValue(bottom);
    const double height = std::floor((numericValue(shown) - bottomValue) / (topValue - bottomValue) * chartTop + 0.5);
    if (std::isnan(height)) return 0;
    return std::clamp(height, -farOffChart, farOffChart);
}

void placeTraces(Tester& tester) {
    auto& plots = tester.state.plots;
    Form& main = mainWindow(tester);
    for (int trace = 0; trace < traceCount; ++trace) {
        const std::string& shown = main("lr", readingLabel(tester.state, trace)).caption;
        plots.plotState[Plots::currentHeight + trace] =
            chartHeight(shown, plots.plotScaleLabel[trace], plots.plotScaleLabel[trace + traceCount]);
    }
}

// Each trace is one polyline that grows by a corner per record. One that is not in the picture
// any more (erased in the middle of a test) starts again from the previous record.
void extendTrace(Tester& tester, Picture& picture, int trace, double record) {
    auto& plots = tester.state.plots;
    const double previous = plots.plotState[Plots::previousHeight + trace];
    const double current = plots.plotState[Plots::currentHeight + trace];
    int& line = plots.traceLine[trace];
    const Color color = traceLooks[trace].color;
    const bool held = line >= 0 && static_cast<std::size_t>(line) < picture.ops.size() &&
                      picture.ops[line].kind == DrawOp::Kind::Polyline && picture.ops[line].color == color;
    if (!held) {
        picture.drawWidth = traceWidth;
        line = static_cast<int>(picture.polyline(record - 1, previous, color));
        picture.drawWidth = 1;
    }
    picture.extendPolyline(static_cast<std::size_t>(line), record, current);
}

void keepCurrentAsPrevious(Plots& plots) {
    for (int trace = 0; trace < traceCount; ++trace)
        plots.plotState[Plots::previousHeight + trace] = plots.plotState[Plots::currentHeight + trace];
}

}  // namespace

void plotReading(Tester& tester) {
    auto& plots = tester.state.plots;
    Control& plot = plotBox(tester);
    if (plots.plotState[Plots::recordsPlotted] == 0) prepareChart(tester, plot);
    const double record = ++plots.plotState[Plots::recordsPlotted];
    placeTraces(tester);
    // The first segment is flat: it has no earlier record to come from.
    if (record == 1) keepCurrentAsPrevious(plots);
    for (int trace = 0; trace < traceCount; ++trace)
        if (isDrawn(tester.state, trace)) extendTrace(tester, plot.picture, trace, record);
    keepCurrentAsPrevious(plots);
}

void clearPlot(Tester& tester) {
    Picture& picture = plotBox(tester).picture;
    setChartScale(tester, picture);
    picture.clear();
    // No scale stands without a test to read on it.
    Form& main = mainWindow(tester);
    for (int i = 0; i < 2 * traceCount; ++i) main("lbl_wt", i).caption.clear();
}

}  // namespace gt
