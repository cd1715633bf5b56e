#include "graphs/graph_thinning.h"

#include <algorithm>

namespace gt {

namespace {

std::vector<int> everyStep(int first, int last, int step) {
    std::vector<int> records;
    records.reserve(static_cast<std::size_t>((last - first) / step + 2));
    for (int record = first; record <= last; record += step) records.push_back(record);
    if (records.empty() || records.back() != last) records.push_back(last);
    return records;
}

}  // namespace

std::vector<int> thinSingleTest(int first, int last) {
    const int count = last - first + 1;
    const int step = count > mostGraphPoints ? 1 + count / mostGraphPoints : 1;
    return everyStep(first, last, step);
}

int overlayPointShare(int tests, int longestRange) {
    int total = longestRange;
    if (tests * longestRange > mostGraphPoints) total = tests * (mostGraphPoints / tests);
    return std::max(2, total / tests);
}

int longestRange(const std::vector<std::pair<int, int>>& ranges) {
    int longest = 0;
    for (const auto& [first, last] : ranges) longest = std::max(longest, last - first + 1);
    return longest;
}

std::vector<std::vector<int>> thinOverlay(const std::vector<std::pair<int, int>>& ranges) {
    const int share = overlayPointShare(static_cast<int>(ranges.size()), longestRange(ranges));
    std::vector<std::vector<int>> curves;
    for (const auto& [first, last] : ranges) {
        const int count = last - first + 1;
        curves.push_back(everyStep(first, last, count > share ? 1 + count / share : 1));
    }
    return curves;
}

std::pair<int, int> timeAxisStyle(int points) {
    if (points <= 125) return {10, 5};
    if (points <= 250) return {25, 25};
    return {100, 50};
}

}  // namespace gt
