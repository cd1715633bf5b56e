#include "testrun/test_archive.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/errors.h"
#include "core/event_report.h"
#include "core/install_path.h"
#include "core/item_reader.h"
#include "core/text_file.h"
#include "testrun/archive_files.h"
#include "testrun/test_file_names.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

namespace fs = std::filesystem;

void showError(Tester& tester, const std::string& text) {
    int style = style::ok;
    showMessage(tester, text, "ERROR!", style);
}

struct ArchiveFolder {
    std::string text;  // as the location list names it
    bool listed = false;
};

// A test listed already is one whose archiving was cut short: the rest of its files join the
// folder the list gives for it, where the saved graphs look, and the list keeps one record. A
// listed folder on another installation's drive is not written to: this machine has no such
// drive.
ArchiveFolder archiveFolderFor(Tester& tester, const std::string& testName) {
    const auto& state = tester.state;
    auto listedFolder = findStoredTestFolder(installPath(state, locationListFileName), testName);
    if (listedFolder && !namesAnotherMachinesDrive(*listedFolder)) return {*listedFolder, true};
    return {archiveFolderText(testName, tester.host.now()), false};
}

// Where m1.one takes its cycles from: what lr(6) showed the operator at the test's end, or the
// last record of m1.ful for a test recovered after the program went away, whose cycles nobody
// saw; and the last record too when lr(6) shows nothing (no main window yet).
enum class CyclesFrom { shown, lastRecord };

std::string cyclesText(Tester& tester, CyclesFrom from) {
    if (from == CyclesFrom::shown)
        if (const Form* main = tester.windows.find("mainmnu"); main && !(*main)("lr", 6).caption.empty())
            return (*main)("lr", 6).caption;
    // m1.one is made only where m1.ful is: a test without one has no cycles to give.
    const auto fullRecord = installPath(tester.state, fullRecordFileName);
    if (!fileExists(fullRecord)) return {};
    try {
        return cyclesOfLastRecord(fullRecord);
    } catch (const FileReadError&) {
        return {};
    }
}

bool listTest(Tester& tester, const LocationRecord& record) {
    try {
        appendLocationRecord(installPath(tester.state, locationListFileName), record);
        return true;
    } catch (const FileWriteError& error) {
        showError(tester, std::string("The test could not be listed in stp_location.inp (") + error.what() +
                              ").  Its files stay under their working names.");
        return false;
    }
}

// m1.one is made from m1.set alone: without m1.set, the m1.one present is the one an earlier,
// interrupted archiving made, and it holds the cycles and the full record already.
void writeOneFile(Tester& tester, const std::string& cycles) {
    const auto summary = installPath(tester.state, setupSummaryFileName);
    const auto fullRecord = installPath(tester.state, fullRecordFileName);
    const auto one = installPath(tester.state, oneFileName);
    if (!fileExists(summary)) return;
    auto temporary = one;
    temporary += ".tmp";
    try {
        beforeFileOperation(temporary);
        fs::copy_file(summary, temporary, fs::copy_options::overwrite_existing);
        if (fileExists(fullRecord)) appendCyclesAndFullRecords(temporary, cycles, fullRecord);
        putTemporaryInPlace(temporary, one);
    } catch (const std::exception& error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        showError(tester, std::string("m1.one could not be written (") + error.what() + ").");
    }
}

bool sameBytes(const fs::path& first, const fs::path& second) {
    std::ifstream a(first, std::ios::binary);
    std::ifstream b(second, std::ios::binary);
    if (!a || !b) return false;
    return std::equal(std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(b), std::istreambuf_iterator<char>());
}

// An archive name that is taken is never given to another file. A file there with the same
// bytes is the copy an earlier archiving of this test made, and the copy counts as done;
// anything else refuses the copy (false). The copy is put in place whole, so a crash never
// leaves half a file under an archive name.
bool copyWithoutReplacing(const fs::path& from, const fs::path& to) {
    std::error_code error;
    if (fs::exists(to, error)) return fileExists(to) && sameBytes(from, to);
    if (error) return false;
    copyFileWhole(from, to);
    return true;
}

// A file that cannot go stays under its working name.
bool moveWithoutReplacing(const fs::path& from, const fs::path& to) {
    std::error_code error;
    if (fs::exists(to, error) || error) return false;
    moveFile(from, to);
    return true;
}

bool copiedToNetStore(const TesterState& state, const std::vector<ArchiveName>& names, const fs::path& netFolder) {
    try {
        for (const auto& name : names) {
            const auto from = installPath(state, name.workingName);
            if (fileExists(from) && !copyWithoutReplacing(from, netFolder / name.archivedName)) return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void copyToNetStore(Tester& tester, const std::vector<ArchiveName>& names) {
    const auto& state = tester.state;
    bool copied = true;
    try {
        if (const auto folder = networkStoreFolder(state)) copied = copiedToNetStore(state, names, *folder);
    } catch (const FileReadError&) {
        copied = false;
    }
    if (!copied)
        showError(tester, "Problem with saving the files to the network location.  This step will be skipped.");
}

// m1.stp is copied, not moved: it stays as the set-up that pre-fills the next test's.
bool movedIntoArchiveFolder(const TesterState& state, const std::vector<ArchiveName>& names, const fs::path& folder) {
    try {
        for (const auto& name : names) {
            const auto from = installPath(state, name.workingName);
            const auto to = folder / name.archivedName;
            if (name.workingName == setupFileName) {
                if (!fileExists(from) || !copyWithoutReplacing(from, to)) return false;
            } else if (fileExists(from) && !moveWithoutReplacing(from, to)) {
                return false;
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The note goes first, so that a kill from here on is finished by the next start-up; one that
// cannot be written costs only that.
void writeArchiveNote(const TesterState& state, const ArchiveNote& note) {
    try {
        rewriteTextFile(installPath(state, archiveNoteFileName),
                        {note.testName, note.folderText, std::to_string(note.backlashFileCount), note.cyclesText});
    } catch (const FileWriteError&) {
    }
}

std::optional<ArchiveNote> readArchiveNote(const TesterState& state) {
    const auto path = installPath(state, archiveNoteFileName);
    if (!fileExists(path)) return std::nullopt;
    try {
        const auto lines = readLines(path);
        if (lines.size() < 3 || lines[0].empty() || lines[1].empty()) return std::nullopt;
        ArchiveNote note{lines[0], lines[1], std::stoi(lines[2]), lines.size() > 3 ? lines[3] : std::string{}};
        if (note.backlashFileCount < 0) return std::nullopt;
        return note;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void removeArchiveNote(Tester& tester) {
    try {
        removeFile(installPath(tester.state, archiveNoteFileName));
    } catch (const FileWriteError& error) {
        showError(tester, error.what());
    }
}

// Every step can be taken again: a file already in the archive is not looked for under its
// working name, a copy already made counts as done, and the list keeps one record.
void archiveAs(Tester& tester, const ArchiveNote& note, bool listed) {
    auto& state = tester.state;
    // A folder that cannot be made (it usually exists) shows when the files are moved.
    const auto folderPath = archiveFolderPath(state.installation.installDir, note.folderText);
    beforeFileOperation(folderPath);
    std::error_code ignored;
    fs::create_directories(folderPath, ignored);
    writeArchiveNote(state, note);

    // The test is listed before any file moves, so that it is found even when the moves fail.
    if (!listed && !listTest(tester, {note.testName, note.folderText})) {
        removeArchiveNote(tester);
        return;
    }

    if (state.installation.client2Option) writeOneFile(tester, note.cyclesText);
    // The log's last line, before it moves with the others.
    reportEvent(tester, "test", "Archived in " + note.folderText);

    const auto names = archiveFileNames(note.testName, note.backlashFileCount);
    copyToNetStore(tester, names);
    if (!movedIntoArchiveFolder(state, names, folderPath))
        showError(tester,
                  "Problem with saving the files to the proper storage location.  You will need to manually rename "
                  "and move the files.");
    removeArchiveNote(tester);
    if (tester.testRunHooks.testArchived) tester.testRunHooks.testArchived(tester);
}

void archiveFiles(Tester& tester, const std::string& testName, int backlashFileCount, CyclesFrom cyclesFrom) {
    ArchiveFolder folder;
    try {
        folder = archiveFolderFor(tester, testName);
    } catch (const FileReadError& error) {
        showError(tester, std::string("The list of archived tests could not be read (") + error.what() +
                              ").  The files stay under their working names.");
        return;
    }
    archiveAs(tester, {testName, folder.text, backlashFileCount, cyclesText(tester, cyclesFrom)}, folder.listed);
}

}  // namespace

void archiveTestFiles(Tester& tester) {
    // The report is made before the files move, so that the archiving carries it with them; one
    // that could not be made is told once they are in place.
    const std::string reportFailure = tester.testRunHooks.reportTest ? tester.testRunHooks.reportTest(tester) : "";
    const int nextPass = static_cast<int>(tester.state.test.backlashSettings[2]);
    archiveFiles(tester, tester.state.testSetup[setupRow::nameAndOperator][0],
                 nextPass != 0 ? nextPass - 1 : mostBacklashFiles, CyclesFrom::shown);
    if (!reportFailure.empty()) showError(tester, reportFailure);
}

void archiveTestFiles(Tester& tester, const std::string& testName, int backlashFileCount) {
    archiveFiles(tester, testName, backlashFileCount, CyclesFrom::lastRecord);
}

std::optional<ArchiveNote> finishInterruptedArchive(Tester& tester) {
    auto note = readArchiveNote(tester.state);
    if (!note) return std::nullopt;
    bool listed = false;
    try {
        // Listed already, the folder of the list is where the saved graphs look.
        if (auto folder = archiveFolderFor(tester, note->testName); folder.listed) {
            note->folderText = folder.text;
            listed = true;
        }
    } catch (const FileReadError&) {
        // The listing then fails too and says so.
    }
    archiveAs(tester, *note, listed);
    return note;
}

std::optional<fs::path> networkStoreFolder(const TesterState& state) {
    const auto folder = readNetStoreFolder(installPath(state, netStoreFileName));
    if (!folder) return std::nullopt;
    return archiveFolderPath(state.installation.installDir, *folder);
}

}  // namespace gt
