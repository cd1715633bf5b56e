#pragma once

#include <optional>
#include <span>

#include "core/tester_state.h"

namespace gt {

// A straight line through wear records that a few wild readings cannot pull: the slope is the
// median of the slopes between every pair of points, the line passes through the median of what
// is left of each point once the slope is taken off (Theil and Sen).
struct WearLine {
    double slope = 0;    // in. per hour
    double wearEnd = 0;  // in., on the line at the last point's time
    bool rising = false;  // the wear rises beyond what the scatter explains
};

// The line through `points` (oldest first); none for fewer than `fewestWearPoints` points or
// points that do not span any time. It rises when Mann and Kendall's score of the points'
// order exceeds `risingScore` (1.645: one chance in twenty that scatter alone rises so).
constexpr std::size_t fewestWearPoints = 8;
std::optional<WearLine> wearLine(std::span<const Readings::WearPoint> points, double risingScore);

// The hours from the last point until the wear reaches `limit`, judged over the whole of
// `points` and over their last hour and half hour (a run-away shows there long before it moves
// the median of the whole); the soonest of those that rise. None while none rises. 0 once the
// line has passed the limit.
std::optional<double> hoursUntilWearLimit(std::span<const Readings::WearPoint> points, double limit);

}  // namespace gt
