#pragma once

#include <utility>
#include <vector>

namespace gt {

// The most points a curve of a saved graph is given, which keeps a long test quick to draw.
inline constexpr int mostGraphPoints = 4000;

// The records from `first` to `last` drawn as one curve: all of them up to mostGraphPoints,
// else every s-th from the first, s = 1 + Int(m / mostGraphPoints); the last record is always
// drawn, so a curve ends where its test ends whatever the step.
std::vector<int> thinSingleTest(int first, int last);

// The points each curve of a graph of several tests is allowed: what the tests in range share
// of mostGraphPoints, at most the longest range, split evenly; never fewer than two, so that
// every curve is still a line.
int overlayPointShare(int tests, int longestRange);

// The most records any of the ranges [first, last] holds.
int longestRange(const std::vector<std::pair<int, int>>& ranges);

// The records of each test's range [first, last] drawn in a graph of several tests: a range
// longer than the share is thinned to every s-th record, s = 1 + Int(m / share), and its last
// record is always drawn.
std::vector<std::vector<int>> thinOverlay(const std::vector<std::pair<int, int>>& ranges);

// The horizontal axis style's pair for a curve of that many points: (10, 5) up to 125 points,
// (25, 25) up to 250, (100, 50) above.
std::pair<int, int> timeAxisStyle(int points);

}  // namespace gt
