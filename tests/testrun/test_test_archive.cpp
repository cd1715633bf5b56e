/*
 * Tests how a finished or interrupted test's working files, named with the m1 prefix, are renamed
 * after the test and moved into a month-year folder under the installation, with the set-up file
 * copied rather than moved. ArchiveFixture fixes the clock at 14:06 on 15 March 2005, names the
 * test T17 and records every message shown. Each case runs archiveTestFiles or
 * archiveInterruptedTest and then reads the installation folder and the recorded messages. Further
 * cases cover the optional network copy, a file already in the way, the stp_location.inp list of
 * archived tests, the combined .one file and the check for whether working files hold any test
 * data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/record_files.h"
#include "core/serial_date.h"
#include "support/message_answerer.h"
#include "support/tester_fixture.h"
#include "testrun/interrupted_test.h"
#include "testrun/test_archive.h"
#include "ui/main_window.h"

namespace gt {
namespace {

using testing::ShownMessage;

// Expected when a file already on the network store blocks the copy; the rig's own archive still
// completes.
const std::string networkProblem = "Problem with saving the files to the network location.  This step will be skipped.";
// Expected under the title ERROR! when a file in the month folder blocks a move; the working file
// then stays in place.
const std::string storageProblem =
    "Problem with saving the files to the proper storage location.  You will need to manually rename and move "
    "the files.";
// The stp_location.inp record the archiving writes: the quoted test name, then its folder as a
// quoted backslash path that ends in a backslash.
const std::string t17Record = "\"T17\", \"C:\\gear_tester\\3-2005\\T17\\\"\r\n";

// 14:06 on 15 March 2005.
struct ArchiveFixture : testing::TesterFixture {
    // The fixed clock puts the archive in 3-2005 and gives a made name its 20050315-1406 suffix.
    ArchiveFixture() : TesterFixture(serialFromDateTime({2005, 3, 15, 14, 6, 0})) {
        tester.state.testSetup[0][0] = "T17";
    }
    // Each file's bytes name the file, so a read after the archiving shows which working file
    // landed where.
    void writeTestFiles(const std::vector<std::string>& names) {
        for (const auto& name : names) installDir.write(name, name + " of T17\r\n");
    }
    // Answers every message and collects it in order, so a test can compare the whole list after
    // the archiving.
    std::shared_ptr<const std::vector<ShownMessage>> messages = testing::answerEveryMessage(tester);
};

// Month-year folder, then the test name, relative to the installation folder.
constexpr const char* archive = "3-2005/T17/";

TEST(TestArchive, T17WithThreeBacklashPassesGoesIntoItsMonthFolderUnderItsName) {
    ArchiveFixture fx;
    fx.tester.state.test.backlashSettings[2] = 4;  // three passes taken
    fx.writeTestFiles({"m1.run", "m1-1.bkl", "m1-1.te", "m1-2.bkl", "m1-2.te", "m1-3.bkl", "m1-3.te", "m1.ful", "m1.sd",
                       "m1.log", "m1.stp"});
    archiveTestFiles(fx.tester);

    // Each pair maps a working name to its archived name: the m1 prefix becomes T17, while the
    // pass number and extension stay.
    for (const auto& [working, archived] : std::vector<std::pair<std::string, std::string>>{{"m1.run", "T17.run"},
                                                                                            {"m1-1.bkl", "T17-1.bkl"},
                                                                                            {"m1-2.bkl", "T17-2.bkl"},
                                                                                            {"m1-3.bkl", "T17-3.bkl"},
                                                                                            {"m1-3.te", "T17-3.te"},
                                                                                            {"m1.ful", "T17.ful"},
                                                                                            {"m1.sd", "T17.sd"},
                                                                                            {"m1.log", "T17.log"}}) {
        EXPECT_EQ(fx.installDir.read(archive + archived), working + " of T17\r\n") << archived;
        EXPECT_FALSE(fx.installDir.exists(working)) << working;
    }
    // m1.stp stays as the next set-up's.
    EXPECT_EQ(fx.installDir.read("3-2005/T17/T17.stp"), "m1.stp of T17\r\n");
    // The set-up file stays in the working folder for the next set-up, so it is copied, not moved.
    EXPECT_TRUE(fx.installDir.exists("m1.stp"));
    // The test is listed once in stp_location.inp, with its archive folder.
    EXPECT_EQ(fx.installDir.read("stp_location.inp"), t17Record);
    // Without net_store_location.inp the archiving says nothing.
    EXPECT_TRUE(fx.messages->empty());
}

// Records of a test with client1.yes, the last of them cut short by a crash inside its cycles.
const std::string fullWithCycles =
    fullHeaderLine(true) +
    "\r\n 38426.5 , 12.00, 0.0010, 101.81, 2.10, 99.50, 2.00, 120.00, 0.0, 0.0, 1234000, 0.0001\r\n"
    " 38426.6 , 13.00, 0.0011, 101.80, 2.10, 99.40, 2.00, 121.00, 0.0, 0.0, 1234567, 0.0002\r\n"
    " 38426.7 , 13.00, 0.0011, 101.80, 2.10, 99.40, 2.00, 121.00, 0.0, 0.0, 12\r\n";

// Fourteen numbered label lines, in the shape of m1.set, which goes at the top of the .one file.
std::string setupSummary() {
    std::string summary;
    for (int line = 1; line <= 14; ++line) summary += "Label " + std::to_string(line) + ": entry\r\n";
    return summary;
}

TEST(TestArchive, OneFileHoldsTheSetUpTheCyclesShownAndTheFullRecord) {
    const std::string summary = setupSummary();
    struct Case {
        const char* shown;  // lr(6); nullptr: no main window
        std::string cycles;
    };
    // Without cycles on the screen, the last whole record's count.
    for (const auto& c : {Case{"1,234,999", "1,234,999"}, Case{"", "1,234,567"}, Case{nullptr, "1,234,567"}}) {
        // A caption of 1,234,999 on lr(6) is used as written. An empty caption, or no main window,
        // falls back to the count of the last complete record, 1234567, written as 1,234,567. The
        // cut-off last record, which ends in 12, is passed over.
        ArchiveFixture fx;
        fx.tester.state.installation.client2Option = true;
        // The main window is built only when the case gives a caption; with nullptr the archiving
        // runs with no window loaded.
        if (c.shown) fx.tester.windows.load(buildMainWindow(fx.tester))("lr", 6).caption = c.shown;
        fx.installDir.write("m1.set", summary);
        fx.installDir.write("m1.ful", fullWithCycles);
        fx.installDir.write("m1.stp", "T17\r\n");
        archiveTestFiles(fx.tester);

        // The .one file holds the m1.set bytes, then the Cycles to Failure line, then the whole
        // .ful file unchanged, including its cut record.
        EXPECT_EQ(fx.installDir.read("3-2005/T17/T17.one"),
                  summary + "Cycles to Failure: " + c.cycles + "\r\n" + fullWithCycles)
            << (c.shown ? c.shown : "no main window");
        EXPECT_EQ(fx.installDir.read("3-2005/T17/T17.set"), summary);
        // The .one file is built under a .tmp name, and none may be left behind.
        EXPECT_FALSE(fx.installDir.exists("m1.one.tmp"));
        EXPECT_TRUE(fx.messages->empty());
    }
}

// A test found at start-up, after the program went away: nothing on the screen ever showed its
// cycles, whatever lr(6) holds now; its records do.
TEST(InterruptedTest, TheOneFileOfARecoveredTestTakesTheCyclesFromTheLastRecord) {
    struct Case {
        std::string full;
        std::string cycles;
    };
    // The second case has a header and only a partial record, so no whole record gives a count and
    // nothing follows the label.
    for (const auto& c :
         {Case{fullWithCycles, "1,234,567"}, Case{fullHeaderLine(false) + "\r\n 38426.5 , 12.00, 0.0010, \r\n", ""}}) {
        ArchiveFixture fx;
        fx.tester.state.installation.client2Option = true;
        // lr(6) reads 7 here, and the expected cycles ignore it.
        fx.tester.windows.load(buildMainWindow(fx.tester))("lr", 6).caption = "7";
        fx.installDir.write("m1.set", setupSummary());
        fx.installDir.write("m1.ful", c.full);
        fx.installDir.write("m1.stp", "T17\r\n");
        // The return value is the name used for the archive, here read from the first line of
        // m1.stp.
        EXPECT_EQ(archiveInterruptedTest(fx.tester), "T17");
        EXPECT_EQ(fx.installDir.read("3-2005/T17/T17.one"),
                  setupSummary() + "Cycles to Failure: " + c.cycles + "\r\n" + c.full);
    }
}

// The network folder as the installer writes it: a path of this machine with backslashes.
std::string netStoreText(const std::filesystem::path& folder) {
    std::string text = folder.string();
    // Forward slashes from the filesystem path become backslashes, the form the installer writes.
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

TEST(TestArchive, NetworkCopiesNeverReplaceAnotherTestsFile) {
    struct Case {
        std::string present;  // bytes of T17.ful on the store before the archiving; empty: none
        std::vector<std::string> messages;
        bool sdCopied;
    };
    // The three cases are an empty store, a T17.ful with the same bytes left by an earlier try,
    // and a T17.ful with other bytes. Only the last is a conflict: it shows networkProblem and
    // keeps the store's file. T17.sd and T17.stp are then not copied, while T17.run still is.
    for (const Case& c : {Case{"", {}, true}, Case{"m1.ful of T17\r\n", {}, true},  // copied by an earlier try
                          Case{"another rig's T17\r\n", {networkProblem}, false}}) {
        ArchiveFixture fx;
        // net_store_location.inp holds the store folder as one quoted, absolute, backslash path.
        fx.installDir.write("net_store_location.inp", "\"" + netStoreText(fx.installDir / "store") + "\"\r\n");
        std::filesystem::create_directory(fx.installDir / "store");
        if (!c.present.empty()) fx.installDir.write("store/T17.ful", c.present);
        fx.writeTestFiles({"m1.run", "m1.ful", "m1.sd", "m1.stp"});
        archiveTestFiles(fx.tester);

        EXPECT_EQ(textsOf(*fx.messages), c.messages) << c.present;
        EXPECT_EQ(fx.installDir.read("store/T17.run"), "m1.run of T17\r\n");
        EXPECT_EQ(fx.installDir.read("store/T17.ful"), c.present.empty() ? "m1.ful of T17\r\n" : c.present);
        EXPECT_EQ(fx.installDir.exists("store/T17.sd"), c.sdCopied);
        EXPECT_EQ(fx.installDir.exists("store/T17.stp"), c.sdCopied);
        // The store copy goes through a .tmp name, which must not remain.
        EXPECT_FALSE(fx.installDir.exists("store/T17.sd.tmp"));
        // The archive of the rig itself is complete whatever the store did.
        for (const char* name : {"T17.run", "T17.ful", "T17.sd", "T17.stp"})
            EXPECT_TRUE(fx.installDir.exists(archive + std::string(name))) << name;
    }
}

// A relative network folder is the installation folder's, wherever the program was started from.
TEST(TestArchive, ARelativeNetworkFolderIsTheInstallationFolders) {
    ArchiveFixture fx;
    // If the program ran from the installation folder, the check at the end could not tell the two
    // folders apart.
    ASSERT_NE(std::filesystem::current_path(), fx.installDir.path());
    // A relative path with a backslash separator, which must resolve against the installation
    // folder.
    fx.installDir.write("net_store_location.inp", "\"store\\m5\"\r\n");
    std::filesystem::create_directories(fx.installDir / "store/m5");
    fx.writeTestFiles({"m1.run", "m1.stp"});
    archiveTestFiles(fx.tester);
    EXPECT_TRUE(fx.messages->empty());
    EXPECT_EQ(fx.installDir.read("store/m5/T17.run"), "m1.run of T17\r\n");
    EXPECT_FALSE(std::filesystem::exists("store/m5/T17.run"));
}

TEST(TestArchive, ABlockedMoveKeepsTheFileAndARepeatJoinsTheListedFolderOnce) {
    ArchiveFixture fx;
    fx.writeTestFiles({"m1.run", "m1-1.te", "m1.ful", "m1.sd", "m1.stp"});
    // A file already at T17.ful's archive place blocks that one move.
    fx.installDir.write("3-2005/T17/T17.ful", "left by hand\r\n");
    // Here the test name is passed to the archiving explicitly.
    archiveTestFiles(fx.tester, "T17", 1);

    // Exactly one error, under ERROR!, is shown for the blocked move.
    EXPECT_EQ(*fx.messages, (std::vector<ShownMessage>{{"ERROR!", storageProblem}}));
    // The test is listed even though the moves stopped.
    EXPECT_EQ(fx.installDir.read("stp_location.inp"), t17Record);
    // Files moved before the conflict stay archived; m1.ful and the steps after it, the move of
    // m1.sd and the copy of m1.stp, are left undone.
    EXPECT_TRUE(fx.installDir.exists("3-2005/T17/T17.run"));
    EXPECT_TRUE(fx.installDir.exists("3-2005/T17/T17-1.te"));
    EXPECT_EQ(fx.installDir.read("3-2005/T17/T17.ful"), "left by hand\r\n");
    EXPECT_EQ(fx.installDir.read("m1.ful"), "m1.ful of T17\r\n");
    EXPECT_TRUE(fx.installDir.exists("m1.sd"));
    EXPECT_FALSE(fx.installDir.exists("3-2005/T17/T17.stp"));

    // A month later the operator has moved the stray file away and the archiving runs again: the
    // rest goes where the list already has the test, and the list keeps one record.
    std::filesystem::remove(fx.installDir / "3-2005/T17/T17.ful");
    // The watchdog limit is raised above the 31 days that elapse next, so the clock jump does not
    // trip it.
    fx.watchdogLimitSeconds = 60 * 86400.0;
    fx.host.elapse(31 * 86400.0);
    // The clock is now in April, but the folder already listed for T17 is reused.
    archiveTestFiles(fx.tester, "T17", 1);
    // Still only the first run's message: the repeat shows none.
    EXPECT_EQ(fx.messages->size(), 1u);
    EXPECT_EQ(fx.installDir.read("stp_location.inp"), t17Record);
    for (const char* name : {"T17.ful", "T17.sd", "T17.stp"})
        EXPECT_TRUE(fx.installDir.exists(archive + std::string(name))) << name;
    // No 4-2005 folder is made, although the clock is past March.
    EXPECT_FALSE(fx.installDir.exists("4-2005"));
}

TEST(TestArchive, AListedFolderOfAnotherInstallationIsNotWrittenTo) {
    ArchiveFixture fx;
    const std::string foreign = "\"T17\", \"D:\\tests\\T17\\\"\r\n";
    // An existing T17 record that points to a folder outside the installation.
    fx.installDir.write("stp_location.inp", foreign);
    fx.writeTestFiles({"m1.run", "m1.stp"});
    archiveTestFiles(fx.tester, "T17", 0);
    EXPECT_TRUE(fx.installDir.exists("3-2005/T17/T17.run"));
    // The foreign record is kept, and a second T17 record for the local folder is appended after
    // it.
    EXPECT_EQ(fx.installDir.read("stp_location.inp"), foreign + t17Record);
    EXPECT_TRUE(fx.messages->empty());
}

TEST(InterruptedTest, WithoutAValidNameInTheSetUpFileTheNameIsMadeAndTold) {
    // The made name is recovered- followed by the fixed clock's date and time, 20050315-1406.
    const std::string made = "recovered-20050315-1406";
    const std::string told =
        "m1.stp does not give a valid name for the last test.  Its files are archived under the name " + made + ".";
    struct Case {
        const char* setup;  // nullptr: no m1.stp
        std::vector<std::string> messages;
    };
    // With no m1.stp, the copy of the set-up file also fails and adds storageProblem. Each other
    // case gives a first line that is refused: one with a space, the working prefix m1, an empty
    // quoted name and a name of 21 letters.
    for (const Case& c : {Case{nullptr, {told, storageProblem}},  // m1.stp, which is copied, is missing
                          Case{"gear 7\r\n", {told}}, Case{"m1\r\n", {told}}, Case{"\"\", op\r\n", {told}},
                          Case{"abcdefghijklmnopqrstu\r\n", {told}}}) {
        ArchiveFixture fx;
        fx.writeTestFiles({"m1.run"});
        if (c.setup) fx.installDir.write("m1.stp", c.setup);
        EXPECT_EQ(archiveInterruptedTest(fx.tester), made);
        EXPECT_EQ(textsOf(*fx.messages), c.messages) << (c.setup ? c.setup : "no m1.stp");
        EXPECT_TRUE(fx.installDir.exists("3-2005/" + made + "/" + made + ".run"));
        // The made name serves for the folder and the list record just as a read name would.
        EXPECT_EQ(fx.installDir.read("stp_location.inp"),
                  "\"" + made + "\", \"C:\\gear_tester\\3-2005\\" + made + "\\\"\r\n");
    }
}

TEST(InterruptedTest, EveryBacklashFilePresentGoesWithTheTest) {
    ArchiveFixture fx;
    // The name comes from the first line; the second line does not stop it being used.
    fx.installDir.write("m1.stp", "T17\r\nsmith\r\n");
    // No backlash settings are set here, yet m1-5.te is still moved: every backlash file present
    // goes with the test.
    fx.writeTestFiles({"m1.run", "m1-5.te"});
    EXPECT_EQ(archiveInterruptedTest(fx.tester), "T17");
    EXPECT_TRUE(fx.messages->empty());
    EXPECT_EQ(fx.installDir.read("3-2005/T17/T17-5.te"), "m1-5.te of T17\r\n");
    EXPECT_FALSE(fx.installDir.exists("m1-5.te"));
}

TEST(InterruptedTest, WorkingFilesHoldTestDataOnceAReadingWasTaken) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        bool holdsData;
    };
    const std::string header = fullHeaderLine(false) + "\r\n";
    // A header-only .ful, m1.stp and m1.set hold no data. A .ful with a record, with or without a
    // header, does. Empty .run, .sd or pass-12 .bkl files count just by existing, while .te names
    // not of the form m1-<number> do not count.
    for (const Case& c :
         {Case{{}, false}, Case{{{"m1.stp", "T17\r\n"}, {"m1.set", "set\r\n"}, {"m1.ful", header}}, false},
          Case{{{"m1.ful", header + " 38426.5 , 12.00, \r\n"}}, true},
          Case{{{"m1.ful", " 38426.5 , 12.00, \r\n"}}, true},  // no header without client2.yes
          Case{{{"m1.run", ""}}, true}, Case{{{"m1.sd", ""}}, true}, Case{{{"m1-12.bkl", ""}}, true},
          Case{{{"m1-x.te", ""}, {"m2-1.te", ""}}, false}}) {
        // A plain TesterFixture is used, since the check reads only tester.state and the
        // installation folder.
        testing::TesterFixture fx;
        for (const auto& [name, bytes] : c.files) fx.installDir.write(name, bytes);
        EXPECT_EQ(workingFilesHoldTestData(fx.tester.state), c.holdsData)
            << (c.files.empty() ? "none" : c.files.front().first);
    }
}

}  // namespace
}  // namespace gt
