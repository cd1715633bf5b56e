#include <gtest/gtest.h>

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

struct SingleThinning {
    int first, last;
    std::size_t points;
    std::vector<int> head;  // the first records drawn
};

class SingleTestThinning : public ::testing::TestWithParam<SingleThinning> {};

// Up to 4000 records all are drawn; above, every s-th, s = 1 + Int(m / 4000), and always the last.
TEST_P(SingleTestThinning, DrawsEveryStepAndTheLastRecord) {
    const auto& c = GetParam();
    const auto drawn = thinSingleTest(c.first, c.last);
    EXPECT_EQ(drawn.size(), c.points);
    EXPECT_EQ(std::vector<int>(drawn.begin(), drawn.begin() + static_cast<long>(c.head.size())), c.head);
    EXPECT_EQ(drawn.back(), c.last);
    EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end()));
}

INSTANTIATE_TEST_SUITE_P(Cases, SingleTestThinning,
                         ::testing::Values(SingleThinning{1, 4, 4, {1, 2, 3, 4}}, SingleThinning{5, 4004, 4000, {5, 6}},
                                           SingleThinning{1, 10000, 3334, {1, 4, 7}},      // step 3 ends on 10000
                                           SingleThinning{1, 10001, 3335, {1, 4, 7}},      // 10001 added
                                           SingleThinning{1, 60000, 3751, {1, 17, 33}}));  // step 16, last added

// Two tests of 100 and 80 records share 50 points each: steps 3 and 2, each ending on its last.
TEST(OverlayThinning, TestsShareThePointsAndKeepTheirLastRecords) {
    const auto curves = thinOverlay({{1, 100}, {11, 90}});
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].size(), 34u);
    EXPECT_EQ(curves[0][1], 4);
    EXPECT_EQ(curves[0].back(), 100);
    EXPECT_EQ(curves[1].size(), 41u);  // 11, 13, ... 89 and the last, 90
    EXPECT_EQ(curves[1].back(), 90);
    EXPECT_EQ(overlayPointShare(2, 100), 50);
    EXPECT_EQ(overlayPointShare(5, 3000), 800);  // 5 x 3000 > 4000: 4000 shared by 5
}

// Five tests of three records each: a share of Int(3 / 5) = 0 would divide by zero; each curve
// keeps at least two points instead.
TEST(OverlayThinning, FewerRecordsThanCurvesStillDrawEachCurve) {
    const auto curves = thinOverlay({{1, 3}, {1, 3}, {1, 2}, {4, 6}, {1, 3}});
    for (const auto& curve : curves) {
        EXPECT_GE(curve.size(), 2u);
        EXPECT_LE(curve.size(), 3u);
    }
    EXPECT_EQ(curves[2], (std::vector<int>{1, 2}));
    EXPECT_EQ(curves[3].back(), 6);
}

TEST(TimeAxisStyle, FollowsThePointsDrawn) {
    EXPECT_EQ(timeAxisStyle(125), (std::pair{10, 5}));
    EXPECT_EQ(timeAxisStyle(126), (std::pair{25, 25}));
    EXPECT_EQ(timeAxisStyle(250), (std::pair{25, 25}));
    EXPECT_EQ(timeAxisStyle(251), (std::pair{100, 50}));
}

}  // namespace
}  // namespace gt
