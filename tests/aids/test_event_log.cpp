/*
 * Tests the event log. eventLine turns one event into a line of time, kind and text separated by
 * tabs, and parseEventLine splits such a line back. The fixture hooks the log into a simulated
 * tester, so reportEvent and showMessage write through it. Nothing is written before
 * startEventLog. After it, each report is on disk when the call returns. A failed write is warned
 * about once, and the next startEventLog gives a working log again.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

#include "aids/event_log.h"
#include "core/event_report.h"
#include "core/serial_date.h"
#include "support/message_answerer.h"
#include "support/tester_fixture.h"
#include "ui/dialogs.h"

namespace gt {
namespace {

// In these cases a lone CR, a CRLF and a lone LF each become " / ", and a tab in the text becomes
// a space, so every line keeps exactly two tabs; an empty text still ends with its tab.
TEST(EventLine, OneEventIsOneLineOfThreeFields) {
    const double at = serialFromDateTime({2026, 12, 13, 14, 35, 2});
    struct Case {
        const char* kind;
        const char* text;
        const char* line;
    };
    for (const auto& c : std::vector<Case>{
             {"phase", "Running", "2026-12-13T14:35:02\tphase\tRunning"},
             // The message window breaks its lines with CR alone.
             {"message", "ERROR!: The drive failed.\rCheck the amplifier.",
              "2026-12-13T14:35:02\tmessage\tERROR!: The drive failed. / Check the amplifier."},
             {"note", "Oil dark.\r\nPitting\non two teeth\tleft",
              "2026-12-13T14:35:02\tnote\tOil dark. / Pitting / on two teeth left"},
             {"answer", "", "2026-12-13T14:35:02\tanswer\t"},
         }) {
        const auto line = eventLine(at, c.kind, c.text);
        EXPECT_EQ(line, c.line);
        const auto event = parseEventLine(line);
        EXPECT_EQ(event.time, "2026-12-13T14:35:02");
        EXPECT_EQ(event.kind, c.kind);
        // The text after the last tab equals the parsed text only because the text itself can hold
        // no tab.
        EXPECT_EQ(line.substr(line.rfind('\t') + 1), event.text);
    }
    // A line someone else wrote, without the tabs, is kept as text.
    EXPECT_EQ(parseEventLine("free text").text, "free text");
}

// hookEventLog runs before every test body; the setup rows fill the name, operator, torque,
// duration and speed of the start line in `started`.
struct EventLogTest : ::testing::Test, testing::TesterFixture {
    EventLogTest() {
        hookEventLog(tester);
        auto& setup = tester.state.testSetup;
        setup[setupRow::nameAndOperator] = {"T17", "smith"};
        setup[setupRow::torqueAndDuration] = {"100", "10"};
        setup[setupRow::centerDistanceAndSpeed] = {"4.000", "1000"};
    }
    std::string log() const { return installDir.read(eventLogFileName); }
    // Records each message the tester shows and answers it; the yes/no question below gets Yes, as
    // its answer line shows.
    std::shared_ptr<const std::vector<testing::ShownMessage>> messages = testing::answerEveryMessage(tester);
};

// The line startEventLog writes, stamped with the fixture host's clock at start.
const std::string started =
    "2026-01-05T12:00:00\ttest\tTest T17 started by smith, torque 100 in-lb for 10 h at 1000 RPM\r\n";

TEST_F(EventLogTest, EveryEventIsOnTheDiskWhenItsReportReturns) {
    // No test: nothing is written, and no log is made.
    reportEvent(tester, "phase", "Idle");
    EXPECT_FALSE(installDir.exists(eventLogFileName));

    // A log left by an earlier test is replaced: after the start it holds only the start line.
    installDir.write(eventLogFileName, "an earlier test's line\r\n");
    startEventLog(tester);
    EXPECT_EQ(log(), started);
    // Moves the clock 90 s, so both following lines carry a time 1 min 30 s after the start
    // line's.
    host.elapse(90);
    reportEvent(tester, "phase", "Seal-torque pause");
    EXPECT_EQ(log(), started + "2026-01-05T12:01:30\tphase\tSeal-torque pause\r\n");
    reportEvent(tester, "operator", "Stop");
    EXPECT_EQ(log(), started + "2026-01-05T12:01:30\tphase\tSeal-torque pause\r\n" +
                         "2026-01-05T12:01:30\toperator\tStop\r\n");
    // One entry per line: the start and two reports.
    EXPECT_EQ(readEventLog(installDir / eventLogFileName).size(), 3u);
    EXPECT_TRUE(messages->empty());
}

TEST_F(EventLogTest, TheMessageWindowReportsWhatItSaidAndTheOperatorsChoice) {
    startEventLog(tester);
    int style = style::yesNoDefaultNo;
    showMessage(tester, "Are you sure you want to stop the test?", "Warning!", style);
    style = style::ok;
    showMessage(tester, "Gear ratcheted.\rSelect Stop Test.", "NOTICE", style);
    // An Ok alone is no decision: no answer line.
    EXPECT_EQ(log(), started + "2026-01-05T12:00:00\tmessage\tWarning!: Are you sure you want to stop the test?\r\n" +
                         "2026-01-05T12:00:00\tanswer\tYes\r\n" +
                         "2026-01-05T12:00:00\tmessage\tNOTICE: Gear ratcheted. / Select Stop Test.\r\n");
}

// The file may not grow past its size now: the next write fails as on a full disk.
struct FileSizeLimit {
    // Lowers only the soft limit and ignores SIGXFSZ, so a write past the limit fails with an
    // error instead of ending the process; the destructor restores both.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

TEST_F(EventLogTest, ALogThatCannotBeWrittenIsToldOnceAndTheTestGoesOn) {
    startEventLog(tester);
    {
        // The limit equals the log's present size, so both reports fail.
        FileSizeLimit full(started.size());
        reportEvent(tester, "phase", "Running");
        reportEvent(tester, "stop", "Gear ratcheted. Select Stop Test.");
    }
    // Two failed writes, yet one warning.
    ASSERT_EQ(messages->size(), 1u);
    EXPECT_EQ(messages->at(0).title, "WARNING!");
    EXPECT_NE(messages->at(0).text.find("The test's event log could not be written"), std::string::npos);
    EXPECT_EQ(log(), started);
    // The next test has a log again.
    startEventLog(tester);
    reportEvent(tester, "phase", "Running");
    EXPECT_EQ(readEventLog(installDir / eventLogFileName).size(), 2u);
}

}  // namespace
}  // namespace gt
