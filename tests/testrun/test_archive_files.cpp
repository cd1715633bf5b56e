/*
 * Checks the archive bookkeeping helpers against exact bytes and values. The helpers cover several
 * things: the folder text an archived test gets from its name and archiving date, the quoted
 * records of the location list and how names are looked up in it, how such folder text maps onto
 * the installation folder, the network store file, the working-to-archived file names, and how the
 * one-record file grows. Tests that touch files write them into a fresh TempDir, so nothing
 * carries over between them.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/serial_date.h"
#include "support/temp_dir.h"
#include "testrun/archive_files.h"

namespace gt {
namespace {

TEST(LocationList, RecordOfT17ArchivedInMarch2005) {
    testing::TempDir dir;
    // Only the month and year of 15 March 2005 14:06 reach the folder text; the day and the time
    // drop out.
    const std::string folder = archiveFolderText("T17", serialFromDateTime({2005, 3, 15, 14, 6, 0}));
    EXPECT_EQ(folder, "C:\\gear_tester\\3-2005\\T17\\");

    appendLocationRecord(dir / "stp_location.inp", {"T17", folder});
    // The record is two quoted items joined by a comma and a space and ended by CR LF, with the
    // folder's trailing backslash kept inside its quotes.
    EXPECT_EQ(dir.read("stp_location.inp"), "\"T17\", \"C:\\gear_tester\\3-2005\\T17\\\"\r\n");

    // Reading back the record just appended must give the same name and folder, so writing and
    // reading agree on the quoting.
    auto records = readLocationRecords(dir / "stp_location.inp");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "T17");
    EXPECT_EQ(records[0].folder, folder);
}

TEST(LocationList, MonthHasNoLeadingZeroAndYearFourDigits) {
    // The year's last minute must not spill into the next year: 31 December 23:59 stays 12-2026.
    EXPECT_EQ(archiveFolderText("gear7", serialFromDateTime({2026, 12, 31, 23, 59, 0})),
              "C:\\gear_tester\\12-2026\\gear7\\");
    // January gives "1-", not "01-".
    EXPECT_EQ(archiveFolderText("g", serialFromDateTime({2026, 1, 1, 0, 0, 0})), "C:\\gear_tester\\1-2026\\g\\");
}

TEST(LocationList, NamesInUseIgnoreCaseWhileStoredTestsMatchExactlyAndTheLastCounts) {
    testing::TempDir dir;
    const auto list = dir / "stp_location.inp";
    // A list file that does not exist means no name is in use and no folder is stored; it is not
    // an error.
    EXPECT_FALSE(isTestNameInUse(list, "T17"));
    EXPECT_EQ(findStoredTestFolder(list, "T17"), std::nullopt);

    // An empty list file behaves like a missing one.
    dir.write("stp_location.inp", "");
    EXPECT_FALSE(isTestNameInUse(list, "T17"));

    // The list mixes several odd records: t17 twice with different folders, a name holding a comma
    // inside its quotes, an empty line, and a line with a name but no folder.
    dir.write("stp_location.inp",
              "\"t17\", \"C:\\gear_tester\\3-2005\\t17\\\"\r\n"
              "\"gear, a\", \"C:\\gear_tester\\4-2005\\gear, a\\\"\r\n"
              "\r\n"
              "\"broken\"\r\n"
              "\"t17\", \"C:\\gear_tester\\5-2005\\t17\\\"\r\n");
    // Names in use are compared without case, so T17 matches t17 and GEAR, A matches gear, a; the
    // quoted comma stays part of the name.
    EXPECT_TRUE(isTestNameInUse(list, "T17"));
    EXPECT_TRUE(isTestNameInUse(list, "GEAR, A"));
    // A prefix is no match: T1 is not in use although t17 is.
    EXPECT_FALSE(isTestNameInUse(list, "T1"));
    // A line without its folder costs only itself.
    EXPECT_TRUE(isTestNameInUse(list, "Broken"));
    // Four records come back: the empty line gives none, while the name-only line still gives one.
    EXPECT_EQ(readLocationRecords(list).size(), 4u);
    // The stored folder is found by exact case, and the last matching record wins: t17 gives the
    // 5-2005 folder, not the 3-2005 one.
    EXPECT_EQ(findStoredTestFolder(list, "t17"), "C:\\gear_tester\\5-2005\\t17\\");
    EXPECT_EQ(findStoredTestFolder(list, "T17"), std::nullopt);
}

TEST(LocationList, ArchiveFoldersOfTheClassicRootLieUnderInstallDir) {
    const std::filesystem::path installDir = "/srv/gear_tester";
    // Folder text under C:\gear_tester, in any case, lands under the installation folder, with its
    // backslashes turned into path parts.
    EXPECT_EQ(archiveFolderPath(installDir, "C:\\gear_tester\\3-2005\\T17\\"), installDir / "3-2005" / "T17");
    EXPECT_EQ(archiveFolderPath(installDir, "c:\\GEAR_TESTER\\3-2005\\T17\\"), installDir / "3-2005" / "T17");
    // These cases depend on how paths are split, so they run only where '/' is the preferred
    // separator.
    if constexpr (std::filesystem::path::preferred_separator == '/') {
        // An absolute path is kept as given, trailing slash included.
        EXPECT_EQ(archiveFolderPath(installDir, "/mnt/store/T17/"), std::filesystem::path("/mnt/store/T17/"));
        // Relative names are the installation's, wherever the program was started from.
        EXPECT_EQ(archiveFolderPath(installDir, "store\\T17\\"), installDir / "store/T17/");
        // A relative name is joined as it stands; ".." is not resolved.
        EXPECT_EQ(archiveFolderPath(installDir, "../store"), installDir / "../store");
    }
    EXPECT_TRUE(namesAnotherMachinesDrive("D:\\tests\\T17\\"));
    EXPECT_FALSE(namesAnotherMachinesDrive("c:\\GEAR_TESTER\\3-2005\\T17\\"));
    EXPECT_FALSE(namesAnotherMachinesDrive("store\\T17\\"));
}

TEST(NetStoreLocation, FirstItemNamesTheFolder) {
    testing::TempDir dir;
    const auto file = dir / "net_store_location.inp";
    // No file means no network folder.
    EXPECT_EQ(readNetStoreFolder(file), std::nullopt);
    // Only the first comma-separated item counts; the rest of the line is ignored.
    dir.write("net_store_location.inp", "\\\\server\\gears, spare\r\n");
    EXPECT_EQ(readNetStoreFolder(file), "\\\\server\\gears");
    // A blank first line gives no folder rather than an empty path.
    dir.write("net_store_location.inp", "\r\n");
    EXPECT_EQ(readNetStoreFolder(file), std::nullopt);
}

// With two passes, each pass n adds its m1-n.bkl and m1-n.te right after m1.run, ahead of the
// fixed files; in every archived name the test name replaces m1.
TEST(ArchiveNames, FollowTheWorkingFilesInArchivingOrder) {
    std::vector<std::pair<std::string, std::string>> names;
    for (const auto& name : archiveFileNames("T17", 2)) names.emplace_back(name.workingName, name.archivedName);
    EXPECT_EQ(names, (std::vector<std::pair<std::string, std::string>>{{"m1.run", "T17.run"},
                                                                       {"m1-1.bkl", "T17-1.bkl"},
                                                                       {"m1-1.te", "T17-1.te"},
                                                                       {"m1-2.bkl", "T17-2.bkl"},
                                                                       {"m1-2.te", "T17-2.te"},
                                                                       {"m1.set", "T17.set"},
                                                                       {"m1.ful", "T17.ful"},
                                                                       {"m1.one", "T17.one"},
                                                                       {"m1.sd", "T17.sd"},
                                                                       {"m1.log", "T17.log"},
                                                                       {"m1.pdf", "T17.pdf"},
                                                                       {"m1.stp", "T17.stp"}}));
}

TEST(OneFile, TakesTheCyclesLineAndEveryLineOfTheFullRecord) {
    testing::TempDir dir;
    dir.write("m1.one", "Filename: T17\r\n");
    // The last line of m1.ful has no line end; the append adds one, so the result ends in CR LF.
    dir.write("m1.ful", "header\r\n 3.25 , 1.00, \r\n 3.5 , 2.00, ");
    // The cycles line follows the existing content, then every line of m1.ful is added, its header
    // included.
    appendCyclesAndFullRecords(dir / "m1.one", "1,234,567", dir / "m1.ful");
    EXPECT_EQ(dir.read("m1.one"),
              "Filename: T17\r\nCycles to Failure: 1,234,567\r\nheader\r\n 3.25 , 1.00, \r\n 3.5 , 2.00, \r\n");
}

}  // namespace
}  // namespace gt
