#include "graphs/run_file.h"

#include <array>
#include <cmath>
#include <string_view>

#include "core/item_reader.h"
#include "core/numeric_text.h"
#include "core/units.h"

namespace gt {

namespace {

constexpr double minutesPerDay = 1440;

// Serial day numbers carry their time of day to about a hundred-thousandth of a second, never
// exactly: a record five minutes in reads 5.0000001. Times are kept to a thousandth of a minute,
// so a time the operator types as a record's time is that record's time.
double minutesBetween(double from, double to) { return std::round((to - from) * minutesPerDay * 1000) / 1000; }

// The first five comma-separated fields of a record as numbers; false when the line has fewer
// or one of them holds no number.
// No reading of a test comes near this; 1e308 is damage, and would squash the graph to a line.
constexpr double largestValue = 1e6;
// 31 December 9999, the last day a serial date names.
constexpr double lastSerialDay = 2958465;

bool readRecordFields(std::string_view line, std::array<double, 5>& fields) {
    for (double& field : fields) {
        const std::size_t comma = line.find(',');
        const std::string_view text = line.substr(0, comma);
        if (!beginsWithNumber(text)) return false;
        field = numericValue(text);
        if (!(std::fabs(field) <= largestValue) && &field != &fields[0]) return false;
        line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
    }
    return fields[0] > 0 && fields[0] <= lastSerialDay;
}

bool endsWithLineEnd(const std::string& bytes) {
    return !bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r');
}

bool isBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

RunFileRead readRunFile(const std::filesystem::path& path, bool metricUnits, Plots& plots) {
    const std::string bytes = readFileBytes(path);
    const std::vector<std::string_view> lines = lineViews(bytes);
    // A last line without its line end is a record whose writing was cut short.
    const std::size_t whole = !lines.empty() && !endsWithLineEnd(bytes) ? lines.size() - 1 : lines.size();
    const std::size_t first = !lines.empty() && lines.front().starts_with("Date") ? 1 : 0;

    auto& time = plots.graphTime;
    auto& columns = plots.graphColumn;
    time.assign(1, 0.0);
    for (auto& column : columns) column.assign(1, 0.0);
    const std::size_t expected = lines.size() - first + 1;
    time.reserve(expected);
    for (auto& column : columns) column.reserve(expected);

    RunFileRead read;
    std::array<double, 5> fields{};
    double firstDate = 0;
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (isBlank(lines[i])) continue;
        if (i >= whole || !readRecordFields(lines[i], fields)) {
            if (read.skippedLines++ == 0) {
                read.firstSkippedLine = static_cast<int>(i) + 1;
                read.firstSkippedText = lines[i];
            }
            continue;
        }
        if (read.count == 0) firstDate = fields[0];
        // Minutes since the first record for now; the interval to the second is added below.
        time.push_back(minutesBetween(firstDate, fields[0]));
        double wear = fields[1];
        double temperature = fields[3];
        if (metricUnits) {
            wear *= millimetresPerInch;
            temperature = celsiusFromFahrenheit(temperature);
        }
        columns[1].push_back(wear);
        columns[2].push_back(fields[2]);
        columns[3].push_back(temperature);
        columns[4].push_back(fields[4]);
        ++read.count;
    }
    // The first record was taken one record interval after the test started.
    if (read.count >= 2) {
        const double interval = time[2];
        for (int i = 1; i <= read.count; ++i) time[static_cast<std::size_t>(i)] += interval;
    }
    return read;
}

}  // namespace gt
