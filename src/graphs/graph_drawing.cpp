/*
 * Draws graphs through the charting library in a child window that fills the width and 98% of the
 * height of the "gg" window. drawPanels stacks one view per panel, each with its own titles and
 * axes. drawOverlay packs several curves into one set of interleaved arrays drawn in a single
 * view. Every library call whose result is checked goes through check, which names the failed step
 * to the operator and lets drawing go on. The child window's handle is kept in
 * tester.state.plots.graphChildWindow so the graph window's unload can close it, and both drawings
 * end with closeGraph.
 */
#include "graphs/graph_drawing.h"

#include <algorithm>

#include "devices/charting_library.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

constexpr const char* graphWindowName = "gg";
constexpr const char* timeAxisTitle = "Time (minutes)";
constexpr double usedHeight = 0.98;
constexpr double libraryScale = 1000.0;
constexpr int whiteBackground = 15;
constexpr int clearWhole = 1;
constexpr int titlesUpright = 6;
constexpr int axisTitleFont = 1;
constexpr int graphTitleFont = 0;
constexpr int timeAxisGridAndNumbers = 513;
constexpr int valueAxisGridAndNumbers = 257;
constexpr int showAsLines = 6;
constexpr int showInView = 8192;

// A failed call is reported by its step's name and the drawing goes on.
void check(Tester& tester, std::int32_t result, const char* step) {
    // Only the library's failed result is reported; any other result counts as success.
    if (result != chartingResult::failed) return;
    int style = style::ok;
    showMessage(tester, step, "error", style);
}

struct Extents {
    double width = 0;
    double height = 0;
};

// The width is used whole and the height scaled by usedHeight; a vertical extent of 5000 gives
// 4900.
Extents graphExtents(ChartingLibrary& chart) {
    return {static_cast<double>(chart.windowExtentX(graphWindowName)),
            chart.windowExtentY(graphWindowName) * usedHeight};
}

std::int32_t openGraphChild(ChartingLibrary& chart, const Extents& extents) {
    return chart.openChildWindow(graphWindowName, 0, 0, extents.width, extents.height, libraryScale, 0, "Test Graph");
}

void setTitleFonts(Tester& tester, int size) {
    auto& chart = *tester.devices.chartingLibrary;
    check(tester, chart.setFontStyle(axisTitleFont, 0, 0, size), "title font");
    check(tester, chart.setFontStyle(graphTitleFont, 0, 0, size), "graph title font");
}

// The calls that follow the curves' data: titles, axes, show.
void finishGraph(Tester& tester, const std::string& title, std::pair<int, int> axisStyle) {
    auto& chart = *tester.devices.chartingLibrary;
    check(tester, chart.setTitleGraph(title), "graph title");
    check(tester, chart.setTitleX(timeAxisTitle), "bottom title");
    check(tester, chart.setXAxisStyle(timeAxisGridAndNumbers, axisStyle.second, axisStyle.first, 0, 0), "x axis");
    check(tester, chart.setYAxisStyle(valueAxisGridAndNumbers, 0, 0, 0, 0), "y axis");
    check(tester, chart.show(showAsLines, showInView, 0), "graph show");
}

}  // namespace

bool drawPanels(Tester& tester, const std::string& title, const std::vector<GraphPanel>& panels,
                std::pair<int, int> axisStyle) {
    auto& chart = *tester.devices.chartingLibrary;
    const Extents extents = graphExtents(chart);
    const std::int32_t child = openGraphChild(chart, extents);
    // On failure no handle is stored and no view is opened, so the caller can tell nothing was
    // drawn.
    if (child == chartingResult::failed) {
        check(tester, child, "win open");
        return false;
    }
    tester.state.plots.graphChildWindow = child;

    const int count = static_cast<int>(panels.size());
    // Three or more panels share the height, so their titles use the smaller font: 100 for one or
    // two panels, 75 from three.
    const int fontSize = count < 3 ? 100 : 75;
    // Every panel's curve takes the first plot colour; drawOverlay starts from the same entry.
    const std::int32_t curveColor = tester.state.installation.plotColor[1];
    for (int v = 0; v < count; ++v) {
        const GraphPanel& panel = panels[static_cast<std::size_t>(v)];
        const double panelHeight = extents.height / count;
        // Panel v is offset by height × (count − 1 − v) / count, so the first panel gets the
        // largest offset; with 3 panels and a height of 4900, panel 0 sits at 3266.7 and panel 2
        // at 0, each 1633.3 high.
        chart.openView(child, 0, extents.height * (count - 1 - v) / count, extents.width, panelHeight, libraryScale);
        check(tester, chart.setBackground(whiteBackground), "bg");
        check(tester, chart.clearView(clearWhole), "clear view");
        check(tester, chart.openGraph(), "open");
        check(tester, chart.setCurveColors(1, {&curveColor, 1}), "color");
        check(tester, chart.setTitleBackground(titlesUpright, 0), "y up");
        setTitleFonts(tester, fontSize);
        // The title is always set, but its result is only reported for a panel that asks for it.
        const std::int32_t axisTitled = chart.setTitleY(panel.axisTitle);
        if (panel.checkAxisTitle) check(tester, axisTitled, "y title");
        const auto points = static_cast<std::int32_t>(panel.curve.value.size());
        check(tester, chart.setAmplitudes(points, 1, panel.curve.value), "y data");
        check(tester, chart.setDistances(points, panel.curve.time), "x data");
        finishGraph(tester, title, axisStyle);
    }
    // The graph is closed once, after every view has been drawn and shown.
    chart.closeGraph();
    return true;
}

void drawOverlay(Tester& tester, const std::string& title, const std::string& axisTitle,
                 const std::vector<GraphCurve>& curves, std::pair<int, int> axisStyle) {
    auto& chart = *tester.devices.chartingLibrary;
    const Extents extents = graphExtents(chart);
    const std::int32_t child = openGraphChild(chart, extents);
    // Unlike drawPanels, a failed window is reported but drawing goes on, and the previously
    // stored child handle is kept.
    check(tester, child, "win open");
    if (child != chartingResult::failed) tester.state.plots.graphChildWindow = child;

    const auto curveCount = curves.size();
    std::size_t valuesPerCurve = 0;
    for (const auto& curve : curves) valuesPerCurve = std::max(valuesPerCurve, curve.value.size());
    std::vector<double> time(curveCount * valuesPerCurve);
    std::vector<double> value(curveCount * valuesPerCurve);
    for (std::size_t k = 0; k < curveCount; ++k) {
        const auto& curve = curves[k];
        for (std::size_t j = 0; j < valuesPerCurve; ++j) {
            // A shorter curve repeats its own last point; with 3 values and 5 per curve, points 3
            // and 4 both take index 2.
            const std::size_t own = std::min(j, curve.value.size() - 1);
            // Point j of curve k is stored at k + j × curveCount, so each point's values for all
            // curves sit side by side: with two curves, c0p0, c1p0, c0p1, c1p1 and so on.
            time[k + j * curveCount] = curve.time[own];
            value[k + j * curveCount] = curve.value[own];
        }
    }
    std::vector<std::int32_t> colors;
    // Curve k (from 0) takes plotColor[k + 1], matching drawPanels' use of entry 1 for a single
    // test.
    for (std::size_t k = 1; k <= curveCount; ++k) colors.push_back(tester.state.installation.plotColor[k]);

    check(tester, chart.setBackground(whiteBackground), "bg");
    check(tester, chart.clearView(clearWhole), "clear view");
    check(tester, chart.openGraph(), "open");
    setTitleFonts(tester, 100);
    chart.setTitleY(axisTitle);
    check(tester,
          chart.setAmplitudes(static_cast<std::int32_t>(valuesPerCurve), static_cast<std::int32_t>(curveCount), value),
          "y data");
    check(tester, chart.setCurveColors(static_cast<std::int32_t>(curveCount), colors), "color");
    // The times are counted as the full array (curves × values), while the amplitudes were given
    // as values per curve and number of curves.
    check(tester, chart.setDistances(static_cast<std::int32_t>(time.size()), time), "x data");
    finishGraph(tester, title, axisStyle);
    chart.closeGraph();
}

}  // namespace gt
