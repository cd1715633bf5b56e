/*
 * Works out where a test's files are so a graph can read its run file. The name "M1" in any case
 * maps to the m1 files in the install directory. Any other name is tried first in the install
 * directory and then in the archive folder that the location list gives for it. locateRunFile
 * checks each candidate with hasFiles and tells the operator when none has the files it needs.
 */
#include "graphs/stored_tests.h"

#include "core/errors.h"
#include "core/install_path.h"
#include "core/text_case.h"
#include "core/text_file.h"
#include "testrun/archive_files.h"
#include "testrun/test_file_names.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

// `base` carries no extension, so each check appends one to a copy. Because of the short-circuit,
// the set-up file is looked at only when the run file exists and the caller needs it.
bool hasFiles(const std::filesystem::path& base, bool needsSetup) {
    auto withExtension = [&](const char* extension) {
        auto path = base;
        path += extension;
        return fileExists(path);
    };
    return withExtension(".run") && (!needsSetup || withExtension(".stp"));
}

void showError(Tester& tester, const std::string& text, const std::string& title) {
    int style = style::ok;
    showMessage(tester, text, title, style);
}

}  // namespace

bool isCurrentTest(const std::string& name) { return upperCase(name) == "M1"; }

std::filesystem::path findStoredTest(Tester& tester, const std::string& name) {
    std::optional<std::string> folder;
    try {
        folder = findStoredTestFolder(installPath(tester.state, locationListFileName), name);
    } catch (const FileReadError& error) {
        showError(tester, std::string(locationListFileName) + " could not be read (" + error.what() + ").", "Error!");
    }
    if (!folder) return installPath(tester.state, name);
    return archiveFolderPath(tester.state.installation.installDir, *folder) / name;
}

std::optional<std::filesystem::path> locateRunFile(Tester& tester, const std::string& name, bool needsSetup) {
    // The current test's working files carry the one test slot's names.
    const auto base = isCurrentTest(name) ? installPath(tester.state, "m1") : installPath(tester.state, name);
    std::filesystem::path found;
    if (hasFiles(base, needsSetup)) {
        found = base;
    } else if (isCurrentTest(name) && needsSetup) {
        showError(tester, "Current test doesn't have data", "Invalid Selection!");
        return std::nullopt;
    } else if (const auto stored = findStoredTest(tester, name); hasFiles(stored, needsSetup)) {
        found = stored;
    } else {
        showError(tester, name + " NOT FOUND", "Error!");
        return std::nullopt;
    }
    // The run file's path is the found base plus ".run", for example installDir/m1 becomes
    // installDir/m1.run.
    found += ".run";
    return found;
}

}  // namespace gt
