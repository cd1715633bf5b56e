/*
 * Checks how the diagnostic log lines are formatted and appended: numbers in print form, separated
 * by a comma and a space, with each line ended by CR LF.
 */
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "testrun/diagnostic_files.h"

namespace gt {
namespace {

TEST(DiagnosticLogs, NumbersInPrintFormSeparatedByCommaAndSpace) {
    // A number that is not negative gets a leading space where its sign would be, and 12.5 gets no
    // trailing zeros.
    EXPECT_EQ(rampStepLine(2.31, 12.5), " 2.31 ,  12.5 ");
    // The zero before the point is dropped: -0.125 prints as -.125, and 0.00012 as .00012.
    EXPECT_EQ(sealDragLine(-0.125, 1000, 0.00012, -0.245), "-.125 ,  1000 ,  .00012 , -.245 ");
    EXPECT_EQ(motorTorqueLine(2.5, 0.1, -83.47692, 206.647, 6.30), " 2.5 ,  .1 , -83.47692 ,  206.647 ,  6.3 ");
}

TEST(DiagnosticLogs, AreAppendedLineByLine) {
    testing::TempDir dir;
    dir.write("st.inp", " 2.41 ,  3 \r\n");
    appendRampStep(dir / "st.inp", 2.31, 12.5);
    EXPECT_EQ(dir.read("st.inp"), " 2.41 ,  3 \r\n 2.31 ,  12.5 \r\n");

    appendSealDrag(dir / "test1.inp", 0.5, 1000, 0, 0.5);
    appendMotorTorque(dir / "test1.inp", 2.5, 0.5, 10, 1, 21);
    EXPECT_EQ(dir.read("test1.inp"), " .5 ,  1000 ,  0 ,  .5 \r\n 2.5 ,  .5 ,  10 ,  1 ,  21 \r\n");
}

}  // namespace
}  // namespace gt
