/*
 * Checks the exact text of the record writers: run and full record lines begin with the serial
 * date in print form. Full headers gain two cycle columns only with the client1 option, and full
 * lines without cycles end on a bare separator. Writing a full header replaces what the file held,
 * appending full records adds CR LF lines, and appending a run record writes the header only when
 * the file is new.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/record_files.h"
#include "core/serial_date.h"
#include "support/temp_dir.h"

namespace gt {
namespace {

// 2 January 1900, 06:00 as a serial day number.
constexpr double secondDayMorning = 3.25;

// 2 January 1900 06:00 is day 3 counted from 30 December 1899, plus 6/24 = 0.25, so both kinds of
// line start with " 3.25 , ".
TEST(RecordFiles, ReadingOfTheSecondDayOf1900At6StartsWithItsSerialDayNumber) {
    RunRecord run;
    run.dateTime = serialFromDateTime({1900, 1, 2, 6, 0, 0});
    EXPECT_TRUE(runRecordLine(run).starts_with(" 3.25 , ")) << runRecordLine(run);
    FullRecord full;
    full.dateTime = run.dateTime;
    EXPECT_TRUE(fullRecordLine(full).starts_with(" 3.25 , ")) << fullRecordLine(full);
}

// A reading with no second temperature, sound level or cycles, so a line built from it shows the
// defaults of those fields.
FullRecord fullReading() {
    FullRecord r;
    r.dateTime = secondDayMorning;
    r.encoderDifference = 1024.456;
    r.wear = 0.00315;
    r.leftTorque = 101.234;
    r.leftCurrent = 2.5;
    r.rightTorque = -98.7;
    r.rightCurrent = 2.456;
    r.irTemperature = 142.3;
    return r;
}

TEST(FullRecordFile, HeaderNamesTheCyclesColumnsOnlyWithClient1Option) {
    EXPECT_EQ(fullHeaderLine(false),
              "Date/Time, Encoder Diff(counts), Encoder Diff(in.), Left Torque(in-lb), Left Current(amps), "
              "Right Torque(in-lb), Right Current(amps), IR Temp(deg F), 2nd Temp(deg F), Sound(dB)");
    EXPECT_EQ(fullHeaderLine(true),
              "Date/Time, Encoder Diff(counts), Encoder Diff(in.), Left Torque(in-lb), Left Current(amps), "
              "Right Torque(in-lb), Right Current(amps), IR Temp(deg F), 2nd Temp(deg F), Sound(dB), Total Cycles, "
              "Encoder Diff Change(in.)");

    testing::TempDir dir;
    // The earlier content must be gone afterwards, so writing the header replaces the file instead
    // of appending to it.
    dir.write("m1.ful", "records of an earlier test\r\n");
    writeFullHeader(dir / "m1.ful", false);
    EXPECT_EQ(dir.read("m1.ful"), fullHeaderLine(false) + "\r\n");
}

TEST(FullRecordFile, RecordWithoutClient1OptionEndsWithItsSeparator) {
    // 1024.456 becomes 1024.46 and 2.456 becomes 2.46 with two decimals, and wear 0.00315 becomes
    // 0.0032 with four. Unset second temperature and sound are each written as 0.0, and the line
    // ends with ", " where the cycle columns would be.
    EXPECT_EQ(fullRecordLine(fullReading()), " 3.25 , 1024.46, 0.0032, 101.23, 2.50, -98.70, 2.46, 142.30, 0.0, 0.0, ");
}

TEST(FullRecordFile, RecordWithEveryOption) {
    FullRecord r = fullReading();
    r.secondTemperature = 85;
    r.soundLevel = "72.4";
    // The cycle count 1234567.6 is written whole as 1234568, and the change 0.00125 with four
    // decimals. The sound text is copied as given, and 85 becomes 85.00.
    r.cycles = FullRecord::Cycles{1234567.6, 0.00125};
    EXPECT_EQ(fullRecordLine(r),
              " 3.25 , 1024.46, 0.0032, 101.23, 2.50, -98.70, 2.46, 142.30, 85.00, 72.4, 1234568, 0.0013");

    testing::TempDir dir;
    // Appending to a new full file writes no header: the file holds just the two records, each
    // ending in CR LF.
    appendFullRecord(dir / "m1.ful", r);
    appendFullRecord(dir / "m1.ful", fullReading());
    EXPECT_EQ(dir.read("m1.ful"), fullRecordLine(r) + "\r\n" + fullRecordLine(fullReading()) + "\r\n");
}

// One run-line case: a label shown on failure, the record, and the exact line expected.
struct RunLineCase {
    const char* what;
    RunRecord record;
    std::string line;
};

class RunRecordLine : public ::testing::TestWithParam<RunLineCase> {};

TEST_P(RunRecordLine, IsExact) { EXPECT_EQ(runRecordLine(GetParam().record), GetParam().line) << GetParam().what; }

// An unset efficiency is written as 0 and 93.6 is rounded to 94, and unset sound as 0.0. The
// second temperature follows its comma with no space. 38426.5875 is 15 March 2005 plus 0.5875 × 24
// = 14.1 h, that is 14:06.
INSTANTIATE_TEST_SUITE_P(RunFile, RunRecordLine,
                         ::testing::Values(RunLineCase{"no options",
                                                       {secondDayMorning, 0.01234, {}, 142.3, {}, {}},
                                                       " 3.25 , 0.0123, 0, 142.30, 0.0"},
                                           RunLineCase{"efficiency, sound and 2nd temperature",
                                                       {secondDayMorning, 0.01234, 93.6, 142.3, "72.4", 85.0},
                                                       " 3.25 , 0.0123, 94, 142.30, 72.4,85.00"},
                                           RunLineCase{"negative wear, 15 March 2005 14:06",
                                                       {38426.5875, -0.0004, 0.0, 75.0, "61.0", {}},
                                                       " 38426.5875 , -0.0004, 0, 75.00, 61.0"}));

// The header is written only by the first append, and it gets the 2nd Temp column because the
// record has a second temperature.
TEST(RunFile, HeaderIsWrittenOnceAndMatchesTheSecondThermocouple) {
    testing::TempDir dir;
    RunRecord r{secondDayMorning, 0.01, {}, 100.0, {}, 90.0};
    appendRunRecord(dir / "m1.run", r);
    appendRunRecord(dir / "m1.run", r);
    EXPECT_EQ(dir.read("m1.run"),
              "Date/Time, Encoder Diff(in.), Blank, IR Temp(deg F), Sound(dB), 2nd Temp(deg F)\r\n"
              " 3.25 , 0.0100, 0, 100.00, 0.0,90.00\r\n"
              " 3.25 , 0.0100, 0, 100.00, 0.0,90.00\r\n");
    // Without the second thermocouple the header ends at Sound(dB).
    EXPECT_EQ(runHeaderLine(false), "Date/Time, Encoder Diff(in.), Blank, IR Temp(deg F), Sound(dB)");
}

}  // namespace
}  // namespace gt
