/*
 * Tests reading stored tests and exporting them. findTestFiles locates a test's stem, and
 * readStoredTest gathers its set-up, notes, log and per-reading quantities. These become CSV text
 * in inch or metric units, or HDF5 files checked with the library's h5dump tool. The command-line
 * export is tested for how it parses its arguments and what it writes. inchHeader and inchRows are
 * the CSV expected from the fixture's T17.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hdf5/hdf5_data_file_writer.h"
#include "lab/export_command.h"
#include "lab/lab_fixture.h"
#include "lab/stored_test.h"
#include "lab/test_export.h"

namespace gt {
namespace {

namespace fs = std::filesystem;
using testing::ArchivedTestFolder;

const std::string inchHeader =
    "Time (ISO 8601),Encoder difference (counts),Wear (in),Efficiency (%),Left torque (in-lb),Left current (A),"
    "Right torque (in-lb),Right current (A),IR temperature (°F),Total cycles (cycles),Wear change (in)\r\n";
// The first reading has no run record, so its efficiency is empty. Wear change equals wear because
// the wear starts at 0.
const std::string inchRows =
    "2026-01-05T12:00:00,10,0,,100,2.5,-95,2.25,212,0,0\r\n"
    "2026-01-05T12:01:00,11,0.01,95,100,2.5,-95,2.25,212,1000,0.01\r\n"
    "2026-01-05T12:02:00,12,0.02,96,100,2.5,-95,2.25,212,2000,0.02\r\n";

TEST(StoredTest, FoundWhereTheListOrTheWorkingFilesPutIt) {
    ArchivedTestFolder folder;
    const auto& dir = folder.installDir.path();
    // T17 is found through the list, T99 is not listed, and m1 has no files yet.
    EXPECT_EQ(findTestFiles(dir, "T17"), dir / "1-2026" / "T17" / "T17");
    EXPECT_EQ(findTestFiles(dir, "T99"), std::nullopt);
    EXPECT_EQ(findTestFiles(dir, "m1"), std::nullopt);
    folder.installDir.write("m1.run", folder.read("1-2026/T17/T17.run"));
    // "M1" finds the working files m1, so the name's case is ignored.
    EXPECT_EQ(findTestFiles(dir, "M1"), dir / "m1");
    // A listed test whose folder holds no records is looked for under its name in installDir.
    folder.installDir.write("stp_location.inp", "\"T18\", \"C:\\gear_tester\\1-2026\\T18\\\"\r\n");
    folder.installDir.write("T18.ful", folder.read("1-2026/T17/T17.ful"));
    EXPECT_EQ(findTestFiles(dir, "T18"), dir / "T18");
}

TEST(StoredTest, ReadsEveryReadingWithTheEfficiencyOfThoseUnderTorque) {
    ArchivedTestFolder folder;
    // readStoredTest takes a stem, a path without extension.
    const auto test = readStoredTest(folder.installDir / "1-2026/T17/T17");
    EXPECT_EQ(test.name, "T17");
    EXPECT_EQ(test.setup[6][0], "100");
    EXPECT_EQ(test.notes, (std::vector<std::string>{"1/5/2026", "jones", "Oil dark."}));
    ASSERT_EQ(test.eventLog.size(), 2u);
    ASSERT_EQ(test.times.size(), 3u);
    // Quantities follow the CSV's column order, so index 2 is efficiency.
    const auto& efficiency = test.quantities.at(2);
    EXPECT_EQ(efficiency.name, "Efficiency");
    // NaN marks the reading without a run record and is written as an empty CSV field.
    EXPECT_TRUE(std::isnan(efficiency.values[0]));
    EXPECT_EQ(efficiency.values[2], 96);
    EXPECT_EQ(csvText(test), inchHeader + inchRows);
}

TEST(StoredTest, ARunFileAloneStillGivesItsRecords) {
    ArchivedTestFolder folder;
    // With only the run file, the columns are those that the run file holds.
    fs::remove(folder.installDir / "1-2026/T17/T17.ful");
    const auto test = readStoredTest(folder.installDir / "1-2026/T17/T17");
    EXPECT_EQ(csvText(test),
              "Time (ISO 8601),Wear (in),Efficiency (%),IR temperature (°F)\r\n"
              "2026-01-05T12:01:00,0.01,95,212\r\n"
              "2026-01-05T12:02:00,0.02,96,212\r\n");
}

TEST(StoredTest, MetricUnitsAreThoseTheWindowsShow) {
    ArchivedTestFolder folder;
    auto test = readStoredTest(folder.installDir / "1-2026/T17/T17");
    convertUnits(test, UnitSystem::metric);
    const auto csv = csvText(test);
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "Time (ISO 8601),Encoder difference (counts),Wear (mm),Efficiency (%),Left torque (N-m),Left current (A),"
              "Right torque (N-m),Right current (A),IR temperature (°C),Total cycles (cycles),Wear change (mm)");
    // 0.01 in becomes 0.254 mm, 100 in-lb becomes 11.3 N-m, -95 in-lb becomes -10.735 N-m, and 212
    // °F becomes 100 °C. Counts, currents, percentages and cycles stay unchanged.
    EXPECT_NE(csv.find("2026-01-05T12:01:00,11,0.254,95,11.3,2.5,-10.735,2.25,100,1000,0.254\r\n"), std::string::npos)
        << csv;
}

std::string h5dump(const fs::path& file, const std::string& what) {
    int status = 0;
    // The file is quoted for the shell, and a nonzero exit status fails the test.
    auto output = testing::commandOutput(std::string(GT_H5DUMP) + " " + what + " '" + file.string() + "'", status);
    EXPECT_EQ(status, 0) << output;
    return output;
}

TEST(Hdf5Export, TheLibrarysOwnToolsReadEveryQuantityWithItsUnitAndTheTestsTexts) {
    ArchivedTestFolder folder;
    auto test = readStoredTest(folder.installDir / "1-2026/T17/T17");
    const auto file = folder.installDir / "T17.h5";
    Hdf5DataFileWriter writer;
    writer.write(file, hdf5Description(test, UnitSystem::inch));
    // No temporary .tmp file is left beside the finished file.
    EXPECT_FALSE(fs::exists(folder.installDir / "T17.h5.tmp"));

    const auto wear = h5dump(file, "-d /records/wear");
    EXPECT_NE(wear.find("H5T_IEEE_F64LE"), std::string::npos) << wear;
    EXPECT_NE(wear.find("DATASPACE  SIMPLE { ( 3 ) / ( 3 ) }"), std::string::npos) << wear;
    EXPECT_NE(wear.find("(0): 0, 0.01, 0.02"), std::string::npos) << wear;
    EXPECT_NE(wear.find("\"in\""), std::string::npos) << wear;
    const auto efficiency = h5dump(file, "-d /records/efficiency");
    // The efficiency of the reading without a run record is stored as nan.
    EXPECT_NE(efficiency.find("(0): nan, 95, 96"), std::string::npos) << efficiency;
    const auto time = h5dump(file, "-d /records/time");
    EXPECT_NE(time.find("\"2026-01-05T12:02:00\""), std::string::npos) << time;
    const auto setup = h5dump(file, "-g /setup");
    // The set-up group's names pair each row with its side and unit.
    for (const char* expected : {"\"material right\"", "\"bronze\"", "\"torque (in-lb)\"", "\"100\""})
        EXPECT_NE(setup.find(expected), std::string::npos) << expected << "\n" << setup;
    const auto notes = h5dump(file, "-g /notes");
    // The notes group holds both the end-of-test notes and the event log's lines.
    for (const char* expected : {"\"Oil dark.\"", "\"2026-01-05T12:02:00\toperator\tStop\""})
        EXPECT_NE(notes.find(expected), std::string::npos) << expected << "\n" << notes;
}

TEST(Hdf5Export, AFileThatCannotBeWrittenIsToldAndLeavesNothing) {
    ArchivedTestFolder folder;
    const auto test = readStoredTest(folder.installDir / "1-2026/T17/T17");
    Hdf5DataFileWriter writer;
    const auto file = folder.installDir / "no-such-folder" / "T17.h5";
    EXPECT_THROW(writer.write(file, hdf5Description(test, UnitSystem::inch)), DataFileError);
    // The failed write throws DataFileError and does not create the missing folder.
    EXPECT_FALSE(fs::exists(folder.installDir / "no-such-folder"));
}

// The pointers point into `words`, which must outlive them and stay unchanged.
std::vector<char*> argumentsOf(std::vector<std::string>& words) {
    std::vector<char*> arguments;
    for (auto& word : words) arguments.push_back(word.data());
    return arguments;
}

TEST(ExportCommand, ReadsOneTestAndOneFormat) {
    struct Case {
        std::vector<std::string> words;
        std::string error;  // empty: accepted
    };
    // Options come in any order, and "--hdf5=FILE" is accepted as well as a separate value.
    for (auto c : std::vector<Case>{
             {{"gear-tester", "export", "T17", "--csv", "t.csv"}, ""},
             {{"gear-tester", "export", "--hdf5=t.h5", "T17", "--si", "--install-dir", "/tmp/x"}, ""},
             {{"gear-tester", "export", "--csv", "t.csv"}, "which test? (gear-tester export TEST --csv FILE)"},
             {{"gear-tester", "export", "T17"}, "give one of --csv FILE or --hdf5 FILE"},
             {{"gear-tester", "export", "T17", "--csv", "a", "--hdf5", "b"}, "give one of --csv FILE or --hdf5 FILE"},
             {{"gear-tester", "export", "T17", "T18", "--csv", "a"}, "one test at a time: T18 follows T17"},
             {{"gear-tester", "export", "T17", "--pdf", "a"}, "unknown option --pdf"},
             {{"gear-tester", "export", "T17", "--csv"}, "the option --csv needs a value"},
         }) {
        auto arguments = argumentsOf(c.words);
        // Every case is an export command because its second word is "export"; only the parse can
        // fail.
        ASSERT_TRUE(isExportCommand(static_cast<int>(arguments.size()), arguments.data()));
        const auto options = parseExportCommand(static_cast<int>(arguments.size()), arguments.data());
        EXPECT_EQ(options.error, c.error) << c.words[2];
    }
    std::vector<std::string> words{"gear-tester", "export", "--hdf5=t.h5", "T17", "--si", "--install-dir", "/tmp/x"};
    auto arguments = argumentsOf(words);
    const auto options = parseExportCommand(static_cast<int>(arguments.size()), arguments.data());
    EXPECT_EQ(options.test, "T17");
    EXPECT_EQ(options.hdf5, "t.h5");
    EXPECT_TRUE(options.si);
    EXPECT_EQ(options.installDir, "/tmp/x");
}

TEST(ExportCommand, WritesInTheInstallationsUnitsOrSIAndTellsATestItCannotFind) {
    ArchivedTestFolder folder;
    Hdf5DataFileWriter writer;
    const auto& dir = folder.installDir.path();
    ExportOptions options;
    options.test = "T17";
    options.csv = dir / "T17.csv";
    std::ostringstream out, err;
    // runExport returns 0 on success and reports the count of records on `out`.
    EXPECT_EQ(runExport(options, dir, writer, out, err), 0) << err.str();
    EXPECT_EQ(folder.read("T17.csv"), inchHeader + inchRows);
    EXPECT_EQ(out.str(), "T17: 3 records written to " + (dir / "T17.csv").string() + "\n");

    // A first line of "metric" in dflt-m5.inp makes the export use millimetres.
    folder.installDir.write("dflt-m5.inp", "metric\r\n2\r\n.001\r\n1\r\n.125\r\nno\r\n15831\r\n0\r\n");
    EXPECT_EQ(runExport(options, dir, writer, out, err), 0) << err.str();
    EXPECT_NE(folder.read("T17.csv").find("Wear (mm)"), std::string::npos);
    folder.installDir.write("dflt-m5.inp", "english\r\n");
    // The si option gives millimetres even when the installation is set to "english".
    options.si = true;
    EXPECT_EQ(runExport(options, dir, writer, out, err), 0) << err.str();
    EXPECT_NE(folder.read("T17.csv").find("Wear (mm)"), std::string::npos);

    options.test = "T99";
    // A test without records returns 1 and writes the error to `err`, prefixed with the program's
    // name.
    EXPECT_EQ(runExport(options, dir, writer, out, err), 1);
    EXPECT_EQ(err.str(), "gear-tester: no records of the test T99 in " + dir.string() + "\n");
}

}  // namespace
}  // namespace gt
