#pragma once

#include <utility>
#include <vector>

namespace gt {

// The most points a curve of a saved graph is given, which keeps a long test quick to draw: four
// for each of graphColumns columns of its time span.
inline constexpr int mostGraphPoints = 4000;
inline constexpr int graphColumns = mostGraphPoints / 4;

// The records from `first` to `last` of one curve (`time` and `value` indexed by record) that
// draw it: all of them up to mostGraphPoints; beyond, the curve's span of time is cut into
// graphColumns columns, narrower than a pixel of any graph window, and each keeps its first,
// lowest, highest and last record, in record order. The drawn curve is then the envelope of every
// record: a spike of one record is always drawn, at its own time. The first and last records are
// always kept.
std::vector<int> thinToColumns(const std::vector<double>& time, const std::vector<double>& value, int first, int last);

// The points each curve of a graph of several tests would share of mostGraphPoints, at most the
// longest range, split evenly, never fewer than two: what the time axis's style follows.
int overlayPointShare(int tests, int longestRange);

// The most records any of the ranges [first, last] holds.
int longestRange(const std::vector<std::pair<int, int>>& ranges);

// The horizontal axis style's pair for a curve of that many points: (10, 5) up to 125 points,
// (25, 25) up to 250, (100, 50) above.
std::pair<int, int> timeAxisStyle(int points);

}  // namespace gt
