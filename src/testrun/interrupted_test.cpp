#include "testrun/interrupted_test.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/errors.h"
#include "core/install_path.h"
#include "core/item_reader.h"
#include "core/record_files.h"
#include "core/serial_date.h"
#include "core/text_file.h"
#include "testrun/test_archive.h"
#include "testrun/test_file_names.h"
#include "testrun/validate_file_name.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

// n of a working name m1-n.bkl or m1-n.te; none for every other name.
std::optional<int> backlashFileNumber(std::string_view name) {
    constexpr std::string_view prefix = "m1-";
    if (!name.starts_with(prefix)) return std::nullopt;
    name.remove_prefix(prefix.size());
    const auto dot = name.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view extension = name.substr(dot);
    const std::string_view digits = name.substr(0, dot);
    if (extension != ".bkl" && extension != ".te") return std::nullopt;
    if (digits.empty() || digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    return std::stoi(std::string(digits));
}

// The passes a test took are not known after a restart: the highest number present counts, so
// that no file of a pass is left behind and none is looked for in vain.
int highestBacklashFileNumber(const TesterState& state) {
    int highest = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(state.installation.installDir, error)) {
        if (!entry.is_regular_file(error)) continue;
        if (auto n = backlashFileNumber(entry.path().filename().string())) highest = std::max(highest, *n);
    }
    return highest;
}

bool fullRecordHoldsReadings(const std::filesystem::path& path) {
    if (!fileExists(path)) return false;
    try {
        const auto lines = readLines(path);
        return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return !line.empty() && line != fullHeaderLine(true) && line != fullHeaderLine(false);
        });
    } catch (const FileReadError&) {
        // What cannot be read cannot be shown to be empty: it is kept for the archive.
        return true;
    }
}

// The first item of m1.stp, when it is a name the set-up would have taken.
std::optional<std::string> nameFromSetupFile(const TesterState& state) {
    const auto path = installPath(state, setupFileName);
    if (!fileExists(path)) return std::nullopt;
    try {
        auto items = ItemReader::fromFile(path);
        if (!items.hasMore()) return std::nullopt;
        std::string name = items.nextText();
        if (name.empty() || !isValidFileName(name, testNameLimit)) return std::nullopt;
        return name;
    } catch (const FileReadError&) {
        return std::nullopt;
    }
}

std::string recoveredTestName(double now) {
    const DateTime at = dateTimeFromSerial(now);
    char name[40];
    std::snprintf(name, sizeof name, "recovered-%04d%02d%02d-%02d%02d", at.year, at.month, at.day, at.hour, at.minute);
    return name;
}

}  // namespace

bool workingFilesHoldTestData(const TesterState& state) {
    if (fullRecordHoldsReadings(installPath(state, fullRecordFileName))) return true;
    for (const char* name : {runFileName, soundRecordFileName, oneFileName})
        if (fileExists(installPath(state, name))) return true;
    return highestBacklashFileNumber(state) > 0;
}

std::string archiveInterruptedTest(Tester& tester) {
    std::string name;
    if (auto fromSetup = nameFromSetupFile(tester.state)) {
        name = *fromSetup;
    } else {
        name = recoveredTestName(tester.host.now());
        int style = style::ok;
        showMessage(
            tester,
            "m1.stp does not give a valid name for the last test.  Its files are archived under the name " + name + ".",
            "WARNING!", style);
    }
    archiveTestFiles(tester, name, highestBacklashFileNumber(tester.state));
    return name;
}

}  // namespace gt
