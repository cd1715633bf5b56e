/*
 * Estimates the bytes a test will write and, at Start, weighs that against the free space of the
 * installation folder and of any network store. The estimate is the record count times the length
 * of full and run record lines formatted from records filled with the widest numbers, plus sound
 * lines and backlash files. Each place is asked about in turn, a place whose free space cannot be
 * read is passed over, and the first refusal stops the start.
 */
#include "aids/disk_budget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "controller/encoder_recording.h"
#include "core/numeric_text.h"
#include "core/record_files.h"
#include "core/test_duration.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

namespace fs = std::filesystem;

// Each line ends in two bytes, CR and LF.
constexpr std::uintmax_t lineEnd = 2;
// A line of m1.sd: the date and 32 band levels of up to five characters with their commas.
constexpr std::uintmax_t soundRecordBytes = 20 + 32 * 6 + lineEnd;
// A line of a transmission-error file: the date (first line only), a position and an error.
constexpr std::uintmax_t transmissionErrorLineBytes = 40;
// A backlash file: the probe's and the time's lines, then one line a measurement.
constexpr std::uintmax_t backlashFileBytes = 200;
constexpr std::uintmax_t backlashMeasurementBytes = 60;

// The widest a record's numbers grow in a test: a worn gear, a hot spindle, a long count.
FullRecord widestFullRecord(const TesterState& state) {
    // Optional fields are filled only when the settings would write them, so the line's length
    // follows this installation's columns.
    FullRecord record;
    record.dateTime = 46027.3361512018;
    record.encoderDifference = -1234.56;
    record.wear = -1.2345;
    record.leftTorque = record.rightTorque = -1234.56;
    record.leftCurrent = record.rightCurrent = -12.34;
    record.irTemperature = 123.45;
    if (state.defaults.secondThermocouple) record.secondTemperature = 123.45;
    if (state.installation.soundEnabled) record.soundLevel = "123.4";
    if (state.installation.client1Option) record.cycles = FullRecord::Cycles{999999999, -1.2345};
    return record;
}

RunRecord widestRunRecord(const TesterState& state) {
    RunRecord record;
    record.dateTime = 46027.3361512018;
    record.wear = -1.2345;
    if (state.installation.efficiencyEnabled) record.efficiencyPercent = 100;
    record.irTemperature = 123.45;
    if (state.installation.soundEnabled) record.soundLevel = "123.4";
    if (state.defaults.secondThermocouple) record.secondTemperature = 123.45;
    return record;
}

// The first backlash setting decides the count. A positive increment gives 100 over it, floored
// (20 gives 5 passes). A negative one gives a pass every -increment cycles, the cycles being the
// set-up's speed value times 60 times the test's hours. Zero gives none.
double backlashPasses(const TesterState& state) {
    const auto& settings = state.test.backlashSettings;
    const double increment = settings[0];
    if (increment > 0) return std::floor(100 / increment);
    if (increment < 0) {
        const double cycles =
            numericValue(state.testSetup[setupRow::centerDistanceAndSpeed][1]) * 60 * testDurationHours(state);
        return std::floor(cycles / -increment);
    }
    return 0;
}

struct Place {
    std::string name;
    fs::path folder;
};

// Asks about one place; true to go on.
bool acceptPlace(Tester& tester, const Place& place, std::uintmax_t need, std::uintmax_t free) {
    // Free space of twice the need passes without a word. Between the need and twice it, an
    // OK/Cancel warning is shown. Below the need, a Yes/No question defaulting to No is asked.
    // With 100 MB needed, 150 MB free warns and 90 MB asks.
    if (free >= 2 * need) return true;
    const std::string figures = "The test may write about " + byteCountText(need) + "; " + place.name + " (" +
                                place.folder.string() + ") has " + byteCountText(free) + " free";
    if (free >= need) {
        int style = style::okCancel;
        showMessage(tester, figures + ", less than twice that.\r\rStart Test anyway?", "WARNING!", style);
        return style == answer::ok;
    }
    int style = style::yesNoDefaultNo;
    showMessage(tester,
                figures +
                    ": it would fill up before the test ends, and the records after that would be lost.\r\r"
                    "Start Test all the same?",
                "NOT ENOUGH DISK SPACE", style);
    return style == answer::yes;
}

}  // namespace

std::uintmax_t estimatedTestBytes(const TesterState& state) {
    const double minutes = testDurationHours(state) * 60;
    const double interval = state.defaults.recordIntervalMinutes;
    // A zero, negative or NaN duration or interval gives 0 bytes, which any free space covers.
    if (!(minutes > 0) || !(interval > 0)) return 0;
    // The first record is counted too, so 10 hours at 5 minutes gives ceil(600/5)+1 = 121 records.
    const auto records = static_cast<std::uintmax_t>(std::ceil(minutes / interval)) + 1;
    const std::uintmax_t fullBytes = fullRecordLine(widestFullRecord(state)).size() + lineEnd;
    const std::uintmax_t runBytes = runRecordLine(widestRunRecord(state)).size() + lineEnd;
    // m1.one repeats m1.ful when the test ends.
    std::uintmax_t bytes = records * (2 * fullBytes + runBytes);
    if (state.installation.soundEnabled) bytes += records * soundRecordBytes;
    const auto passes = static_cast<std::uintmax_t>(backlashPasses(state));
    // The fourth backlash setting, floored at zero, gives the measurement lines of each pass's
    // backlash file.
    const auto measurements = static_cast<std::uintmax_t>(std::max(0.0f, state.test.backlashSettings[3]));
    bytes += passes * (recordedSamples * transmissionErrorLineBytes + backlashFileBytes +
                       measurements * backlashMeasurementBytes);
    return bytes;
}

std::optional<std::uintmax_t> freeSpaceOf(const fs::path& folder) {
    std::error_code error;
    const auto space = fs::space(folder, error);
    // An unreadable folder gives no figure rather than zero, so it is skipped instead of refusing
    // the start.
    if (error) return std::nullopt;
    return space.available;
}

bool acceptDiskBudget(Tester& tester, const std::optional<fs::path>& networkStore, const FreeSpaceReader& freeSpace) {
    const auto& state = tester.state;
    if (!state.installation.diskBudgetOption) return true;
    const std::uintmax_t need = estimatedTestBytes(state);
    std::vector<Place> places{{"the installation folder", state.installation.installDir}};
    if (networkStore) places.push_back({"the network store", *networkStore});
    for (const auto& place : places) {
        const auto free = freeSpace(place.folder);
        if (free && !acceptPlace(tester, place, need, *free)) return false;
    }
    return true;
}

// Below 1024 KB the count is rounded up to whole KB (1 byte shows as 1 KB, 0 as 0 KB). Above that
// it is shown with one decimal, so 1572864 bytes gives 1.5 MB.
std::string byteCountText(std::uintmax_t bytes) {
    constexpr double kilo = 1024;
    const double value = static_cast<double>(bytes);
    char text[32];
    if (value < kilo * kilo)
        std::snprintf(text, sizeof text, "%.0f KB", std::ceil(value / kilo));
    else if (value < kilo * kilo * kilo)
        std::snprintf(text, sizeof text, "%.1f MB", value / (kilo * kilo));
    else
        std::snprintf(text, sizeof text, "%.1f GB", value / (kilo * kilo * kilo));
    return text;
}

}  // namespace gt
