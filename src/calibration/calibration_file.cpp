#include "calibration/calibration_file.h"

#include <array>
#include <string>
#include <vector>

#include "calibration/seal_torque_setting.h"
#include "core/errors.h"
#include "core/item_reader.h"
#include "core/numeric_text.h"
#include "core/text_file.h"
#include "ui/dialogs.h"
#include "core/install_path.h"

namespace gt {

namespace {

constexpr std::size_t valueCount = 12;

// The fields in the order of the file's lines.
std::array<double*, valueCount> fieldsInFileOrder(Calibration& c) {
    return {&c.torqueSlope[0],     &c.torqueIntercept[0],     &c.torqueSlope[1],     &c.torqueIntercept[1],
            &c.tempScaleFactor,    &c.tempOffset,             &c.ampsPerVolt,        &c.centerDistanceZero,
            &c.sealTorqueSlope[0], &c.sealTorqueIntercept[0], &c.sealTorqueSlope[1], &c.sealTorqueIntercept[1]};
}

void warn(Tester& tester, const std::string& text) {
    int style = style::ok;
    showMessage(tester, text, "WARNING!", style);
}

// Reads as many values as the file holds, up to twelve; returns how many it read.
std::size_t readValues(Tester& tester, const std::filesystem::path& path) {
    auto fields = fieldsInFileOrder(tester.state.calibration);
    std::size_t read = 0;
    try {
        auto reader = ItemReader::fromFile(path);
        for (; read < valueCount && reader.hasMore(); ++read) *fields[read] = reader.nextNumber();
    } catch (const FileReadError& error) {
        warn(tester, std::string(calibrationFileName) + " could not be read (" + error.what() +
                         ").  The factory calibration values are used.");
        return valueCount;
    }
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
