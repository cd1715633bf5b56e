#include "calibration/calibration_file.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "calibration/seal_torque_setting.h"
#include "core/errors.h"
#include "core/install_path.h"
#include "core/item_reader.h"
#include "core/numeric_text.h"
#include "core/text_case.h"
#include "core/text_file.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

constexpr std::size_t valueCount = 12;

// The fields in the order of the file's lines.
std::array<double*, valueCount> fieldsInFileOrder(Calibration& c) {
    return {&c.torqueSlope[0],     &c.torqueIntercept[0],
            &c.torqueSlope[1],     &c.torqueIntercept[1],
            &c.tempScaleFactor,    &c.tempOffset,
            &c.ampsPerVolt,        &c.centerDistanceZero,
            &c.sealTorqueSlope[0], &c.sealTorqueIntercept[0],
            &c.sealTorqueSlope[1], &c.sealTorqueIntercept[1]};
}

// The values a calibration can physically hold; anything outside (a nan, an infinity, a slope of
// 1e-300 that would make a voltage of 300 digits) is a damaged file, not a calibration.
struct Plausible {
    double least;  // smallest magnitude other than 0
    double most;   // largest magnitude
    bool negative;
};

std::array<Plausible, valueCount> plausibleInFileOrder() {
    constexpr Plausible slope{1e-3, 1e5, true}, intercept{0, 1e5, true};
    constexpr Plausible sealSlope{0, 10, true}, sealIntercept{0, 100, true};
    return {slope,          intercept,       slope,     intercept,       // torque lines, in-lb per V and in-lb
            {0, 1e3, true}, {0, 1e4, true},                              // temperature scale and offset
            {0, 1e3, true}, {0, 100, false},                             // amperes per volt, center distance (in.)
            sealSlope,      sealIntercept,   sealSlope, sealIntercept};  // seal lines, V per RPM and V
}

// "nan", "-inf", "Infinity": what a program that wrote a broken value leaves in the file. The
// number reading takes them as 0, which would pass for a calibration.
bool namesNonFinite(std::string_view item) {
    const auto start = item.find_first_not_of(" \t+-");
    if (start == std::string_view::npos) return false;
    const std::string word = upperCase(item.substr(start, 3));
    return word == "NAN" || word == "INF";
}

bool isPlausible(double value, const Plausible& range) {
    if (!std::isfinite(value)) return false;
    if (value < 0 && !range.negative) return false;
    const double size = std::fabs(value);
    return size == 0 || (size >= range.least && size <= range.most);
}

void warn(Tester& tester, const std::string& text) {
    int style = style::ok;
    showMessage(tester, text, "WARNING!", style);
}

// Reads as many values as the file holds, up to twelve; returns how many it read. A value that
// no calibration can hold keeps its factory value and is named in one warning.
std::size_t readValues(Tester& tester, const std::filesystem::path& path) {
    auto fields = fieldsInFileOrder(tester.state.calibration);
    const auto plausible = plausibleInFileOrder();
    std::size_t read = 0;
    std::string damaged;
    try {
        auto reader = ItemReader::fromFile(path);
        for (; read < valueCount && reader.hasMore(); ++read) {
            const std::string item = reader.nextText();
            const double value = numericValue(item);
            if (!namesNonFinite(item) && isPlausible(value, plausible[read]))
                *fields[read] = value;
            else
                damaged += (damaged.empty() ? "" : ", ") + std::to_string(read + 1);
        }
    } catch (const FileReadError& error) {
        warn(tester, std::string(calibrationFileName) + " could not be read (" + error.what() +
                         ").  The factory calibration values are used.");
        return valueCount;
    }
    if (!damaged.empty())
        warn(tester, std::string(calibrationFileName) + " holds values no calibration can have (values " + damaged +
                         ").  Factory values are used for them.");
    return read;
}

}  // namespace

void setFactoryCalibration(TesterState& state) {
    auto& c = state.calibration;
    c.torqueSlope = {81.0944, -83.47692};
    c.torqueIntercept = {-199.4922, 206.647};
    c.tempScaleFactor = 1.8;
    c.tempOffset = 32;
    c.ampsPerVolt = state.installation.vs1sdOption ? 5.6 : 4.64;
    c.centerDistanceZero = 0.452283464566929;
    c.sealTorqueSlope = {0, 0};
    c.sealTorqueIntercept = {0, 0};
}

void loadCalibration(Tester& tester) {
    const auto path = installPath(tester.state, calibrationFileName);
    setFactoryCalibration(tester.state);
    if (fileExists(path)) {
        if (std::size_t read = readValues(tester, path); read < valueCount) {
            warn(tester, std::string(calibrationFileName) + " holds only " + std::to_string(read) + " of its " +
                             std::to_string(valueCount) + " values.  Factory values are used for the other " +
                             std::to_string(valueCount - read) + ".");
        }
    } else {
        try {
            saveCalibration(tester);
        } catch (const FileWriteError& error) {
            warn(tester, std::string(calibrationFileName) + " could not be created (" + error.what() +
                             ").  The factory calibration values are used until the program ends.");
        }
    }
    applySealTorqueSetting(tester);
}

void saveCalibration(Tester& tester) {
    std::vector<std::string> lines;
    for (double* field : fieldsInFileOrder(tester.state.calibration)) lines.push_back(shortestNumber(*field));
    rewriteTextFile(installPath(tester.state, calibrationFileName), lines);
}

}  // namespace gt
