/*
 * Finds the event log to offer and lists its events in the evlog window, with the newest one
 * selected. latestEventLog prefers the running test's log and otherwise points into the archive
 * folder of the last location record. fill turns each failure into a caption in the source label
 * rather than an error: no records, no file, or a file that cannot be read. showEventLog builds
 * the window once and refills it on every call.
 */
#include "lab/event_log_window.h"

#include <memory>
#include <string>

#include "aids/event_log.h"
#include "core/errors.h"
#include "core/install_path.h"
#include "core/text_file.h"
#include "testrun/archive_files.h"
#include "testrun/test_file_names.h"

namespace gt {

namespace {

constexpr const char* windowName = "evlog";

std::unique_ptr<Form> buildEventLogWindow() {
    auto form = std::make_unique<Form>(windowName, "Event Log", Rect{600, 600, 10200, 6600});
    form->add(ControlKind::Label, "source", "", {120, 90, 9800, 285});
    form->add(ControlKind::ListBox, "events", "", {120, 420, 9800, 5040});
    form->add(ControlKind::Button, "refresh", "&Refresh", {7080, 5640, 1335, 375});
    form->add(ControlKind::Button, "close", "&Close", {8580, 5640, 1335, 375});
    return form;
}

void fill(Tester& tester, Form& form) {
    auto& list = form("events");
    list.items.clear();
    std::optional<std::filesystem::path> path;
    try {
        // Reading the location records can throw FileReadError; the list then stays empty and the
        // caption says why.
        path = latestEventLog(tester.state);
    } catch (const FileReadError& error) {
        form("source").caption = std::string("The list of archived tests could not be read: ") + error.what();
        return;
    }
    // An archived path is not checked when it is made, so a missing file here means that test kept
    // no log.
    if (!path || !fileExists(*path)) {
        form("source").caption = path ? "No event log was kept for the last test (" + path->string() + ")."
                                      : std::string("No test has an event log yet.");
        return;
    }
    form("source").caption = path->string();
    try {
        for (const auto& event : readEventLog(*path))
            list.addItem(event.time + "   " + event.kind + "   " + event.text);
    } catch (const FileReadError& error) {
        // The caption with the path is replaced by the reason, so the operator sees the read
        // failed.
        form("source").caption = std::string("The event log could not be read: ") + error.what();
    }
    // The newest event is the one asked about.
    if (!list.items.empty()) list.listIndex = static_cast<int>(list.items.size()) - 1;
}

}  // namespace

std::optional<std::filesystem::path> latestEventLog(const TesterState& state) {
    const auto running = installPath(state, eventLogFileName);
    // The running test's log wins even when archived tests exist.
    if (fileExists(running)) return running;
    const auto records = readLocationRecords(installPath(state, locationListFileName));
    // With no location records there is no test to offer, so the result is nullopt.
    if (records.empty()) return std::nullopt;
    const auto& last = records.back();
    // The log is named after the last record's test, <name>.log inside its archive folder; it may
    // not exist.
    return archiveFolderPath(state.installation.installDir, last.folder) / (last.name + ".log");
}

void showEventLog(Tester& tester) {
    Form* form = tester.windows.find(windowName);
    if (!form) {
        form = &tester.windows.load(buildEventLogWindow());
        Form& window = *form;
        window("refresh").onClick = [&tester, &window] { fill(tester, window); };
        window("close").onClick = [&tester] { tester.windows.unload(windowName); };
    }
    fill(tester, *form);
    form->visible = true;
}

}  // namespace gt
