/*
 * Checks the set-up file m1.stp and its labelled summary m1.set. The set-up table is written one
 * entry per line, row by row and left before right, without quotes, and is read back whole. Older
 * quoted files are also read, and the notes after the fourteenth line are ignored. A short file
 * leaves the entries it lacks empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "testrun/setup_files.h"

namespace gt {
namespace {

// The sample fills seven rows of two cells. In order they hold name and operator, teeth, Dp,
// pressure angle, materials, center distance and speed, and torque and duration.
TestSetupTable sampleSetup() {
    return {{{"T17", ""},
             {"40", "41"},
             {"10", "10"},
             {"20", "25"},
             {"steel, hardened", "AISI 9310"},
             {"3.5", "1000"},
             {"100", "41.667"}}};
}

// These are the exact bytes of sampleSetup: fourteen lines, with the empty operator as an empty
// line.
const std::string sampleSetupBytes =
    "T17\r\n\r\n40\r\n41\r\n10\r\n10\r\n20\r\n25\r\nsteel, hardened\r\nAISI 9310\r\n3.5\r\n1000\r\n100\r\n41.667\r\n";

TEST(SetupFile, HoldsOneEntryPerLineWithoutQuotesAndReadsBackWhole) {
    testing::TempDir dir;
    writeSetupFile(dir / "m1.stp", sampleSetup());
    EXPECT_EQ(dir.read("m1.stp"), sampleSetupBytes);

    // The empty operator keeps its line and the material with a comma stays one entry, so no
    // later entry moves.
    EXPECT_EQ(readSetupFile(dir / "m1.stp"), sampleSetup());
    EXPECT_EQ(readSetupTestName(dir / "m1.stp"), "T17");
}

TEST(SetupFile, ReadsOlderFilesAsTheItemReaderDidAndIgnoresTheNotes) {
    testing::TempDir dir;
    // Quotes around an item are dropped and the spaces around Ann are trimmed; the date, name and
    // remark after the fourteenth line are notes and are not read.
    dir.write(
        "m1.stp",
        "\"T9\"\r\n  Ann  \r\n40\r\n40\r\n10\r\n10\r\n20\r\n20\r\n\"steel\"\r\nbronze\r\n3.5\r\n1000\r\n100\r\n24\r\n"
        "3/15/2005\r\nAnn\r\nran well, no pitting\r\n");
    TestSetupTable expected{
        {{"T9", "Ann"}, {"40", "40"}, {"10", "10"}, {"20", "20"}, {"steel", "bronze"}, {"3.5", "1000"}, {"100", "24"}}};
    EXPECT_EQ(readSetupFile(dir / "m1.stp"), expected);
    EXPECT_EQ(readSetupTestName(dir / "m1.stp"), "T9");
}

TEST(SetupFile, ShortFileLeavesTheMissingEntriesEmpty) {
    testing::TempDir dir;
    // The file holds only three entries and has no final line end.
    dir.write("m1.stp", "T9\r\nAnn\r\n40");
    TestSetupTable setup = readSetupFile(dir / "m1.stp");
    EXPECT_EQ(setup[0][0], "T9");
    // The third line fills row 1's left cell; its right cell and every later row stay empty.
    EXPECT_EQ(setup[1][0], "40");
    EXPECT_EQ(setup[1][1], "");
    EXPECT_EQ(setup[6][1], "");
}

TEST(SetupSummaryFile, LabelsEveryEntry) {
    testing::TempDir dir;
    // Each entry gets its own label, and the operator's line is kept even when it is empty.
    writeSetupSummaryFile(dir / "m1.set", sampleSetup());
    EXPECT_EQ(dir.read("m1.set"),
              "Filename: T17\r\n"
              "Operator: \r\n"
              "Left Gear No. of Teeth: 40\r\n"
              "Right Gear No. of Teeth: 41\r\n"
              "Left Gear Dp: 10\r\n"
              "Right Gear Dp: 10\r\n"
              "Left Gear Pressure Angle: 20\r\n"
              "Right Gear Pressure Angle: 25\r\n"
              "Left Gear Material: steel, hardened\r\n"
              "Right Gear Material: AISI 9310\r\n"
              "Operating Center Distance (in): 3.5\r\n"
              "Left Gear Speed(RPM): 1000\r\n"
              "Torque (in-lb): 100\r\n"
              "Test Duration (hr): 41.667\r\n");
}

}  // namespace
}  // namespace gt
