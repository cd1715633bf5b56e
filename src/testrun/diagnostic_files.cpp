/*
 * Builds the lines of the diagnostic logs and appends each line as one record: ramp steps, seal
 * drag and motor torque readings as numbers, and lost controller links as a quoted date and
 * message. Each append function builds its line with the matching ...Line function and hands it to
 * appendRecord, so the line formats can be checked without a file.
 */
#include "testrun/diagnostic_files.h"

#include <initializer_list>

#include "core/errors.h"
#include "core/install_path.h"
#include "core/numeric_text.h"
#include "core/serial_date.h"
#include "core/text_file.h"
#include "testrun/test_file_names.h"

namespace gt {

namespace {

// The separator starts empty and becomes ", " after the first value, so it falls only between
// values, never before the first or after the last. An empty list gives an empty line.
std::string joined(std::initializer_list<double> values) {
    std::string line;
    const char* separator = "";
    for (double value : values) {
        line += separator + printForm(value);
        separator = ", ";
    }
    return line;
}

}  // namespace

std::string rampStepLine(double offsetVolts, double torque) { return joined({offsetVolts, torque}); }

void appendRampStep(const std::filesystem::path& path, double offsetVolts, double torque) {
    appendRecord(path, rampStepLine(offsetVolts, torque));
}

std::string sealDragLine(double sealVolts, double speedRpm, double sealSlope, double sealIntercept) {
    return joined({sealVolts, speedRpm, sealSlope, sealIntercept});
}

void appendSealDrag(const std::filesystem::path& path, double sealVolts, double speedRpm, double sealSlope,
                    double sealIntercept) {
    appendRecord(path, sealDragLine(sealVolts, speedRpm, sealSlope, sealIntercept));
}

std::string motorTorqueLine(double averageVolts, double baselineVolts, double slope, double intercept, double value) {
    return joined({averageVolts, baselineVolts, slope, intercept, value});
}

void appendMotorTorque(const std::filesystem::path& path, double averageVolts, double baselineVolts, double slope,
                       double intercept, double value) {
    appendRecord(path, motorTorqueLine(averageVolts, baselineVolts, slope, intercept, value));
}

std::string linkLossLine(double dateTime, const std::string& what) {
    std::string text = what;
    // Double quotes become single quotes and line breaks become spaces, so the message cannot
    // close its quoted item early or split the record over two lines.
    for (char& c : text)
        if (c == '"' || c == '\r' || c == '\n') c = c == '"' ? '\'' : ' ';
    return "\"" + dateTimeText(dateTime) + "\", \"controller link lost: " + text + "\"";
}

void logLinkLoss(Tester& tester, const std::string& what) {
    // Only FileWriteError is caught, so the stop this accompanies goes on; any other exception
    // still propagates to the caller.
    try {
        appendRecord(installPath(tester.state, torqueLogFileName), linkLossLine(tester.host.now(), what));
    } catch (const FileWriteError&) {
    }
}

}  // namespace gt
