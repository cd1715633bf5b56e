/*
 * Tests the reports made at a test's end and from the catalogue. EndedTest writes T18's working
 * files under m1 and hooks the event log. Each test then sets different testRunHooks before
 * calling archiveTestFiles. Documents shown are seen through the recording window output, and the
 * operator's messages through answerEveryMessage.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "aids/event_log.h"
#include "core/form_events.h"
#include "lab/catalogue_window.h"
#include "lab/lab_fixture.h"
#include "lab/report_command.h"
#include "support/message_answerer.h"
#include "support/recording_window_output.h"
#include "support/tester_fixture.h"
#include "testrun/test_archive.h"

namespace gt {
namespace {

namespace fs = std::filesystem;

// A test, T18, that has just ended in the working files and is about to be archived.
struct EndedTest : ::testing::Test, testing::TesterFixture {
    EndedTest() {
        // This records each document the program asks to show, and can be made to fail.
        devices.windowOutput = &output;
        testing::writeTestFiles(installDir, "m1", "T18");
        tester.state.testSetup[0] = {"T18", "smith"};
        // With the log hooked, a failed report is written into the test's log as a fault.
        hookEventLog(tester);
    }
    bool archived(const std::string& name) const { return installDir.exists("1-2026/T18/" + name); }
    testing::RecordingWindowOutput output;
};

TEST_F(EndedTest, TheReportOfATestEndIsArchivedWithItsFilesOrItsFailureToldAfterThem) {
    // Without this hook no report is made, as the next test shows.
    tester.testRunHooks.reportTest = reportAtTestEnd;
    struct Case {
        bool reportCanBeWritten;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.reportCanBeWritten);
        if (c.reportCanBeWritten) {
            // This removes what the previous case left where the report is first written.
            fs::remove(installDir / "m1.pdf.tmp");
        } else {
            // A folder where the report is first written: it cannot be.
            fs::create_directories(installDir / "m1.pdf.tmp" / "taken");
            // The first case's archive and list are removed, and the working files written again,
            // so that the second archiving starts as the first did.
            fs::remove_all(installDir / "1-2026");
            fs::remove(installDir / "stp_location.inp");
            testing::writeTestFiles(installDir, "m1", "T18");
        }
        const auto messages = testing::answerEveryMessage(tester);
        archiveTestFiles(tester);
        EXPECT_TRUE(archived("T18.run"));
        EXPECT_TRUE(archived("T18.log"));
        // The report is never left beside the working files.
        EXPECT_FALSE(installDir.exists("m1.pdf"));
        EXPECT_EQ(archived("T18.pdf"), c.reportCanBeWritten);
        const std::string log = installDir.read("1-2026/T18/T18.log");
        const std::string failure = "The report of T18 could not be made";
        if (c.reportCanBeWritten) {
            EXPECT_TRUE(messages->empty());
            EXPECT_EQ(log.find(failure), std::string::npos);
        } else {
            ASSERT_EQ(messages->size(), 1u);
            EXPECT_NE(messages->front().text.find(failure), std::string::npos) << messages->front().text;
            // The fault is found in the archived log, so it was written after the files went
            // there.
            EXPECT_NE(log.find("\tfault\t" + failure), std::string::npos) << log;
        }
    }
}

TEST_F(EndedTest, WithoutTheInstallationsAskingNoReportIsMade) {
    archiveTestFiles(tester);
    EXPECT_TRUE(archived("T18.run"));
    EXPECT_FALSE(archived("T18.pdf"));
}

TEST_F(EndedTest, TheOpenCatalogueShowsATestAsItIsArchived) {
    // This hook refreshes the open catalogue after each archiving.
    tester.testRunHooks.testArchived = refreshOpenCatalogue;
    const auto messages = testing::answerEveryMessage(tester);
    showCatalogue(tester);
    Form& window = windows["catalog"];
    EXPECT_EQ(window("count").caption, "0 of 0 tests");
    archiveTestFiles(tester);
    EXPECT_EQ(window("count").caption, "1 of 1 tests");
    ASSERT_EQ(window("tests").items.size(), 1u);
    EXPECT_EQ(window("tests").items[0].substr(0, 3), "T18");
}

TEST_F(EndedTest, TheCataloguesReportIsMadeBesideTheTestAndShown) {
    archiveTestFiles(tester);
    const auto messages = testing::answerEveryMessage(tester);
    showCatalogue(tester);
    Form& window = windows["catalog"];
    // The first row is selected so that Report acts on T18.
    window("tests").listIndex = 0;
    clickControl(host, window, window("report"));
    host.elapse(1);
    EXPECT_TRUE(archived("T18.pdf"));
    // The report is shown by its file name.
    EXPECT_EQ(output.calls.back(), "showDocument T18.pdf");
    EXPECT_TRUE(messages->empty());

    // Where nothing can show it, the operator is told where it is.
    output.failure = "this run of the program has no screen";
    // Now showDocument fails, and the message gives the report's path and the reason.
    lastTestReportCommand(tester);
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_NE(messages->front().text.find("T18.pdf (it is not shown: this run of the program has no screen)"),
              std::string::npos)
        << messages->front().text;
}

}  // namespace
}  // namespace gt
