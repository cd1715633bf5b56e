/*
 * Reads a test back from its files into a StoredTest: the set-up and its trailing notes from .stp,
 * the records, and the lines of .log. readRecords prefers the full record, taking its columns from
 * a fixed table and joining the run file's efficiency to each reading by an exact date match.
 * Without full records it takes the run file's own columns instead. Afterwards a Sound or
 * Efficiency quantity with no nonzero value is removed. convertUnits rescales the finished test in
 * place, and isoTime formats its dates.
 */
#include "lab/stored_test.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <span>
#include <string_view>

#include "core/item_reader.h"
#include "core/serial_date.h"
#include "core/text_case.h"
#include "core/text_file.h"
#include "core/units.h"
#include "testrun/archive_files.h"
#include "testrun/test_file_names.h"

namespace gt {

namespace {

namespace fs = std::filesystem;

// Marks a field or record without a value; every quantity uses it so that each keeps one value per
// record.
constexpr double missing = std::numeric_limits<double>::quiet_NaN();
// The set-up fills the first 14 lines of .stp; readStoredTest takes every line after them as a
// note.
constexpr std::size_t setupEntries = 14;

// The extension is appended rather than replaced, so a stem such as "a.b" gives "a.b.ful";
// replace_extension would have cut off ".b".
fs::path withExtension(fs::path stem, const char* extension) {
    stem += extension;
    return stem;
}

bool hasRecords(const fs::path& stem) {
    return fileExists(withExtension(stem, ".ful")) || fileExists(withExtension(stem, ".run"));
}

// Only spaces are trimmed, not tabs. A field of spaces alone gives an empty view, which from_chars
// then rejects as missing.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The comma-separated fields of a record as numbers (NaN for a field that holds none).
std::vector<double> numbersOf(std::string_view line) {
    // Each comma starts a new field, so "1,,2" gives {1, NaN, 2} and a trailing comma adds a final
    // NaN.
    std::vector<double> numbers;
    while (true) {
        const auto comma = line.find(',');
        const auto text = trimmed(line.substr(0, comma));
        double value = missing;
        // Numbers of the files may start with "." (" .5 "), which from_chars takes as they are.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // A field with trailing text, such as "12x", counts as missing rather than as 12.
        if (error != std::errc{} || end != text.data() + text.size()) value = missing;
        numbers.push_back(value);
        if (comma == std::string_view::npos) break;
        line.remove_prefix(comma + 1);
    }
    return numbers;
}

// Index c of a column table is field c+1 of a record, because field 0 holds the date.
struct Column {
    const char* name;
    const char* unit;
};

// The full record: Date/Time, then these, then with client1Option two more.
constexpr Column fullColumns[] = {{"Encoder difference", "counts"},
                                  {"Wear", "in"},
                                  {"Left torque", "in-lb"},
                                  {"Left current", "A"},
                                  {"Right torque", "in-lb"},
                                  {"Right current", "A"},
                                  {"IR temperature", "°F"},
                                  {"2nd temperature", "°F"},
                                  {"Sound", "dB"},
                                  {"Total cycles", "cycles"},
                                  {"Wear change", "in"}};
// The run file: Date/Time, Wear, Efficiency, IR temperature, Sound[, 2nd temperature].
constexpr Column runColumns[] = {
    {"Wear", "in"}, {"Efficiency", "%"}, {"IR temperature", "°F"}, {"Sound", "dB"}, {"2nd temperature", "°F"}};

// The header is filled only when the file's first line begins with "Date".
struct RecordFile {
    std::vector<std::string> header;
    std::vector<std::vector<double>> records;  // the date first
};

RecordFile readRecordFile(const fs::path& path) {
    RecordFile file;
    // An absent file reads as an empty one, so readRecords treats a missing .ful like a .ful
    // without records.
    if (!fileExists(path)) return file;
    const auto lines = readLines(path);
    file.records.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0 && lines[i].starts_with("Date")) {
            std::string_view header = lines[i];
            while (true) {
                const auto comma = header.find(',');
                file.header.emplace_back(trimmed(header.substr(0, comma)));
                if (comma == std::string_view::npos) break;
                header.remove_prefix(comma + 1);
            }
            continue;
        }
        auto numbers = numbersOf(lines[i]);
        // Lines with fewer than two fields or no date number are dropped, so every kept record has
        // a date at index 0.
        if (numbers.size() < 2 || std::isnan(numbers[0])) continue;
        file.records.push_back(std::move(numbers));
    }
    return file;
}

// Takes the first `count` columns and ignores any further fields. A short record gives NaN for the
// columns it lacks: with count 9, a record of 6 fields fills columns 0 to 4 and leaves 5 to 8
// missing.
void addColumns(StoredTest& test, const RecordFile& file, std::span<const Column> columns, std::size_t count) {
    for (std::size_t c = 0; c < count; ++c) {
        Quantity quantity{columns[c].name, columns[c].unit, {}};
        quantity.values.reserve(file.records.size());
        for (const auto& record : file.records)
            quantity.values.push_back(c + 1 < record.size() ? record[c + 1] : missing);
        test.quantities.push_back(std::move(quantity));
    }
}

void dropQuantity(StoredTest& test, std::string_view name) {
    std::erase_if(test.quantities, [&](const Quantity& quantity) { return quantity.name == name; });
}

// A quantity without values, as in a test without records, counts as all zero and is dropped.
bool allZeroOrMissing(const Quantity& quantity) {
    for (double value : quantity.values)
        if (!std::isnan(value) && value != 0) return false;
    return true;
}

Quantity* findQuantity(StoredTest& test, std::string_view name) {
    for (auto& quantity : test.quantities)
        if (quantity.name == name) return &quantity;
    return nullptr;
}

void readRecords(StoredTest& test, const fs::path& stem) {
    const RecordFile full = readRecordFile(withExtension(stem, ".ful"));
    const RecordFile run = readRecordFile(withExtension(stem, ".run"));
    // Six fields are Date, Wear, Efficiency, IR temperature, Sound and 2nd temperature. The check
    // uses the header or, failing that, the first record.
    const bool secondTemperature = run.header.size() >= 6 || (!run.records.empty() && run.records.front().size() >= 6);
    // This branch also runs when neither file has records; the test then has no times, and each
    // quantity it keeps is empty.
    if (!full.records.empty() || run.records.empty()) {
        for (const auto& record : full.records) test.times.push_back(record[0]);
        // Twelve fields are Date plus all 11 full columns; otherwise only the first 9 are read,
        // stopping before Total cycles.
        const bool cycles = full.header.size() >= 12 || (!full.records.empty() && full.records.front().size() >= 12);
        addColumns(test, full, fullColumns, cycles ? 11 : 9);
        // The run file's record of the same reading carries the same date, written the same way.
        std::map<double, double> efficiency;
        for (const auto& record : run.records)
            if (record.size() > 2) efficiency[record[0]] = record[2];
        Quantity column{"Efficiency", "%", {}};
        column.values.reserve(test.times.size());
        for (double time : test.times) {
            const auto found = efficiency.find(time);
            column.values.push_back(found != efficiency.end() ? found->second : missing);
        }
        // Placed after Encoder difference and Wear; addColumns always adds at least 9 quantities,
        // so position 2 exists.
        test.quantities.insert(test.quantities.begin() + 2, std::move(column));
        // The full record's 2nd temperature column is kept only when the run file shows one.
        if (!secondTemperature) dropQuantity(test, "2nd temperature");
    } else {
        for (const auto& record : run.records) test.times.push_back(record[0]);
        addColumns(test, run, runColumns, secondTemperature ? 5 : 4);
    }
    if (auto* sound = findQuantity(test, "Sound"); sound && allZeroOrMissing(*sound)) dropQuantity(test, "Sound");
    if (auto* efficiency = findQuantity(test, "Efficiency"); efficiency && allZeroOrMissing(*efficiency))
        dropQuantity(test, "Efficiency");
}

}  // namespace

std::optional<fs::path> findTestFiles(const fs::path& installDir, const std::string& name) {
    // "M1" matches in any case through upperCase.
    if (upperCase(name) == "M1") {
        auto stem = installDir / "m1";
        return hasRecords(stem) ? std::optional(stem) : std::nullopt;
    }
    // A listed test whose archive folder lacks record files still falls through to files of that
    // name in installDir.
    if (const auto folder = findStoredTestFolder(installDir / locationListFileName, name)) {
        auto stem = archiveFolderPath(installDir, *folder) / name;
        if (hasRecords(stem)) return stem;
    }
    auto stem = installDir / name;
    return hasRecords(stem) ? std::optional(stem) : std::nullopt;
}

StoredTest readStoredTest(const fs::path& stem) {
    StoredTest test;
    // The file name is the fallback; a non-empty name in the set-up replaces it.
    test.name = stem.filename().string();
    if (const auto setupPath = withExtension(stem, ".stp"); fileExists(setupPath)) {
        test.setup = readSetupFile(setupPath);
        const auto lines = readLines(setupPath);
        if (lines.size() > setupEntries) test.notes.assign(lines.begin() + setupEntries, lines.end());
        if (!test.setup[setupRow::nameAndOperator][0].empty()) test.name = test.setup[setupRow::nameAndOperator][0];
    }
    readRecords(test, stem);
    if (const auto logPath = withExtension(stem, ".log"); fileExists(logPath)) test.eventLog = readLines(logPath);
    return test;
}

void convertUnits(StoredTest& test, UnitSystem units) {
    // Units are matched by exact name, so a quantity already in mm, N-m or °C is left alone; a
    // second metric conversion changes nothing. Other units (A, %, dB, counts, cycles) never
    // change.
    if (units == UnitSystem::inch) return;
    for (auto& quantity : test.quantities) {
        if (quantity.unit == "in") {
            for (double& value : quantity.values) value *= millimetresPerInch;
            quantity.unit = "mm";
        } else if (quantity.unit == "in-lb") {
            for (double& value : quantity.values) value *= newtonMetresPerInchPound;
            quantity.unit = "N-m";
        } else if (quantity.unit == "°F") {
            for (double& value : quantity.values) value = celsiusFromFahrenheit(value);
            quantity.unit = "°C";
        }
    }
}

std::string isoTime(double serial) {
    std::string text = dateTimeText(serial);
    // Relies on dateTimeText putting the date in its first ten characters; the separator after the
    // date becomes the ISO "T".
    text[10] = 'T';
    return text;
}

}  // namespace gt
