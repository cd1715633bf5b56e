/*
 * Converts set-up texts between the stored English units and the SI shown and typed. Each function
 * reads the text as a number, applies its conversion and formats the result with a mask. A text
 * that reads as 0 or as no finite number is returned unchanged.
 */
#include "testrun/setup_units.h"

#include <cmath>
#include <functional>

#include "core/format_mask.h"
#include "core/numeric_text.h"

namespace gt {

namespace {

std::string converted(const std::string& text, const std::function<double(double)>& convert, const char* mask) {
    const double value = numericValue(text);
    if (value == 0 || !std::isfinite(value)) return text;
    return formatNumber(convert(value), mask);
}

// Module and Dp convert by the same formula in both directions: Dp 10 gives module 2.54, and
// module 2.54 gives Dp 10.
double moduleOrDp(double value) { return millimetresPerInch / value; }

}  // namespace

std::string moduleFieldText(const std::string& dpText) { return converted(dpText, moduleOrDp, "#0.0##"); }

std::string moduleListText(const std::string& dpText) { return converted(dpText, moduleOrDp, "#0.000"); }

std::string newtonMetreText(const std::string& inchPoundText) {
    return converted(
        inchPoundText, [](double inchPounds) { return inchPounds * newtonMetresPerInchPound; }, "0.0##");
}

std::string millimetreText(const std::string& inchText) {
    return converted(
        inchText, [](double inches) { return inches * millimetresPerInch; }, "#0.00");
}

std::string inchesFromMillimetres(const std::string& millimetreText) {
    return converted(
        millimetreText, [](double millimetres) { return millimetres / millimetresPerInch; }, "#0.0000");
}

std::string dpFromModule(const std::string& moduleText) { return converted(moduleText, moduleOrDp, "#0.000"); }

std::string inchPoundsFromNewtonMetres(const std::string& newtonMetreText) {
    return converted(
        newtonMetreText, [](double newtonMetres) { return newtonMetres / newtonMetresPerInchPound; }, "0.0##");
}

}  // namespace gt
