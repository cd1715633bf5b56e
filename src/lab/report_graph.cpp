/*
 * Draws one time graph of a report on a PdfPages page: a frame, gridlines at round steps from
 * scaleSteps, thinned curves, and a legend on the title's line. Times are in days and are shown as
 * hours from the first record. All curves share one value axis whose ends are its first and last
 * ticks, so every finite value lies inside the frame. Non-finite values break a curve and are left
 * out of the scale.
 */
#include "lab/report_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graphs/graph_thinning.h"

namespace gt {

namespace {

constexpr Color frameColor = 0x374151;
constexpr Color gridColor = 0xd1d5db;
constexpr double labelSize = 7.5;
constexpr double titleSize = 10;

std::string tickText(double value, double step) {
    // Enough decimals to show the step: 10 gives 0, 0.2 gives 1 and 0.05 gives 2. The 1e-9 keeps
    // log10(0.1) from flooring to -2 when rounding leaves it just below -1.
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    char text[32];
    // Values within a millionth of a step of zero print as 0, which avoids "-0.0".
    std::snprintf(text, sizeof text, "%.*f", decimals, std::abs(value) < step * 1e-6 ? 0.0 : value);
    return text;
}

struct Span {
    double low = INFINITY;
    double high = -INFINITY;
    // A Span stays empty until a finite value widens it, since infinity is not below minus
    // infinity.
    bool empty() const { return !(low <= high); }
};

Span valueSpan(const std::vector<ReportCurve>& curves) {
    Span span;
    for (const auto& curve : curves)
        for (double value : *curve.values)
            if (std::isfinite(value)) {
                span.low = std::min(span.low, value);
                span.high = std::max(span.high, value);
            }
    return span;
}

// The records that draw a curve, and its strokes: a record without a value breaks the line.
std::vector<std::vector<PicturePoint>> strokes(const std::vector<double>& times, const std::vector<double>& values,
                                               const auto& place) {
    std::vector<std::vector<PicturePoint>> lines(1);
    // last is the index of the last record that has both a time and a value.
    const int last = static_cast<int>(std::min(times.size(), values.size())) - 1;
    for (int record : thinToColumns(times, values, 0, last)) {
        const double value = values[static_cast<std::size_t>(record)];
        if (!std::isfinite(value)) {
            // Only a non-empty stroke is closed, so runs of gaps do not pile up empty strokes. A
            // gap at the end can still leave one empty stroke, which polyline draws as nothing.
            if (!lines.back().empty()) lines.emplace_back();
            continue;
        }
        lines.back().push_back(place(times[static_cast<std::size_t>(record)], value));
    }
    return lines;
}

}  // namespace

std::vector<double> scaleSteps(double low, double high, int wanted) {
    // A flat range is opened out: 0 becomes -1 to 1, and 20 becomes 19 to 21.
    if (!(high > low)) {
        const double room = low == 0 ? 1 : std::abs(low) * 0.05;
        low -= room;
        high += room;
    }
    // The step is the first of 1, 2, 5 or 10 times a power of ten that reaches the rough step: 0
    // to 37 in 5 steps gives a rough step of 7.4 and a step of 10.
    const double rough = (high - low) / std::max(wanted, 1);
    const double power = std::pow(10, std::floor(std::log10(rough)));
    double step = power;
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (power * factor >= rough) {
            step = power * factor;
            break;
        }
    std::vector<double> steps;
    const double first = std::floor(low / step + 1e-9) * step;
    // Ticks run from the step at or below low to the first at or past high: 0, 10, 20, 30 and 40
    // for 0 to 37.
    for (double value = first; value < high + step * 0.999; value += step) steps.push_back(value);
    // There are always at least two ticks, since callers take the step from the first two.
    if (steps.size() < 2) steps.push_back(first + step);
    return steps;
}

void drawReportGraph(PdfPages& pdf, const ReportGraphArea& area, const std::string& title, const std::string& unit,
                     const std::vector<double>& times, const std::vector<ReportCurve>& curves) {
    pdf.text(area.left, area.top - 8, title + " (" + unit + ")", titleSize, true);
    std::vector<ReportCurve> drawn;
    for (const auto& curve : curves)
        if (curve.values && !valueSpan({curve}).empty()) drawn.push_back(curve);
    const double right = area.left + area.width, bottom = area.top + area.height;
    if (drawn.empty() || times.empty()) {
        pdf.text(area.left + 10, area.top + area.height / 2, "No values were recorded.", labelSize + 1);
        return;
    }
    const Span values = valueSpan(drawn);
    const auto valueTicks = scaleSteps(values.low, values.high, 5);
    const double start = times.front();
    // Times are days; the span is converted to hours and kept above zero so that a single record
    // still scales.
    const double hours = std::max((times.back() - start) * 24, 1e-6);
    const auto hourTicks = scaleSteps(0, hours, 8);
    // The first and last ticks bound the axes.
    const double valueLow = valueTicks.front(), valueHigh = valueTicks.back();
    const double hourHigh = hourTicks.back();
    const auto x = [&](double hour) { return area.left + hour / hourHigh * area.width; };
    const auto y = [&](double value) { return bottom - (value - valueLow) / (valueHigh - valueLow) * area.height; };

    const double valueStep = valueTicks[1] - valueTicks[0];
    for (double tick : valueTicks) {
        pdf.line(area.left, y(tick), right, y(tick), gridColor, 0.3);
        const auto text = tickText(tick, valueStep);
        // Value labels are right-aligned 4 points left of the frame; hour labels below are centred
        // on their gridlines.
        pdf.text(area.left - 4 - textWidth(text, labelSize), y(tick) + 2.5, text, labelSize, false, frameColor);
    }
    const double hourStep = hourTicks[1] - hourTicks[0];
    for (double tick : hourTicks) {
        pdf.line(x(tick), area.top, x(tick), bottom, gridColor, 0.3);
        const auto text = tickText(tick, hourStep);
        pdf.text(x(tick) - textWidth(text, labelSize) / 2, bottom + 10, text, labelSize, false, frameColor);
    }
    pdf.polyline(
        {{area.left, area.top}, {right, area.top}, {right, bottom}, {area.left, bottom}, {area.left, area.top}},
        frameColor, 0.6);
    const std::string axis = "Hours from the first record";
    pdf.text(right - textWidth(axis, labelSize), bottom + 20, axis, labelSize, false, frameColor);

    const auto place = [&](double time, double value) { return PicturePoint{x((time - start) * 24), y(value)}; };
    // The legend stands on the title's line, clear of the curves.
    double legendX = area.left + textWidth(title + " (" + unit + ")", titleSize, true) + 24;
    for (const auto& curve : drawn) {
        for (const auto& line : strokes(times, *curve.values, place)) {
            // A one-point stroke is drawn as a 0.8-point dash so that it shows.
            if (line.size() == 1)
                pdf.line(line[0].x - 0.4, line[0].y, line[0].x + 0.4, line[0].y, curve.color, 0.75);
            else
                pdf.polyline(line, curve.color);
        }
        // A graph's one curve is named where the title does not name it.
        if (drawn.size() > 1 || curve.name != title) {
            pdf.line(legendX, area.top - 11, legendX + 14, area.top - 11, curve.color, 1.5);
            pdf.text(legendX + 17, area.top - 8, curve.name, labelSize);
            // Each legend entry takes a 14-point line, a 3-point gap, the name, and 13 points of
            // space after it.
            legendX += 30 + textWidth(curve.name, labelSize);
        }
    }
}

}  // namespace gt
