#include <gtest/gtest.h>

#include "backlash/backlash_file.h"
#include "support/temp_dir.h"

namespace gt {
namespace {

// The lines of m1-n.bkl, trouble-shooting lines included, byte for byte: numbers in the print
// form of the test files, times of day as the single-precision values they are, the probe text
// at the next print zone of 14 characters.
TEST(BacklashFile, LinesAreWrittenInTheFormsOfTheTestFiles) {
    testing::TempDir dir;
    const auto file = dir.path() / "m1-3.bkl";
    startBacklashFile(file, 46027.5);
    appendPositionsLine(file, -2147483000, 12, 43200.25f);
    appendProbeLine(file, 43202.3f, "2.5463");
    appendProbeLine(file, 43202.3f, "");
    appendMeasurementLine(file, BacklashReading{-2147482988, 12, 0.0345321});
    appendOutlierLine(file, 1, 43210.1f);
    appendTimeLine(file, 0.5f);
    EXPECT_EQ(dir.read("m1-3.bkl"),
              " 46027.5 \r\n"
              "-2147483000 , 12 , 43200.25 \r\n"
              " 43202.3      2.5463\r\n"
              " 43202.3      \r\n"
              "-2147482988 ,  12 ,0.03453\r\n"
              " 1 , 43210.1 \r\n"
              " .5 \r\n");
}

}  // namespace
}  // namespace gt
