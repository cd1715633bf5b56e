#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gt {

// Archive folders are named in stp_location.inp the way the installations have always named
// them, under "C:\gear_tester\", whatever installDir is now: the list stays readable by every
// installation, and a moved installDir does not lose its archives. archiveFolderPath maps the
// name back under installDir.
inline constexpr std::string_view archiveRoot = "C:\\gear_tester\\";

// The archive folder of a test as the location list names it: archiveRoot, the month without a
// leading zero, "-", the four-digit year (both of `archivedAt`, a serial day number), "\", the
// test name and "\". T17 archived in March 2005: C:\gear_tester\3-2005\T17\.
std::string archiveFolderText(std::string_view testName, double archivedAt);

// Where a folder named in the location list or net_store_location.inp is on this machine: a
// name under archiveRoot (in any case) is that folder under installDir; any other name is the
// path it spells, with backslashes as folder separators, relative to installDir unless it is a
// full path.
std::filesystem::path archiveFolderPath(const std::filesystem::path& installDir, std::string_view folderText);

// A name with a drive letter other than archiveRoot's ("D:\tests\"): another installation's
// drive, which this machine does not have.
bool namesAnotherMachinesDrive(std::string_view folderText);

// stp_location.inp: one record per archived test, the name and the folder, each in double
// quotes, separated by ", ".
struct LocationRecord {
    std::string name;
    std::string folder;  // as written, ending with a backslash
};

std::string locationRecordLine(const LocationRecord& record);
void appendLocationRecord(const std::filesystem::path& path, const LocationRecord& record);

// Every record of the list, name and folder as its line's first two items; blank lines are
// skipped, none when the file is missing. Throws FileReadError when it exists but cannot be
// read.
std::vector<LocationRecord> readLocationRecords(const std::filesystem::path& path);
// True when some record's name equals `name`, ignoring case: the name is taken.
bool isTestNameInUse(const std::filesystem::path& path, std::string_view name);
// The folder of the last record whose name equals `name` exactly.
std::optional<std::string> findStoredTestFolder(const std::filesystem::path& path, std::string_view name);

// net_store_location.inp: its first item, a folder on the network store without a trailing
// backslash; none when the file is missing or its first item is empty.
std::optional<std::string> readNetStoreFolder(const std::filesystem::path& path);

// The working files of a test and the names they are archived under, in the order the
// archiving copies and moves them: m1.run; m1-n.bkl and m1-n.te for n = 1 to
// `backlashFileCount`; m1.set, m1.ful, m1.one, m1.sd, m1.log (the event log), m1.pdf (the test's
// report); m1.stp last (it is copied, not moved).
struct ArchiveName {
    std::string workingName;
    std::string archivedName;
};
std::vector<ArchiveName> archiveFileNames(std::string_view testName, int backlashFileCount);

// m1.one: a copy of m1.set, then this line, then every line of m1.ful unchanged.
std::string cyclesToFailureLine(std::string_view cyclesText);
// The Total Cycles of the last whole record of m1.ful that carries them, as the main window
// shows cycles ("1,234,567"); empty when no record carries them (a test without client1.yes). A
// line cut short by a crash is passed over for the record before it.
std::string cyclesOfLastRecord(const std::filesystem::path& fullRecordPath);
// Appends the cycles line and then the lines of m1.ful to m1.one.
void appendCyclesAndFullRecords(const std::filesystem::path& onePath, std::string_view cyclesText,
                                const std::filesystem::path& fullRecordPath);

}  // namespace gt
