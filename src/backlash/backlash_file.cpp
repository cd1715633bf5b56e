#include "backlash/backlash_file.h"

#include <cstdio>
#include <cstdlib>

#include "core/format_mask.h"
#include "core/numeric_text.h"
#include "core/text_file.h"

namespace gt {

namespace {

// The print zones of a line that prints a number and then, comma-separated, a text.
constexpr std::size_t printZone = 14;

// A single-precision value printed as the single it is (at most 7 digits that read back to it),
// not as the longer double it widens to.
std::string singlePrintForm(float value) {
    for (int digits = 1; digits <= 9; ++digits) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        const double shortest = std::strtod(text, nullptr);
        if (static_cast<float>(shortest) == value) return printForm(shortest);
    }
    return printForm(value);
}

}  // namespace

void startBacklashFile(const std::filesystem::path& file, double serialNow) {
    rewriteTextFile(file, {printForm(serialNow)});
}

void appendMeasurementLine(const std::filesystem::path& file, const BacklashReading& reading) {
    appendRecord(
        file, printForm(reading.x) + ", " + printForm(reading.counts) + "," + formatNumber(reading.inches, "0.00000"));
}

void appendPositionsLine(const std::filesystem::path& file, double x, double y, float timeOfDay) {
    appendRecord(file, printForm(x) + "," + printForm(y) + "," + singlePrintForm(timeOfDay));
}

void appendProbeLine(const std::filesystem::path& file, float timeOfDay, const std::string& probe) {
    std::string line = singlePrintForm(timeOfDay);
    line.resize((line.size() / printZone + 1) * printZone, ' ');
    appendRecord(file, line + probe);
}

void appendOutlierLine(const std::filesystem::path& file, int outliers, float timeOfDay) {
    appendRecord(file, printForm(outliers) + "," + singlePrintForm(timeOfDay));
}

void appendTimeLine(const std::filesystem::path& file, float timeOfDay) {
    appendRecord(file, singlePrintForm(timeOfDay));
}

}  // namespace gt
