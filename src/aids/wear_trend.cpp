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

// Theil and Sen's line through the points: the median of the slopes between every pair, through
// the median of what is left of each point once the slope is taken off. None when the points
// span no time. With `risingSurplus`, Kendall's S is counted with the slopes: the surplus of
// rising pairs over falling ones.
std::optional<WearLine> medianLine(std::span<const Readings::WearPoint> points, double* risingSurplus = nullptr) {
    const std::size_t n = points.size();
    std::vector<double> slopes;
    slopes.reserve(n * (n - 1) / 2);
    double surplus = 0;
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            const double rise = points[j].wear - points[i].wear;
            surplus += (rise > 0) - (rise < 0);
            const double run = points[j].hours - points[i].hours;
            if (run > 0) slopes.push_back(rise / run);
        }
    if (risingSurplus) *risingSurplus = surplus;
    if (slopes.empty()) return std::nullopt;
    WearLine line;
    line.slope = median(slopes);
    std::vector<double> offsets;
    offsets.reserve(n);
    const double lastHours = points.back().hours;
    for (const auto& point : points) offsets.push_back(point.wear - line.slope * (point.hours - lastHours));
    line.wearEnd = median(offsets);
    return line;
}

// The limit counts as reached once the middle one of the last three records is at it: one wild
// reading neither reaches it nor hides it.
bool limitReached(std::span<const Readings::WearPoint> points, double limit) {
    const std::size_t count = std::min<std::size_t>(3, points.size());
    std::vector<double> last;
    for (std::size_t i = points.size() - count; i < points.size(); ++i) last.push_back(points[i].wear);
    std::sort(last.begin(), last.end());
    return last[(count - 1) / 2] >= limit;
}

// A run-away: the last runAwayRecords records each lie further above the line of the whole than
// the one before, all by more than runAwayScatters times the scatter about that line. Its line
// is the one through the records since they left the line of the whole, so the forecast follows
// a sharp rise from its third record, long before the rise moves the median of an hour.
constexpr std::size_t runAwayRecords = 3;
constexpr double runAwayScatters = 4;
constexpr double leftTheLineScatters = 2;

std::optional<WearLine> runAwayLine(std::span<const Readings::WearPoint> points, const WearLine& whole) {
    const std::size_t n = points.size();
    if (n < 2 * runAwayRecords) return std::nullopt;
    const double lastHours = points.back().hours;
    std::vector<double> residuals;
    residuals.reserve(n);
    for (const auto& point : points)
        residuals.push_back(point.wear - whole.wearEnd - whole.slope * (point.hours - lastHours));
    std::vector<double> deviations;
    deviations.reserve(n);
    for (double r : residuals) deviations.push_back(std::fabs(r));
    // The scatter as a standard deviation from the median deviation; wear read without any
    // scatter still has the resolution of its numbers.
    const double scatter = std::max(1.4826 * median(deviations), 1e-9 * std::fabs(points.back().wear) + 1e-12);
    for (std::size_t i = n - runAwayRecords; i < n; ++i)
        if (residuals[i] <= runAwayScatters * scatter || (i > n - runAwayRecords && residuals[i] <= residuals[i - 1]))
            return std::nullopt;
    std::size_t from = n - runAwayRecords;
    while (from > 0 && residuals[from - 1] > leftTheLineScatters * scatter) --from;
    auto line = medianLine(points.subspan(from));
    if (!line || !(line->slope > 0)) return std::nullopt;
    line->rising = true;
    return line;
}

}  // namespace

std::optional<WearLine> wearLine(std::span<const Readings::WearPoint> points, double score) {
    const std::size_t n = points.size();
    if (n < fewestWearPoints) return std::nullopt;
    double risingSurplus = 0;
    auto line = medianLine(points, &risingSurplus);
    if (!line) return std::nullopt;
    // Mann and Kendall's test of a trend, with continuity correction and without the tie term:
    // ties only make it more cautious.
    const double spread = std::sqrt(static_cast<double>(n) * (n - 1) * (2 * n + 5) / 18);
    line->rising = line->slope > 0 && (risingSurplus - 1) / spread > score;
    return line;
}

std::optional<double> hoursUntilWearLimit(std::span<const Readings::WearPoint> points, double limit) {
    if (points.empty()) return std::nullopt;
    if (limitReached(points, limit)) return 0.0;
    const auto hoursLeft = [&](const WearLine& line) { return std::max(0.0, (limit - line.wearEnd) / line.slope); };
    const auto whole = wearLine(points, risingScore);
    std::optional<double> soonest;
    const auto consider = [&](double hours) {
        if (!soonest || hours < *soonest) soonest = hours;
    };
    if (whole && whole->rising) consider(hoursLeft(*whole));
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
        consider(hoursLeft(*recent));
    }
    if (whole)
        if (const auto runAway = runAwayLine(points, *whole)) consider(hoursLeft(*runAway));
    return soonest;
}

}  // namespace gt
