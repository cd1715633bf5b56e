/*
 * Turns archive folder names between the location list's spelling under archiveRoot and paths on
 * this machine, reads and appends the name-and-folder records of stp_location.inp, reads the
 * network store folder, lists the names each working file is archived under and builds m1.one from
 * m1.ful. archiveFolderText writes the names that archiveFolderPath later maps back under
 * installDir. readLocationRecords feeds both lookups by test name.
 */
#include "testrun/archive_files.h"

#include <algorithm>
#include <cctype>

#include "core/format_mask.h"
#include "core/item_reader.h"
#include "core/numeric_text.h"
#include "core/serial_date.h"
#include "core/text_case.h"
#include "core/text_file.h"

namespace gt {

namespace {

// Splits `relative` at backslashes and forward slashes and appends each non-empty piece as one
// folder, so doubled or trailing separators add nothing: "3-2005\T17\" gives base/3-2005/T17. The
// loop runs while start <= size, so the last piece, with no separator after it, is still taken.
std::filesystem::path appendFolders(std::filesystem::path base, std::string_view relative) {
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = relative.size();
        if (end > start) base /= std::string(relative.substr(start, end - start));
        start = end + 1;
    }
    return base;
}

}  // namespace

std::string archiveFolderText(std::string_view testName, double archivedAt) {
    DateTime at = dateTimeFromSerial(archivedAt);
    return std::string(archiveRoot) + std::to_string(at.month) + "-" + std::to_string(at.year) + "\\" +
           std::string(testName) + "\\";
}

std::filesystem::path archiveFolderPath(const std::filesystem::path& installDir, std::string_view folderText) {
    // The root is compared without case, so "c:\Gear_Tester\3-2005\T17\" also lands under
    // installDir; only the part after the root is appended.
    if (folderText.size() >= archiveRoot.size() &&
        equalIgnoringCase(folderText.substr(0, archiveRoot.size()), archiveRoot))
        return appendFolders(installDir, folderText.substr(archiveRoot.size()));
    std::string spelled(folderText);
    // Only where '/' is the separator are backslashes rewritten; on Windows the name is passed on
    // as spelled.
    if constexpr (std::filesystem::path::preferred_separator == '/')
        std::replace(spelled.begin(), spelled.end(), '\\', '/');
    // A relative name is the installation's, like every name an installation file gives.
    std::filesystem::path path(spelled);
    return path.is_absolute() ? path : installDir / path;
}

bool namesAnotherMachinesDrive(std::string_view folderText) {
    // Any letter followed by ':' that does not begin archiveRoot: "D:\tests\" and "C:\other\" give
    // true, while "C:\gear_tester\x\" and the relative "tests\x" give false.
    return folderText.size() >= 2 && folderText[1] == ':' && std::isalpha(static_cast<unsigned char>(folderText[0])) &&
           !(folderText.size() >= archiveRoot.size() &&
             equalIgnoringCase(folderText.substr(0, archiveRoot.size()), archiveRoot));
}

std::string locationRecordLine(const LocationRecord& record) {
    return "\"" + record.name + "\", \"" + record.folder + "\"";
}

void appendLocationRecord(const std::filesystem::path& path, const LocationRecord& record) {
    appendRecord(path, locationRecordLine(record));
}

std::vector<LocationRecord> readLocationRecords(const std::filesystem::path& path) {
    std::vector<LocationRecord> records;
    if (!fileExists(path)) return records;
    // Record by record, each on its line: a damaged or blank line then costs only itself
    // instead of pairing every later name with the next record's name.
    for (const auto& line : readLines(path)) {
        ItemReader items(line, path.string());
        if (!items.hasMore()) continue;
        LocationRecord record;
        record.name = items.nextText();
        // A line holding only a name is kept, with an empty folder.
        if (items.hasMore()) record.folder = items.nextText();
        records.push_back(std::move(record));
    }
    return records;
}

bool isTestNameInUse(const std::filesystem::path& path, std::string_view name) {
    auto records = readLocationRecords(path);
    return std::any_of(records.begin(), records.end(),
                       [&](const LocationRecord& record) { return equalIgnoringCase(record.name, name); });
}

std::optional<std::string> findStoredTestFolder(const std::filesystem::path& path, std::string_view name) {
    std::optional<std::string> folder;
    // Later records overwrite earlier ones, so a name stored twice gives its last folder. Unlike
    // isTestNameInUse, the match is case-sensitive.
    for (const auto& record : readLocationRecords(path))
        if (record.name == name) folder = record.folder;
    return folder;
}

std::optional<std::string> readNetStoreFolder(const std::filesystem::path& path) {
    if (!fileExists(path)) return std::nullopt;
    ItemReader items = ItemReader::fromFile(path);
    if (!items.hasMore()) return std::nullopt;
    std::string folder = items.nextText();
    // An empty folder would send the copies to the root of the drive.
    if (folder.empty()) return std::nullopt;
    return folder;
}

std::vector<ArchiveName> archiveFileNames(std::string_view testName, int backlashFileCount) {
    const std::string name(testName);
    // With backlashFileCount 2 the names are m1.run, m1-1.bkl, m1-1.te, m1-2.bkl, m1-2.te and then
    // the seven fixed ones. A count of zero or less leaves only the eight fixed names.
    std::vector<ArchiveName> names{{"m1.run", name + ".run"}};
    for (int n = 1; n <= backlashFileCount; ++n) {
        const std::string suffix = "-" + std::to_string(n);
        names.push_back({"m1" + suffix + ".bkl", name + suffix + ".bkl"});
        names.push_back({"m1" + suffix + ".te", name + suffix + ".te"});
    }
    for (const char* extension : {".set", ".ful", ".one", ".sd", ".log", ".pdf", ".stp"})
        names.push_back({std::string("m1") + extension, name + extension});
    return names;
}

std::string cyclesToFailureLine(std::string_view cyclesText) { return "Cycles to Failure: " + std::string(cyclesText); }

std::string cyclesOfLastRecord(const std::filesystem::path& fullRecordPath) {
    // Total Cycles is the last field but one of a record with cycles; counted from the end, a
    // sound text with a comma in it cannot shift it.
    constexpr std::size_t fieldsWithCycles = 12;
    const auto lines = readLines(fullRecordPath);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        std::vector<std::string_view> fields;
        std::string_view rest = *line;
        for (auto comma = rest.find(','); comma != std::string_view::npos; comma = rest.find(',')) {
            fields.push_back(rest.substr(0, comma));
            rest.remove_prefix(comma + 1);
        }
        fields.push_back(rest);
        // Scanning from the last line backward, the first line with at least 12 fields and numeric
        // text in its last two fields wins. A record ending ",1234567,42" gives "1,234,567".
        if (fields.size() < fieldsWithCycles || !isNumberText(fields[fields.size() - 2]) ||
            !isNumberText(fields.back()))
            continue;
        return formatNumber(numericValue(fields[fields.size() - 2]), "##,###,##0");
    }
    return {};
}

void appendCyclesAndFullRecords(const std::filesystem::path& onePath, std::string_view cyclesText,
                                const std::filesystem::path& fullRecordPath) {
    std::string bytes = cyclesToFailureLine(cyclesText) + "\r\n";
    for (const auto& line : readLines(fullRecordPath)) bytes += line + "\r\n";
    appendText(onePath, bytes);
}

}  // namespace gt
