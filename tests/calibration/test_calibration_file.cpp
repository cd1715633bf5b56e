/*
 * Tests reading and writing calib-m5.inp in the shell fixture's install directory: `mark` writes
 * the file, loadCalibration reads it into tester.state.calibration, and `messages` collects the
 * warnings shown. Cases cover the order of the twelve values, missing and impossible values
 * falling back to factory values with one warning, a path that cannot be written, and seal values
 * that act only while seals are fitted.
 */
#include <gtest/gtest.h>

#include "calibration/calibration_file.h"
#include "calibration/seal_torque_setting.h"
#include "core/errors.h"
#include "shell/shell_fixture.h"
#include "ui/main_window.h"

namespace gt {
namespace {

using testing::ShownMessage;

// The calibration file on its own, beside a main window that has not run the start-up.
struct CalibrationFileTest : ::testing::Test, testing::ShellFixture {
    CalibrationFileTest() {
        tester.windows.load(buildMainWindow(tester));
        installation().sealsOn = true;
    }
    Calibration& calibration() { return tester.state.calibration; }
};

TEST_F(CalibrationFileTest, HandEditedFileReadsBackWithBlanksSignsAndCommas) {
    // A comma ends a field as a line end does: the four torque values may share one line.
    mark("calib-m5.inp",
         "  81.5 , -199.4922,-83.47692, 206.647\r\n1.8\r\n32\r\n5.6\r\n.4523 in\r\n1.5E-05\r\n"
         "-.012\r\n2e-5\r\nzero\r\n");
    loadCalibration(tester);
    // Values 1 to 4 are slope and intercept of the first torque line, then of the second; value 7
    // is amps per volt, 8 the center distance zero, 9 to 12 seal slope and intercept for each
    // side. Trailing " in" is ignored and "zero" reads as 0 without a warning.
    EXPECT_EQ(calibration().torqueSlope, (std::array<double, 2>{81.5, -83.47692}));
    EXPECT_EQ(calibration().torqueIntercept, (std::array<double, 2>{-199.4922, 206.647}));
    EXPECT_EQ(calibration().ampsPerVolt, 5.6);
    EXPECT_EQ(calibration().centerDistanceZero, 0.4523);
    EXPECT_EQ(calibration().sealTorqueSlope, (std::array<double, 2>{1.5e-5, 2e-5}));
    EXPECT_EQ(calibration().sealTorqueIntercept, (std::array<double, 2>{-0.012, 0}));
    // Active seal values equal the file's because the fixture turned seals on.
    EXPECT_EQ(calibration().activeSealSlope, calibration().sealTorqueSlope);
    EXPECT_TRUE(messages->empty());
}

TEST_F(CalibrationFileTest, SavingWritesEveryValueInItsShortestForm) {
    loadCalibration(tester);
    calibration().torqueSlope[0] = 80.25;
    calibration().torqueIntercept[0] = -1.0 / 3.0;
    calibration().sealTorqueSlope[1] = 0.0000125;
    saveCalibration(tester);
    // -1/3 is written with 15 significant digits and no leading zero, 0.0000125 as 1.25E-05; 4.64
    // and .452283464566929 are the factory values loaded earlier.
    EXPECT_EQ(installDir.read("calib-m5.inp"),
              "80.25\r\n-.333333333333333\r\n-83.47692\r\n206.647\r\n1.8\r\n32\r\n4.64\r\n"
              ".452283464566929\r\n0\r\n0\r\n1.25E-05\r\n0\r\n");
    auto saved = calibration();
    loadCalibration(tester);
    EXPECT_EQ(calibration().sealTorqueSlope, saved.sealTorqueSlope);
    // Fifteen digits do not give back the exact double, so only closeness is checked.
    EXPECT_NEAR(calibration().torqueIntercept[0], -1.0 / 3.0, 1e-15);
}

TEST_F(CalibrationFileTest, ShortFileKeepsFactoryValuesForWhatIsMissingAndSaysSoOnce) {
    const std::string shortFile = "70\r\n-100\r\n-70\r\n100\r\n2\r\n30\r\n5\r\n";
    mark("calib-m5.inp", shortFile);
    loadCalibration(tester);
    EXPECT_EQ(calibration().torqueSlope, (std::array<double, 2>{70, -70}));
    EXPECT_EQ(calibration().ampsPerVolt, 5);
    EXPECT_EQ(calibration().centerDistanceZero, 0.452283464566929);
    EXPECT_EQ(calibration().sealTorqueIntercept, (std::array<double, 2>{0, 0}));
    EXPECT_EQ(*messages, (std::vector<ShownMessage>{{"WARNING!",
                                                     "calib-m5.inp holds only 7 of its 12 values.  Factory "
                                                     "values are used for the other 5."}}));
    // The operator may still want to see what the file held.
    EXPECT_EQ(installDir.read("calib-m5.inp"), shortFile);
}

// Broken values keep their factory values, with one warning naming their lines, so that no
// command to the controller is built from them.
TEST_F(CalibrationFileTest, ValuesNoCalibrationCanHaveKeepTheirFactoryValues) {
    mark("calib-m5.inp", "1e-300\r\nnan\r\n-83\r\n-INF\r\n1.8\r\n32\r\n4.64\r\n-0.45\r\n0\r\n0\r\n0\r\n1e308\r\n");
    loadCalibration(tester);
    // Value 1 (1e-300), 2 (nan), 4 (-INF), 8 (a negative center distance) and 12 (1e308) are
    // replaced; value 3, -83, and the zeros of values 9 to 11 are kept.
    EXPECT_EQ(calibration().torqueSlope, (std::array<double, 2>{81.0944, -83}));
    EXPECT_EQ(calibration().torqueIntercept, (std::array<double, 2>{-199.4922, 206.647}));
    EXPECT_EQ(calibration().centerDistanceZero, 0.452283464566929);
    EXPECT_EQ(calibration().sealTorqueIntercept, (std::array<double, 2>{0, 0}));
    EXPECT_EQ(*messages, (std::vector<ShownMessage>{{"WARNING!",
                                                     "calib-m5.inp holds values no calibration can have "
                                                     "(values 1, 2, 4, 8, 12).  Factory values are used for "
                                                     "them."}}));
}

TEST_F(CalibrationFileTest, FileThatCannotBeWrittenIsReportedAndTheValuesStayInMemory) {
    // A directory at the file's path makes creating it fail: loading warns and keeps the factory
    // values in memory, and saving throws FileWriteError.
    std::filesystem::create_directory(installDir / "calib-m5.inp");
    loadCalibration(tester);
    EXPECT_EQ(calibration().torqueSlope[0], 81.0944);
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_EQ((*messages)[0].title, "WARNING!");
    EXPECT_EQ((*messages)[0].text.rfind("calib-m5.inp could not be created (", 0), 0u) << (*messages)[0].text;
    EXPECT_THROW(saveCalibration(tester), FileWriteError);
}

TEST_F(CalibrationFileTest, SealLinesActOnlyWhileSealsAreFitted) {
    mark("calib-m5.inp", "81\r\n-199\r\n-83\r\n206\r\n1.8\r\n32\r\n4.64\r\n.45\r\n.0002\r\n.1\r\n.0003\r\n-.2\r\n");
    installation().sealsOn = false;
    loadCalibration(tester);
    Form& form = mainWindow(tester);
    // With seals off the active seal values are zero and the seal menu is disabled, though the
    // file's seal values are read.
    EXPECT_EQ(calibration().activeSealSlope, (std::array<double, 2>{0, 0}));
    EXPECT_EQ(calibration().activeSealIntercept, (std::array<double, 2>{0, 0}));
    EXPECT_FALSE(form("mnucseal").enabled);

    installation().sealsOn = true;
    // Turning seals on takes effect only when applySealTorqueSetting copies the stored seal lines
    // into the active ones.
    applySealTorqueSetting(tester);
    EXPECT_EQ(calibration().activeSealSlope, (std::array<double, 2>{0.0002, 0.0003}));
    EXPECT_EQ(calibration().activeSealIntercept, (std::array<double, 2>{0.1, -0.2}));
    EXPECT_TRUE(form("mnucseal").enabled);
}

}  // namespace
}  // namespace gt
