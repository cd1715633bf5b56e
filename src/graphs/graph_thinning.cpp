/*
 * Reduces a curve's records to what a saved graph draws, and picks the point budget and time axis
 * style that follow from it. thinToColumns sorts records into time columns and keeps at most four
 * records from each. overlayPointShare divides the point limit among several tests' curves, and
 * timeAxisStyle turns a point count into the axis pair that drawing passes on.
 */
#include "graphs/graph_thinning.h"

#include <algorithm>
#include <cmath>

namespace gt {

namespace {

// The column of a time within [start, start + span); a time that is no number, or outside the
// span (a clock set back), is kept in the nearest column rather than lost.
int columnOf(double time, double start, double span) {
    // A span of zero or less puts every record in column 0; with start 0 and span 100, time 50
    // falls in column 500, and NaN fails the test below.
    const double position = span > 0 ? (time - start) / span * graphColumns : 0;
    if (!(position >= 0)) return 0;
    return static_cast<int>(std::min(position, static_cast<double>(graphColumns - 1)));
}

}  // namespace

std::vector<int> thinToColumns(const std::vector<double>& time, const std::vector<double>& value, int first, int last) {
    std::vector<int> records;
    if (last < first) return records;
    // A range of up to mostGraphPoints records is returned whole, in order.
    if (last - first + 1 <= mostGraphPoints) {
        for (int record = first; record <= last; ++record) records.push_back(record);
        return records;
    }
    const auto at = [](const std::vector<double>& column, int record) {
        return column[static_cast<std::size_t>(record)];
    };
    const double start = at(time, first);
    const double span = at(time, last) - start;
    records.reserve(static_cast<std::size_t>(mostGraphPoints) + 4);
    const auto keep = [&](int record) {
        // Every kept record lies between its column's first and last record, and keep drops any
        // that is not past the last kept, so a record that is both first and lowest is kept once
        // and the result stays in rising order.
        if (records.empty() || records.back() < record) records.push_back(record);
    };
    int columnFirst = first, lowest = first, highest = first;
    int column = columnOf(at(time, first), start, span);
    const auto closeColumn = [&](int columnLast) {
        keep(columnFirst);
        keep(std::min(lowest, highest));
        keep(std::max(lowest, highest));
        keep(columnLast);
    };
    for (int record = first + 1; record <= last; ++record) {
        const int next = columnOf(at(time, record), start, span);
        if (next != column) {
            closeColumn(record - 1);
            column = next;
            // A new column's first record starts as its lowest and highest, and its value is not
            // compared.
            columnFirst = lowest = highest = record;
            continue;
        }
        // A value that is no number gives way to any that is.
        const double v = at(value, record);
        // Any comparison with NaN is false, so a NaN value never displaces a number, while a NaN
        // lowest or highest gives way to the next value.
        if (v < at(value, lowest) || std::isnan(at(value, lowest))) lowest = record;
        if (v > at(value, highest) || std::isnan(at(value, highest))) highest = record;
    }
    closeColumn(last);
    return records;
}

int overlayPointShare(int tests, int longestRange) {
    int total = longestRange;
    // With 3 tests of 2000 records, 6000 exceeds 4000, so the total becomes 3 × 1333 = 3999 and
    // each curve gets 1333; one test of one record still gets 2.
    if (tests * longestRange > mostGraphPoints) total = tests * (mostGraphPoints / tests);
    return std::max(2, total / tests);
}

int longestRange(const std::vector<std::pair<int, int>>& ranges) {
    int longest = 0;
    // An empty list gives 0.
    for (const auto& [first, last] : ranges) longest = std::max(longest, last - first + 1);
    return longest;
}

std::pair<int, int> timeAxisStyle(int points) {
    if (points <= 125) return {10, 5};
    if (points <= 250) return {25, 25};
    return {100, 50};
}

}  // namespace gt
