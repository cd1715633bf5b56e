#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/tester.h"

namespace gt {

// The event log of a test: what happened and when, for the operator who asks what happened
// overnight. m1.log while the test runs, archived with the test's files as <name>.log. One line
// per event, "2026-12-13T14:35:02<TAB>kind<TAB>text", ended by CR LF and on the disk before the
// next event is taken, so a kill loses at most the line being written.
inline constexpr const char* eventLogFileName = "m1.log";

// The line of one event at `serial` (a serial day number). Line breaks inside the text become
// " / ": one event, one line. Tabs become spaces, so the line keeps its three fields.
std::string eventLine(double serial, std::string_view kind, std::string_view text);

// The operator's word for a phase, as the main window's state banner shows it.
std::string phaseWord(TestPhase phase);

// One event read back from a log line; a line without its two tabs is all text.
struct LoggedEvent {
    std::string time;  // as written, ISO 8601
    std::string kind;
    std::string text;
};
LoggedEvent parseEventLine(std::string_view line);

// Begins the log of a test that is starting, in place of what an earlier test left, with the
// test's name, operator, torque and speed as its first event.
void startEventLog(Tester& tester);

// Appends an event to the running test's log. Outside a test (no m1.log: none started, or the
// test archived) nothing is written. A log that cannot be written is told once; the test goes
// on without it.
void writeEvent(Tester& tester, const std::string& kind, const std::string& text);

// Points the event hook of every layer at writeEvent.
void hookEventLog(Tester& tester);

// Every event of a log file, in order; none when the file is missing.
std::vector<LoggedEvent> readEventLog(const std::filesystem::path& path);

}  // namespace gt
