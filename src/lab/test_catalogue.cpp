/*
 * Builds the catalogue of archived tests from the location list. Each listed name is looked for in
 * its archive folder, or else under the network store, and is described cheaply from its set-up,
 * the first and last record lines of .ful or .run, and its event log. endingFromEventLog
 * classifies how a test stopped, and endingText gives the words that filterCatalogue matches.
 * filterCatalogue and sortCatalogue then work only on the built entries.
 */
#include "lab/test_catalogue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <map>
#include <string_view>

#include "core/item_reader.h"
#include "core/numeric_text.h"
#include "core/text_file.h"
#include "testrun/archive_files.h"
#include "testrun/setup_files.h"
#include "testrun/test_file_names.h"

namespace gt {

namespace {

namespace fs = std::filesystem;

// The most a record line can be long: the tail read of a record file looks this far back.
constexpr std::streamoff tailBytes = 1024;

fs::path withExtension(fs::path stem, const char* extension) {
    stem += extension;
    return stem;
}

// The comma-separated fields of a record line as numbers; NaN-free: a field without a number
// stops the list there.
std::vector<double> fieldsOf(std::string_view line) {
    std::vector<double> fields;
    while (!line.empty()) {
        const auto comma = line.find(',');
        auto text = line.substr(0, comma);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{} || end != text.data() + text.size()) break;
        fields.push_back(value);
        if (comma == std::string_view::npos) break;
        line.remove_prefix(comma + 1);
    }
    return fields;
}

// The first record and the last of a record file, without reading what lies between.
struct RecordEnds {
    std::vector<double> first;
    std::vector<double> last;
};

// Scans forward for the first line with at least two numbers, which skips a header. It then reads
// only the last tailBytes of the file and scans those lines backwards for the last record.
RecordEnds recordEnds(const fs::path& path) {
    RecordEnds ends;
    std::ifstream in(path, std::ios::binary);
    if (!in) return ends;
    std::string line;
    while (std::getline(in, line)) {
        // The file is opened in binary, so a CRLF line ending would otherwise leave '\r' on the
        // last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ends.first = fieldsOf(line);
        if (ends.first.size() >= 2) break;
        ends.first.clear();
    }
    // A file without any record, or an absent file, leaves both ends empty; describeTest tests
    // `first` for that.
    if (ends.first.empty()) return ends;
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    const std::streamoff from = std::max<std::streamoff>(0, size - tailBytes);
    in.seekg(from);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    auto lines = splitLines(tail);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        ends.last = fieldsOf(*it);
        if (ends.last.size() >= 2) break;
    }
    // When the tail holds no line of two numbers, the last falls back to the first, so the test's
    // hours come out as 0.
    if (ends.last.size() < 2) ends.last = ends.first;
    return ends;
}

std::string lowered(std::string_view text) {
    std::string result(text);
    // Lowers byte by byte, so only ASCII letters change and "°" stays as it is.
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// Joins the left and right entries of a set-up row: {"32","32"} with "/" gives "32/32".
std::string pair(const std::array<std::string, 2>& entries, const char* between) {
    return entries[0] + between + entries[1];
}

}  // namespace

std::string endingText(TestEnding ending) {
    switch (ending) {
        case TestEnding::wearFailure: return "failure by wear";
        case TestEnding::ratchet: return "ratchet";
        case TestEnding::completed: return "completed";
        case TestEnding::aborted: return "aborted";
        case TestEnding::stoppedByOperator: return "stopped by operator";
        case TestEnding::halted: return "halted";
        case TestEnding::unknown: return "unknown";
    }
    // Reached only for a value outside the enumerators.
    return "unknown";
}

bool isFailure(TestEnding ending) { return ending == TestEnding::wearFailure || ending == TestEnding::ratchet; }
// Completed, aborted, stopped by operator and halted are suspensions; unknown is neither a failure
// nor a suspension.
bool isSuspension(TestEnding ending) { return !isFailure(ending) && ending != TestEnding::unknown; }

TestEnding endingFromEventLog(const std::vector<std::string>& lines) {
    if (lines.empty()) return TestEnding::unknown;
    // The first stop decides: what follows it (Stop, the notes) is the operator closing the test.
    for (const auto& line : lines) {
        // A stop line has a tab-delimited "stop" or "safe-stop" field. Its reason is tested in
        // order: wear, ratchet, completion, and any other reason counts as halted.
        if (line.find("\tstop\t") == std::string::npos && line.find("\tsafe-stop\t") == std::string::npos) continue;
        if (line.find("wore past limit") != std::string::npos) return TestEnding::wearFailure;
        if (line.find("ratcheted") != std::string::npos) return TestEnding::ratchet;
        if (line.find("Test Complete") != std::string::npos) return TestEnding::completed;
        return TestEnding::halted;
    }
    // Reached only when no stop line exists; the first operator Abort or Stop in log order
    // decides.
    for (const auto& line : lines) {
        if (line.ends_with("\toperator\tAbort")) return TestEnding::aborted;
        if (line.ends_with("\toperator\tStop")) return TestEnding::stoppedByOperator;
    }
    // A log whose test went on to its archiving without a stop: the program was ended under it.
    return TestEnding::halted;
}

CatalogueEntry describeTest(const std::string& name, const fs::path& stem) {
    CatalogueEntry entry;
    entry.name = name;
    entry.stem = stem;
    // Without a set-up file the text fields stay empty and torque and speed stay 0.
    if (const auto setupPath = withExtension(stem, ".stp"); fileExists(setupPath)) {
        const auto setup = readSetupFile(setupPath);
        entry.operatorName = setup[setupRow::nameAndOperator][1];
        entry.materials = pair(setup[setupRow::material], " / ");
        entry.geometry = pair(setup[setupRow::teeth], "/") + " teeth, DP " + pair(setup[setupRow::dp], "/") + ", PA " +
                         pair(setup[setupRow::pressureAngle], "/");
        entry.torque = numericValue(setup[setupRow::torqueAndDuration][0]);
        entry.speed = numericValue(setup[setupRow::centerDistanceAndSpeed][1]);
    }
    const auto full = recordEnds(withExtension(stem, ".ful"));
    const auto run = recordEnds(withExtension(stem, ".run"));
    // The full record is used when it has any record, otherwise the run file.
    const auto& any = full.first.empty() ? run : full;
    if (!any.first.empty()) {
        entry.started = any.first[0];
        entry.ended = any.last[0];
        // Serial days times 24: records at days 100.0 and 101.5 give 36 hours.
        entry.hoursRun = (entry.ended - entry.started) * 24;
    }
    // The full record's count where the installation keeps one, else the set speed over the time
    // under torque.
    if (full.last.size() >= 12)
        entry.cycles = full.last[10];
    else if (!run.first.empty())
        entry.cycles = entry.speed * (run.last[0] - run.first[0]) * 1440;
    if (const auto logPath = withExtension(stem, ".log"); fileExists(logPath))
        entry.ending = endingFromEventLog(readLines(logPath));
    return entry;
}

std::vector<CatalogueEntry> buildCatalogue(const fs::path& installDir) {
    const auto records = readLocationRecords(installDir / locationListFileName);
    std::optional<fs::path> netStore;
    if (const auto folder = readNetStoreFolder(installDir / netStoreFileName))
        netStore = archiveFolderPath(installDir, *folder);
    // The last record of a name counts, at the place of its first.
    std::vector<std::string> order;
    std::map<std::string, std::string> folders;
    for (const auto& record : records) {
        // The order keeps a name's first appearance while its folder is overwritten. Records A→x,
        // B→y, A→z give A then B, with A read from z.
        if (!folders.contains(record.name)) order.push_back(record.name);
        folders[record.name] = record.folder;
    }
    std::vector<CatalogueEntry> entries;
    entries.reserve(order.size());
    for (const auto& name : order) {
        auto stem = archiveFolderPath(installDir, folders[name]) / name;
        const auto present = [](const fs::path& at) {
            return fileExists(withExtension(at, ".run")) || fileExists(withExtension(at, ".ful"));
        };
        // The network store is tried only when the archive folder holds neither record file.
        if (!present(stem) && netStore && present(*netStore / name)) stem = *netStore / name;
        // Tests whose files are found in neither place are left out of the catalogue.
        if (!present(stem)) continue;
        entries.push_back(describeTest(name, stem));
    }
    return entries;
}

std::vector<CatalogueEntry> filterCatalogue(const std::vector<CatalogueEntry>& entries, const std::string& filter) {
    const auto wanted = lowered(filter);
    std::vector<CatalogueEntry> kept;
    for (const auto& entry : entries) {
        for (const auto& text : {entry.name, entry.operatorName, entry.materials, endingText(entry.ending)}) {
            // An empty filter is found at position 0 of every text, so every entry is kept.
            if (lowered(text).find(wanted) != std::string::npos) {
                kept.push_back(entry);
                break;
            }
        }
    }
    return kept;
}

void sortCatalogue(std::vector<CatalogueEntry>& entries, CatalogueOrder order) {
    // Name order ignores case; the other orders break ties on the name as written, case included.
    // Entries without a start (0) come first. Endings sort in the enum's order, with wear failures
    // first and unknown last.
    const auto key = [order](const CatalogueEntry& entry) -> std::pair<double, std::string> {
        switch (order) {
            case CatalogueOrder::name: return {0, lowered(entry.name)};
            case CatalogueOrder::started: return {entry.started, entry.name};
            case CatalogueOrder::torque: return {entry.torque, entry.name};
            case CatalogueOrder::cycles: return {entry.cycles, entry.name};
            case CatalogueOrder::ending: return {static_cast<double>(entry.ending), entry.name};
        }
        return {0, entry.name};
    };
    // The sort is stable, so entries with equal keys keep their earlier order.
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const CatalogueEntry& a, const CatalogueEntry& b) { return key(a) < key(b); });
}

}  // namespace gt
