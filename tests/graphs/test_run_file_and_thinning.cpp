#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/format_mask.h"
#include "core/numeric_text.h"
#include "graphs/graph_thinning.h"
#include "graphs/run_file.h"
#include "support/temp_dir.h"

namespace gt {
namespace {

// Records five minutes apart with wear 0.0001 × the record's number.
std::string records(int count, int from = 0) {
    std::string text;
    for (int i = from; i < from + count; ++i)
        text += printForm(46027 + i * 5.0 / 1440) + ", " + formatNumber(0.0001 * (i + 1), "###0.0000") +
                ", 0, 212.00, 0.0\r\n";
    return text;
}

TEST(RunFile, TimesStartOneIntervalInAndTheHeaderIsOptional) {
    testing::TempDir dir;
    dir.write("with.run", "Date/Time, Encoder Diff(in.), Blank, IR Temp(deg F), Sound(dB)\r\n" + records(3));
    dir.write("without.run", records(3));
    for (const char* file : {"with.run", "without.run"}) {
        Plots plots;
        const auto read = readRunFile(dir / file, false, plots);
        EXPECT_EQ(read.count, 3) << file;
        EXPECT_EQ(read.skippedLines, 0) << file;
        ASSERT_EQ(plots.graphTime.size(), 4u);
        EXPECT_NEAR(plots.graphTime[1], 5, 1e-6);
        EXPECT_NEAR(plots.graphTime[2], 10, 1e-6);
        EXPECT_NEAR(plots.graphTime[3], 15, 1e-6);
        EXPECT_DOUBLE_EQ(plots.graphColumn[1][3], 0.0003);
        EXPECT_DOUBLE_EQ(plots.graphColumn[3][1], 212);
    }
}

TEST(RunFile, SiUnitsConvertWearAndTemperatureOnly) {
    testing::TempDir dir;
    dir.write("si.run", " 46027 , .0100, 91, 212.00, 72.5,85.00\r\n");
    Plots plots;
    EXPECT_EQ(readRunFile(dir / "si.run", true, plots).count, 1);
    EXPECT_EQ(plots.graphTime[1], 0);  // a single record has no interval
    EXPECT_NEAR(plots.graphColumn[1][1], 0.254, 1e-12);
    EXPECT_EQ(plots.graphColumn[2][1], 91);
    EXPECT_NEAR(plots.graphColumn[3][1], 100, 1e-12);
    EXPECT_EQ(plots.graphColumn[4][1], 72.5);
}

// A damaged line no longer ends the reading: the records after it are read, and the lines that
// were no records are counted for the operator. Blank lines are not counted.
TEST(RunFile, LinesThatAreNoRecordsAreSkippedAndCounted) {
    testing::TempDir dir;
    dir.write("damaged.run", records(2) + " 46027.1, .0003, 0\r\n\r\nnoise, 1, 2, 3, 4\r\n" + records(2, 2));
    Plots plots;
    const auto read = readRunFile(dir / "damaged.run", false, plots);
    EXPECT_EQ(read.count, 4);
    EXPECT_EQ(read.skippedLines, 2);
    EXPECT_NEAR(plots.graphTime[4], 20, 1e-6);
}

// Values no test records (1e308, a date outside the calendar) and a last line without its line
// end (a record cut short by a crash) are no records either, and the first is named.
TEST(RunFile, NonsenseValuesAndAHalfLastLineAreSkippedAndTheFirstIsNamed) {
    struct Case {
        std::string damaged;  // between two whole records and a last one
        int firstSkippedLine;
    };
    for (const auto& c : std::vector<Case>{{" 46027.1, 1e308, 0, 212.00, 0.0\r\n", 2},
                                           {" 46027.1, .0003, 0, -1e308, 0.0\r\n", 2},
                                           {" 46027.1, .0003, 0, 212.00, nan\r\n", 2},
                                           {" 1e308, .0003, 0, 212.00, 0.0\r\n", 2},
                                           {" -3, .0003, 0, 212.00, 0.0\r\n", 2}}) {
        testing::TempDir dir;
        dir.write("damaged.run", records(1) + c.damaged + records(1, 1));
        Plots plots;
        const auto read = readRunFile(dir / "damaged.run", false, plots);
        EXPECT_EQ(read.count, 2) << c.damaged;
        EXPECT_EQ(read.skippedLines, 1) << c.damaged;
        EXPECT_EQ(read.firstSkippedLine, c.firstSkippedLine) << c.damaged;
        EXPECT_EQ(read.firstSkippedText + "\r\n", c.damaged);
    }
    // Cut in its last field, a record would still read five numbers.
    testing::TempDir dir;
    dir.write("cut.run", records(2) + " 46027.1, .0003, 0, 212.00, 7");
    Plots plots;
    const auto read = readRunFile(dir / "cut.run", false, plots);
    EXPECT_EQ(read.count, 2);
    EXPECT_EQ(read.skippedLines, 1);
    EXPECT_EQ(read.firstSkippedLine, 3);
}

// A 1000-hour test at one-minute records has 60,000 of them: every one is read.
TEST(RunFile, EveryRecordOfALongTestIsRead) {
    testing::TempDir dir;
    std::string text;
    for (int i = 0; i < 60000; ++i) text += printForm(46027 + i / 1440.0) + ", .0010, 0, 150.00, 0.0\r\n";
    dir.write("long.run", text);
    Plots plots;
    const auto read = readRunFile(dir / "long.run", false, plots);
    EXPECT_EQ(read.count, 60000);
    EXPECT_NEAR(plots.graphTime[60000], 60000, 1e-3);
}

// A curve of `count` records a minute apart (record 0 unused, as in Plots), its values from
// `valueOf`.
struct Curve {
    std::vector<double> time{0}, value{0};
    Curve(int count, const std::function<double(int)>& valueOf) {
        for (int record = 1; record <= count; ++record) {
            time.push_back(record);
            value.push_back(valueOf(record));
        }
    }
};

void expectEnvelopeOfEveryRecord(const Curve& curve, const std::vector<int>& drawn, int first, int last) {
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), first);
    EXPECT_EQ(drawn.back(), last);
    EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end()));
    EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end()) << "no record twice";
    EXPECT_LE(drawn.size(), static_cast<std::size_t>(mostGraphPoints));
    // Every record lies within the values drawn less than a column's width of time from it: no
    // record reaches further up or down than the drawn curve does where it is.
    const double columnWidth = (curve.time[last] - curve.time[first]) / graphColumns;
    std::vector<double> drawnTimes;
    for (int d : drawn) drawnTimes.push_back(curve.time[d]);
    for (int record = first; record <= last; ++record) {
        const double t = curve.time[record];
        const auto from = std::lower_bound(drawnTimes.begin(), drawnTimes.end(), t - columnWidth);
        const auto to = std::upper_bound(drawnTimes.begin(), drawnTimes.end(), t + columnWidth);
        double low = INFINITY, high = -INFINITY;
        for (auto at = from; at != to; ++at) {
            const double v = curve.value[drawn[static_cast<std::size_t>(at - drawnTimes.begin())]];
            low = std::min(low, v);
            high = std::max(high, v);
        }
        ASSERT_LE(low, curve.value[record]) << "record " << record << " lies below the drawn curve";
        ASSERT_GE(high, curve.value[record]) << "record " << record << " lies above the drawn curve";
    }
}

struct SpikeCase {
    const char* name;
    int count;
    int spikeAt;
    double spike;
};
void PrintTo(const SpikeCase& c, std::ostream* os) { *os << c.name; }

class ThinningToColumns : public ::testing::TestWithParam<SpikeCase> {};

// The wear of a long test creeping up with scatter, and one record far off: it is drawn
// wherever it falls, up or down, in the first or last column or in between.
TEST_P(ThinningToColumns, KeepsEveryExcursionOfEveryRecord) {
    const auto& c = GetParam();
    const Curve curve(c.count, [&](int record) {
        if (record == c.spikeAt) return c.spike;
        return 0.035 * record / c.count + 0.004 * std::sin(record * 12.9898);
    });
    const auto drawn = thinToColumns(curve.time, curve.value, 1, c.count);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), c.spikeAt), drawn.end()) << "the spike is drawn";
    expectEnvelopeOfEveryRecord(curve, drawn, 1, c.count);
}

INSTANTIATE_TEST_SUITE_P(Curves, ThinningToColumns,
                         ::testing::Values(SpikeCase{"SpikeUp", 60000, 30018, 0.5},
                                           SpikeCase{"SpikeDown", 60000, 4711, -0.5},
                                           SpikeCase{"SpikeInTheFirstColumn", 60000, 2, 0.5},
                                           SpikeCase{"SpikeInTheLastColumn", 60000, 59999, 0.5},
                                           SpikeCase{"JustAboveTheMost", mostGraphPoints + 1, 1234, 0.5},
                                           SpikeCase{"AllDrawn", mostGraphPoints, 17, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ThinningToColumns, ASubRangeKeepsItsEndsAndUpToTheMostAllItsRecords) {
    const Curve curve(60000, [](int record) { return std::sin(record / 50.0); });
    const auto few = thinToColumns(curve.time, curve.value, 101, 104);
    EXPECT_EQ(few, (std::vector<int>{101, 102, 103, 104}));
    const auto range = thinToColumns(curve.time, curve.value, 5000, 35000);
    expectEnvelopeOfEveryRecord(curve, range, 5000, 35000);
}

// Times that go back (a clock set back) or are no number are drawn, not lost or thrown.
TEST(ThinningToColumns, TimesOutOfOrderOrNoNumberStillDrawTheirEnds) {
    Curve curve(10000, [](int record) { return record % 7; });
    curve.time[5000] = std::nan("");
    for (int record = 6000; record <= 6100; ++record) curve.time[record] -= 3000;
    const auto drawn = thinToColumns(curve.time, curve.value, 1, 10000);
    EXPECT_EQ(drawn.front(), 1);
    EXPECT_EQ(drawn.back(), 10000);
    EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end()));
}

TEST(OverlayThinning, ThePointShareTheAxisStyleFollows) {
    EXPECT_EQ(overlayPointShare(2, 100), 50);
    EXPECT_EQ(overlayPointShare(5, 3000), 800);  // 5 x 3000 > 4000: 4000 shared by 5
    EXPECT_EQ(overlayPointShare(5, 3), 2);       // never fewer than two
    EXPECT_EQ(longestRange({{1, 100}, {11, 90}}), 100);
}

TEST(TimeAxisStyle, FollowsThePointsDrawn) {
    EXPECT_EQ(timeAxisStyle(125), (std::pair{10, 5}));
    EXPECT_EQ(timeAxisStyle(126), (std::pair{25, 25}));
    EXPECT_EQ(timeAxisStyle(250), (std::pair{25, 25}));
    EXPECT_EQ(timeAxisStyle(251), (std::pair{100, 50}));
}

}  // namespace
}  // namespace gt
