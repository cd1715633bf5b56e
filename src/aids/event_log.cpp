/*
 * Keeps the running test's event log in m1.log and reads such logs back. startEventLog replaces
 * the file with a first line describing the test. writeEvent, which hookEventLog installs as the
 * tester's event hook, appends one line per event. readEventLog splits each line again with
 * parseEventLine. Every line is built by eventLine, which flattens breaks and tabs so that the
 * three tab-separated fields survive. state.test.eventLogFailed is shared by both writers:
 * startEventLog clears it or sets it, and writeEvent checks it and sets it on its first failure,
 * so a broken log is reported once. startEventLog has to come first, because writeEvent never
 * creates the file.
 */
#include "aids/event_log.h"

#include "core/errors.h"
#include "core/install_path.h"
#include "core/item_reader.h"
#include "core/serial_date.h"
#include "core/text_file.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

// Turns text into a single log line, so that no event can split into two lines.
std::string oneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // A CR LF pair counts as one break, so "a\r\nb" becomes "a / b" and not "a /  / b". A
            // lone CR or lone LF also becomes " / ".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            line += " / ";
        } else {
            line += c == '\t' ? ' ' : c;
        }
    }
    return line;
}

// What the operator typed into the set-up window, or "-" for a field left empty.
std::string field(const std::string& text) { return text.empty() ? "-" : text; }

}  // namespace

std::string eventLine(double serial, std::string_view kind, std::string_view text) {
    std::string time = dateTimeText(serial);
    // The character at index 10, between the date part and the time part, becomes the T of the
    // log's ISO form.
    time[10] = 'T';
    return time + '\t' + oneLine(kind) + '\t' + oneLine(text);
}

std::string phaseWord(TestPhase phase) {
    switch (phase) {
        case TestPhase::idle: return "Idle";
        case TestPhase::setUp: return "Set-up";
        case TestPhase::sealTorquePause: return "Seal-torque pause";
        case TestPhase::torqueRamp: return "Applying torque";
        case TestPhase::running: return "Running";
        case TestPhase::backlashPass: return "Measuring backlash";
        case TestPhase::stopping: return "Stopping";
        case TestPhase::halted: return "HALTED";
    }
    return "unknown";
}

LoggedEvent parseEventLine(std::string_view line) {
    const auto first = line.find('\t');
    // With no first tab, second is npos as well, so a line with fewer than two tabs takes the
    // branch below.
    const auto second = first == std::string_view::npos ? first : line.find('\t', first + 1);
    // Given "abc", the time and kind are empty and the text is "abc". Any third or later tab stays
    // inside the text.
    if (second == std::string_view::npos) return {{}, {}, std::string(line)};
    return {std::string(line.substr(0, first)), std::string(line.substr(first + 1, second - first - 1)),
            std::string(line.substr(second + 1))};
}

void startEventLog(Tester& tester) {
    auto& state = tester.state;
    // Cleared here so that a log that failed in an earlier test is tried again for this one.
    state.test.eventLogFailed = false;
    const auto& setup = state.testSetup;
    const std::string text = "Test " + field(setup[setupRow::nameAndOperator][0]) + " started by " +
                             field(setup[setupRow::nameAndOperator][1]) + ", torque " +
                             field(setup[setupRow::torqueAndDuration][0]) + " in-lb for " +
                             field(setup[setupRow::torqueAndDuration][1]) + " h at " +
                             field(setup[setupRow::centerDistanceAndSpeed][1]) + " RPM";
    try {
        // Rewriting leaves only this first line, whatever an earlier test left in m1.log.
        rewriteTextFile(installPath(state, eventLogFileName), {eventLine(tester.host.now(), "test", text)});
    } catch (const FileWriteError& error) {
        // Once set, writeEvent returns at once, so the test logs nothing more rather than failing
        // on every event.
        state.test.eventLogFailed = true;
        int style = style::ok;
        showMessage(
            tester,
            std::string("The test's event log could not be started (") + error.what() + ").  The test runs without it.",
            "WARNING!", style);
    }
}

void writeEvent(Tester& tester, const std::string& kind, const std::string& text) {
    auto& state = tester.state;
    // A log that has failed stays silent until the next startEventLog.
    if (state.test.eventLogFailed) return;
    const auto path = installPath(state, eventLogFileName);
    // With no m1.log, no test is being logged (none started, or it was archived), so the file is
    // not created again here.
    if (!fileExists(path)) return;
    try {
        appendRecord(path, eventLine(tester.host.now(), kind, text));
    } catch (const FileWriteError& error) {
        // Set first: the message below is an event too.
        state.test.eventLogFailed = true;
        int style = style::ok;
        showMessage(tester,
                    std::string("The test's event log could not be written (") + error.what() +
                        ").  The test goes on without it.",
                    "WARNING!", style);
    }
}

void hookEventLog(Tester& tester) { tester.eventHook = writeEvent; }

std::vector<LoggedEvent> readEventLog(const std::filesystem::path& path) {
    std::vector<LoggedEvent> events;
    if (!fileExists(path)) return events;
    for (const auto& line : readLines(path)) events.push_back(parseEventLine(line));
    return events;
}

}  // namespace gt
