// The crash test's reading of the working record files finds what a kill could leave wrong.
#include <gtest/gtest.h>

#include "crash/record_file_check.h"

namespace gt::testing {
namespace {

// Three fields, matching the field count passed to checkRecordFile below.
const std::string header = "Date/Time, Wear, Temp";

TEST(RecordFileCheck, FindsHalfLinesDamagedRecordsAndGaps) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t problems;
    };
    // Each faulty case must yield exactly one problem; a record ending in a bare CR counts as cut,
    // and a file without the header line counts as one fault.
    const Case cases[] = {
        {"whole records", header + "\r\n 46027.3 , 0.0040, 79.56\r\n 46027.30075 , 0.0041, 80.00\r\n", 0},
        {"a half line", header + "\r\n 46027.3 , 0.0040, 79.56\r\n 46027.30075 , 0.00", 1},
        {"a record cut before its line end", header + "\r\n 46027.3 , 0.0040, 79.56\r", 1},
        {"a field missing", header + "\r\n 46027.3 , 0.0040\r\n", 1},
        {"a field that is no number", header + "\r\n 46027.3 , 0.0040, 7x.56\r\n", 1},
        {"no header", " 46027.3 , 0.0040, 79.56\r\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(checkRecordFile(c.bytes, header, 3).problems.size(), c.problems);
    }
}

TEST(RecordFileCheck, AllowsALongerGapOnlyAcrossTheTorqueRamp) {
    // 08:00:00, 08:01:05, 08:04:00, 08:05:02 of 5 January 2026.
    const std::vector<std::string> dates = {"46027.3333333333", "46027.3340856481", "46027.3361111111",
                                            "46027.3368287037"};
    // With the third date as the first reading under torque, the 08:01:05 to 08:04:00 gap is
    // allowed. Without it, that gap is one problem; with the fourth date, the long gap is still
    // flagged, and the roughly one-minute gap before 08:05:02 is fine.
    EXPECT_EQ(intervalProblems(dates, dates[2]).size(), 0u);
    EXPECT_EQ(intervalProblems(dates, std::nullopt).size(), 1u);
    EXPECT_EQ(intervalProblems(dates, dates[3]).size(), 1u);
}

TEST(RecordFileCheck, FindsAReadingWrittenToOneFileOnly) {
    const std::vector<std::string> full = {"46027.30", "46027.31", "46027.32", "46027.33", "46027.34"};
    // The last reading of either file may lack its twin; one inside may not.
    EXPECT_TRUE(readingsMissingFromOneFile(full, {"46027.32", "46027.33"}).empty());
    // The run file's last reading, 46027.33, lacks its twin in m1.ful, but a last reading may.
    EXPECT_TRUE(readingsMissingFromOneFile({"46027.30", "46027.31", "46027.32"}, {"46027.32", "46027.33"}).empty());
    // Here 46027.33 lies between run readings .32 and .34, so its absence from m1.run is a fault.
    EXPECT_EQ(readingsMissingFromOneFile(full, {"46027.32", "46027.34"}),
              std::vector<std::string>{"m1.run lacks the reading of 46027.33"});
    // 46027.31 falls between m1.ful's .30 and .32, so m1.ful is named.
    EXPECT_EQ(readingsMissingFromOneFile({"46027.30", "46027.32", "46027.34"}, {"46027.31", "46027.32", "46027.33"}),
              std::vector<std::string>{"m1.ful lacks the reading of 46027.31"});
}

}  // namespace
}  // namespace gt::testing
