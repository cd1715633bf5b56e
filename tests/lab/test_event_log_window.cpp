/*
 * Tests the event log window. latestEventLog offers the working m1.log if there is one, else the
 * log of the last test in the location list, else nothing. showEventLog lists the events, reads
 * them again on refresh, says so when a listed log is gone, and closes on request.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/form_events.h"
#include "lab/event_log_window.h"
#include "support/tester_fixture.h"

namespace gt {
namespace {

struct EventLogWindow : ::testing::Test, testing::TesterFixture {
    // Both functions then look for logs in the temporary installation.
    EventLogWindow() { tester.state.installation.installDir = installDir.path().string(); }
};

TEST_F(EventLogWindow, OffersTheRunningTestsLogElseTheLastArchivedOne) {
    EXPECT_EQ(latestEventLog(tester.state), std::nullopt);
    installDir.write("stp_location.inp",
                     "\"T1\", \"C:\\gear_tester\\1-2026\\T1\\\"\r\n\"T2\", \"C:\\gear_tester\\2-2026\\T2\\\"\r\n");
    // The last test in the list is the one offered: T2 under 2-2026.
    EXPECT_EQ(latestEventLog(tester.state), installDir / "2-2026" / "T2" / "T2.log");
    installDir.write("m1.log", "2026-01-05T12:00:00\tphase\tRunning\r\n");
    EXPECT_EQ(latestEventLog(tester.state), installDir / "m1.log");
}

TEST_F(EventLogWindow, ListsTheEventsNewestSelectedAndReadsThemAgainAtRefresh) {
    showEventLog(tester);
    Form& window = windows["evlog"];
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window("source").caption, "No test has an event log yet.");
    EXPECT_TRUE(window("events").items.empty());

    installDir.write("m1.log", "2026-01-05T12:00:00\ttest\tTest T1 started\r\n2026-01-05T12:02:00\tphase\tRunning\r\n");
    clickControl(host, window, window("refresh"));
    // The click runs only once the host lets time pass.
    host.elapse(1);
    ASSERT_EQ(window("events").items.size(), 2u);
    // The fields are joined by three spaces, and the newest event, the last one, is the one
    // selected.
    EXPECT_EQ(window("events").items[1], "2026-01-05T12:02:00   phase   Running");
    EXPECT_EQ(window("events").listIndex, 1);

    // A log the list names but that is gone is said so.
    std::filesystem::remove(installDir / "m1.log");
    // The list names T1, whose log file does not exist.
    installDir.write("stp_location.inp", "\"T1\", \"C:\\gear_tester\\1-2026\\T1\\\"\r\n");
    showEventLog(tester);
    EXPECT_EQ(window("source").caption,
              "No event log was kept for the last test (" + (installDir / "1-2026" / "T1" / "T1.log").string() + ").");
    clickControl(host, window, window("close"));
    host.elapse(1);
    EXPECT_EQ(windows.find("evlog"), nullptr);
}

}  // namespace
}  // namespace gt
