#pragma once

#include <optional>
#include <span>

#include "core/tester_state.h"

namespace gt {

// A straight line through wear records that a few wild readings cannot pull: the slope is the
// median of the slopes between every pair of points, the line passes through the median of what
// is left of each point once the slope is taken off (Theil and Sen).
struct WearLine {
    double slope = 0;     // in. per hour
    double wearEnd = 0;   // in., on the line at the last point's time
    bool rising = false;  // the wear rises beyond what the scatter explains
};

// The line through `points` (oldest first); none for fewer than `fewestWearPoints` points or
// points that do not span any time. It rises when Mann and Kendall's score of the points'
// order exceeds `risingScore` (1.645: one chance in twenty that scatter alone rises so).
constexpr std::size_t fewestWearPoints = 8;
std::optional<WearLine> wearLine(std::span<const Readings::WearPoint> points, double risingScore);

// The hours from the last point until the wear reaches `limit`: the soonest of the forecasts that
// rise, judged over the whole of `points`, over their last hour and half hour (a change of pace
// shows there long before it moves the median of the whole), and over the records since the last
// three left the line of the whole, each further above it than the one before (a run-away, which
// the forecast follows from its third record). None while none rises. 0 once the limit is
// reached: the middle one of the last three records is at or beyond it.
std::optional<double> hoursUntilWearLimit(std::span<const Readings::WearPoint> points, double limit);

}  // namespace gt
