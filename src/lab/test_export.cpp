/*
 * Turns a StoredTest into its export forms. csvText writes one row per record: an ISO time, then
 * one column per quantity. writeCsvExport puts that text in place through a temporary file.
 * hdf5Description describes the same data as records, setup and notes groups, naming each dataset
 * after its quantity. Each quantity is expected to hold one value for each time.
 */
#include "lab/test_export.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>

#include "core/errors.h"
#include "core/text_file.h"

namespace gt {

namespace {

// General format with 10 significant digits: 0.1234567891234 is written as 0.1234567891.
constexpr int significantDigits = 10;

void appendNumber(std::string& text, double value) {
    // A missing value writes nothing, which leaves an empty field between its commas.
    if (std::isnan(value)) return;
    char digits[32];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, significantDigits);
    text.append(digits, result.ptr);
}

// The set-up's entries in the order of the set-up file, with the names the export gives them.
constexpr const char* setupNames[7][2] = {{"test name", "operator"},
                                          {"teeth left", "teeth right"},
                                          {"diametral pitch left (1/in)", "diametral pitch right (1/in)"},
                                          {"pressure angle left (deg)", "pressure angle right (deg)"},
                                          {"material left", "material right"},
                                          {"center distance (in)", "speed (RPM)"},
                                          {"torque (in-lb)", "duration (h)"}};

}  // namespace

std::string csvText(const StoredTest& test) {
    std::string text = "Time (ISO 8601)";
    for (const auto& quantity : test.quantities) text += "," + quantity.name + " (" + quantity.unit + ")";
    text += "\r\n";
    // About 12 characters a value: one allocation for the whole file.
    text.reserve(text.size() + test.times.size() * (21 + 12 * test.quantities.size()));
    for (std::size_t row = 0; row < test.times.size(); ++row) {
        text += isoTime(test.times[row]);
        for (const auto& quantity : test.quantities) {
            text += ',';
            // Indexes by row, so a quantity shorter than the times would be read out of range.
            appendNumber(text, quantity.values[row]);
        }
        text += "\r\n";
    }
    return text;
}

void writeCsvExport(const StoredTest& test, const std::filesystem::path& path) {
    const std::string text = csvText(test);
    auto temporary = path;
    // The export goes to "<path>.tmp" first; the file at `path` changes only in
    // putTemporaryInPlace.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // The stream is closed before it is checked, so a failure to flush is caught too. On
        // failure the temporary is removed and FileWriteError is thrown.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw FileWriteError(path, "cannot write " + path.string());
        }
    }
    putTemporaryInPlace(temporary, path);
}

std::string datasetName(const std::string& quantity) {
    std::string name = quantity.starts_with("2nd ") ? "second " + quantity.substr(4) : quantity;
    // "2nd temperature" becomes "second_temperature", and "IR temperature" becomes
    // "ir_temperature".
    for (char& c : name) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

DataFile hdf5Description(const StoredTest& test, UnitSystem units) {
    DataFile file;
    file.attributes = {{"test", test.name}, {"units", units == UnitSystem::metric ? "metric (SI)" : "inch"}};

    // The group carries the record count as text attribute "records".
    DataGroup records{"records", {{"records", std::to_string(test.times.size())}}, {}};
    DataSet time{"time", {}, {}, {{"quantity", "Time"}, {"unit", "ISO 8601"}}, true};
    time.texts.reserve(test.times.size());
    // Times are stored as ISO texts rather than serial numbers.
    for (double serial : test.times) time.texts.push_back(isoTime(serial));
    records.datasets.push_back(std::move(time));
    for (const auto& quantity : test.quantities)
        records.datasets.push_back(
            {datasetName(quantity.name), quantity.values, {}, {{"quantity", quantity.name}, {"unit", quantity.unit}}});
    file.groups.push_back(std::move(records));

    DataGroup setup{"setup", {}, {}};
    // Gives all 7 rows by 2 entries of the set-up as named attributes, in the set-up file's order.
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 2; ++column)
            setup.attributes.push_back({setupNames[row][column], test.setup[row][column]});
    file.groups.push_back(std::move(setup));

    DataGroup notes{"notes", {}, {}};
    // The notes and the event log become text datasets, which are empty when the test has none.
    notes.datasets.push_back({"notes", {}, test.notes, {}, true});
    notes.datasets.push_back({"event_log", {}, test.eventLog, {}, true});
    file.groups.push_back(std::move(notes));
    return file;
}

}  // namespace gt
