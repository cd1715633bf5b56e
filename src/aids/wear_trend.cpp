#include "aids/wear_trend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace gt {

namespace {

// One-sided 95 %: a rise that chance alone would give once in twenty is no rise.
constexpr double risingScore = 1.645;
// The last hour and half hour are judged too, so a run-away shows before it moves the median of
// the whole; judged at every record, they must rise beyond one chance in a thousand, or scatter
// would now and then flash a forecast far too short.
constexpr double recentRisingScore = 3.09;
constexpr std::array<double, 2> recentHours{1, 0.5};
constexpr double changeOfPace = 5;

double median(std::vector<double>& values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) return *middle;
    const double upper = *middle;
    return (*std::max_element(values.begin(), middle) + upper) / 2;
}

}  // namespace

std::optional<WearLine> wearLine(std::span<const Readings::WearPoint> points, double score) {
    const std::size_t n = points.size();
    if (n < fewestWearPoints) return std::nullopt;
    std::vector<double> slopes;
    slopes.reserve(n * (n - 1) / 2);
    // Kendall's S, counted with the slopes: the surplus of rising pairs over falling ones.
    double risingSurplus = 0;
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            const double rise = points[j].wear - points[i].wear;
            risingSurplus += (rise > 0) - (rise < 0);
            const double run = points[j].hours - points[i].hours;
            if (run > 0) slopes.push_back(rise / run);
        }
    if (slopes.empty()) return std::nullopt;
    WearLine line;
    line.slope = median(slopes);
    std::vector<double> offsets;
    offsets.reserve(n);
    const double lastHours = points.back().hours;
    for (const auto& point : points) offsets.push_back(point.wear - line.slope * (point.hours - lastHours));
    line.wearEnd = median(offsets);
    // Mann and Kendall's test of a trend, with continuity correction and without the tie term:
    // ties only make it more cautious.
    const double spread = std::sqrt(static_cast<double>(n) * (n - 1) * (2 * n + 5) / 18);
    line.rising = line.slope > 0 && (risingSurplus - 1) / spread > score;
    return line;
}

std::optional<double> hoursUntilWearLimit(std::span<const Readings::WearPoint> points, double limit) {
    const auto hoursLeft = [&](const WearLine& line) { return std::max(0.0, (limit - line.wearEnd) / line.slope); };
    const auto whole = wearLine(points, risingScore);
    std::optional<double> soonest;
    if (whole && whole->rising) soonest = hoursLeft(*whole);
    if (points.empty()) return soonest;
    for (const double hours : recentHours) {
        const double from = points.back().hours - hours;
        const auto first = std::find_if(points.begin(), points.end(), [&](const auto& p) { return p.hours >= from; });
        if (first == points.begin()) continue;
        const auto recent =
            wearLine(points.subspan(static_cast<std::size_t>(first - points.begin())), recentRisingScore);
        // A recent span speaks only of a change of pace; at the pace of the whole, its fewer
        // records only scatter the whole's forecast.
        if (!recent || !recent->rising || (whole && whole->rising && recent->slope < changeOfPace * whole->slope))
            continue;
        const double left = hoursLeft(*recent);
        if (!soonest || left < *soonest) soonest = left;
    }
    return soonest;
}

}  // namespace gt
