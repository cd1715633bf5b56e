/*
 * Works out the live plot's six scale texts. They come from wt.inp in the install folder when that
 * is a regular file, else from the standard scales, and are then put in the window's unit system.
 * fileScales turns the file's first value into the wear top by multiplying the wear failure limit.
 * If the file cannot be read, or any of its values is refused, the whole file gives way to the
 * standard scales with a warning. replaceEmptyScales runs last on whichever set was chosen, and
 * its warnings are added after any read warning.
 */
#include "graphs/plot_scales.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/errors.h"
#include "core/format_mask.h"
#include "core/install_path.h"
#include "core/item_reader.h"
#include "core/numeric_text.h"
#include "core/units.h"
#include "ui/printable_text.h"

namespace gt {

namespace {

using ScaleTexts = std::array<std::string, 6>;

constexpr const char* scaleFile = "wt.inp";
// The standard wear top: a failure limit of 0.010 in. gives "0.015".
constexpr double standardWearMultiplier = 1.5;
// The smallest top the wear scale's mask shows: the scale of a wear limit too small to show.
constexpr double smallestWearTop = 0.001;
// Trace 0 is wear, 1 the second trace and 2 temperature; a trace's bottom text sits traceCount
// places after its top.
constexpr int traceCount = 3;
constexpr int wearTrace = 0;

// Rounded to thousandths, so a small product can read "0.000", which replaceEmptyScales then finds
// no span against a wear bottom of 0.
std::string wearTop(double multiplier, double wearLimit) { return formatNumber(multiplier * wearLimit, "0.000"); }

ScaleTexts standardScales(const TesterState& state) {
    return {wearTop(standardWearMultiplier, state.defaults.wearFailureLimit), "150", "150", "0", "50", "50"};
}

// Wider scales than these are no plot of a test: 1e308 would make a label of hundreds of digits.
constexpr double largestScaleValue = 100000;
constexpr double largestWearMultiplier = 1000;

// The file's six values; a file that holds fewer, or a value that is no number within the
// scales' range, is refused whole (ScaleRefusal naming the value).
struct ScaleRefusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

ScaleTexts fileScales(const TesterState& state) {
    const auto path = installPath(state, scaleFile);
    auto reader = ItemReader::fromFile(path);
    ScaleTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The assignment inside the test keeps each text as read; a missing item and an empty one
        // both end the read with the count found so far, e.g. "it holds only 4 of its 6 values".
        if (!reader.hasMore() || (texts[i] = reader.nextText()).empty())
            throw ScaleRefusal("it holds only " + std::to_string(i) + " of its 6 values");
        const double value = numericValue(texts[i]);
        const bool wear = i == 0;
        const double largest = wear ? largestWearMultiplier : largestScaleValue;
        // Written as !(x <= largest) so that a text parsing to NaN is refused too; the wear
        // multiple must also be above 0, so 0 or -1 is refused.
        if (!isNumberText(texts[i]) || !(std::fabs(value) <= largest) || (wear && !(value > 0)))
            throw ScaleRefusal("value " + std::to_string(i + 1) + ", \"" + printableText(texts[i].substr(0, 24)) +
                               "\", is no scale: it must be a number " +
                               (wear ? "above 0 up to " + shortestNumber(largest)
                                     : "from " + shortestNumber(-largest) + " to " + shortestNumber(largest)));
    }
    // The file's multiple becomes the wear top in inches: 2 with a limit of 0.010 gives "0.020".
    texts[0] = wearTop(numericValue(texts[0]), state.defaults.wearFailureLimit);
    return texts;
}

std::string celsius(const std::string& fahrenheit) {
    return formatNumber(celsiusFromFahrenheit(numericValue(fahrenheit)), "##0.0");
}

void convertToMetric(ScaleTexts& texts, bool secondIsTemperature) {
    // Wear ends go to millimetres and temperature ends to °C; the second trace's ends stay in
    // percent unless it shows the second temperature.
    for (int end : {0, 3}) texts[end] = formatNumber(numericValue(texts[end]) * millimetresPerInch, "#0.00");
    for (int end : {2, 5}) texts[end] = celsius(texts[end]);
    if (secondIsTemperature)
        for (int end : {1, 4}) texts[end] = celsius(texts[end]);
}

ScaleTexts inWindowUnits(ScaleTexts texts, const TesterState& state) {
    if (state.defaults.metricUnits) convertToMetric(texts, secondTrace(state) == SecondTrace::secondTemperature);
    return texts;
}

bool spansNothing(const ScaleTexts& texts, int trace) {
    return numericValue(texts[trace]) == numericValue(texts[trace + traceCount]);
}

std::string traceName(const TesterState& state, int trace) {
    if (trace == wearTrace) return "wear";
    if (trace == 2) return "temperature";
    return secondTrace(state) == SecondTrace::efficiency ? "efficiency" : "second temperature";
}

bool isDrawn(const TesterState& state, int trace) { return trace != 1 || secondTrace(state) != SecondTrace::none; }

// A scale whose ends read the same number would put every reading at a division by zero: the
// standard scale of that trace stands in, and the operator hears of it.
void replaceEmptyScales(PlotScales& scales, const TesterState& state) {
    ScaleTexts standard = standardScales(state);
    // The check is made on a converted copy, since the window's mask may round differently from
    // the inch mask; a standard wear scale with no span gets the 0.001 in. top, and only then is
    // the set converted.
    if (spansNothing(inWindowUnits(standard, state), wearTrace)) standard[wearTrace] = wearTop(1, smallestWearTop);
    standard = inWindowUnits(standard, state);
    for (int trace = 0; trace < traceCount; ++trace) {
        // A hidden second trace is skipped, so its empty scale brings no warning.
        if (!isDrawn(state, trace) || !spansNothing(scales.texts, trace)) continue;
        const int bottom = trace + traceCount;
        // Several replacements are joined by carriage returns into one message.
        if (!scales.warning.empty()) scales.warning += "\r";
        scales.warning += "The " + traceName(state, trace) + " scale of the plot reads " + scales.texts[trace] +
                          " at its top and its bottom.  The standard scale, " + standard[trace] + " to " +
                          standard[bottom] + ", is used.";
        scales.texts[trace] = standard[trace];
        scales.texts[bottom] = standard[bottom];
    }
}

}  // namespace

SecondTrace secondTrace(const TesterState& state) {
    // Efficiency wins when both options are set.
    if (state.installation.efficiencyEnabled) return SecondTrace::efficiency;
    if (state.installation.client2Option && state.defaults.secondThermocouple) return SecondTrace::secondTemperature;
    return SecondTrace::none;
}

PlotScales plotScales(const TesterState& state) {
    PlotScales scales;
    std::error_code error;
    // The error_code overload reports a failure instead of throwing, so a path that cannot be
    // checked counts as no file: the standard scales are used without a warning.
    if (std::filesystem::is_regular_file(installPath(state, scaleFile), error)) {
        try {
            scales.texts = inWindowUnits(fileScales(state), state);
        } catch (const FileReadError& failure) {
            scales.texts = inWindowUnits(standardScales(state), state);
            scales.warning = std::string("The plot scale file wt.inp could not be read (") + failure.what() +
                             ").  The standard scales are used.";
        } catch (const ScaleRefusal& refusal) {
            scales.texts = inWindowUnits(standardScales(state), state);
            scales.warning = std::string("The plot scale file wt.inp is not used: ") + refusal.what() +
                             ".  The standard scales are used.";
        }
    } else {
        scales.texts = inWindowUnits(standardScales(state), state);
    }
    replaceEmptyScales(scales, state);
    return scales;
}

}  // namespace gt
