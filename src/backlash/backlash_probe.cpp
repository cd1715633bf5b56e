/*
 * Turns a gear set-up into the figures of one backlash run and takes single readings with them.
 * backlashRun fixes the axes, pitch diameter, counts per revolution, probe voltages and file once
 * backlashRunProblem has found the set-up usable. backlashAtPosition then pushes the gear both
 * ways and turns the change in the axes' difference into counts through backlashCounts and into
 * inches through backlashInches. The outlier functions judge each inch value against the sum and
 * count the caller keeps.
 */
#include "backlash/backlash_probe.h"

#include <cmath>
#include <numbers>

#include "backlash/backlash_file.h"
#include "controller/backlash_moves.h"
#include "controller/controller_channel.h"
#include "controller/drive_modes.h"
#include "controller/read_back.h"
#include "core/format_mask.h"
#include "core/install_path.h"
#include "core/numeric_text.h"
#include "core/waits.h"
#include "ui/main_window_state.h"

namespace gt {

namespace {

// Taken as counts per revolution in place of the installation's figure when the auxiliary encoders
// are read.
constexpr double auxCountsPerRevolution = 324000;
// A change this large is a wrap of the 32-bit counters between the probes, not play.
constexpr double wrapChange = 20000;
constexpr double counterSpan = 4294967296.0;  // 2^32
constexpr double approximatePi = 22.0 / 7;

// Any axis other than "Y" maps to motor and gear column 0.
int motorOf(const std::string& axis) { return axis == "Y" ? 1 : 0; }
int gearOf(const std::string& axis) { return axis == "Y" ? 1 : 0; }

std::string probeText(const TesterState& state, const std::string& axis, double torque) {
    const int m = motorOf(axis);
    const auto& calibration = state.calibration;
    // Inverts the linear torque calibration to an offset voltage. Example: 10 with intercept 0.5
    // and slope 95 gives 9.5 / 95, "0.1000". Called only for the Ethernet controller, where
    // backlashRunProblem has refused a zero slope.
    return formatNumber((torque - calibration.torqueIntercept[m]) / calibration.torqueSlope[m], "0.0000");
}

void readAxes(Tester& tester, double& x, double& y) {
    if (tester.state.installation.auxEncoders)
        readDualEncoders(tester, x, y);
    else
        readPositions(tester, x, y);
}

bool abortSeen(const Tester& tester) { return tester.state.test.abortRequested; }

}  // namespace

std::optional<std::string> backlashRunProblem(const TesterState& state, const std::string& axis) {
    const int gear = gearOf(axis);
    if (!(numericValue(state.testSetup[setupRow::teeth][gear]) > 0) ||
        !(numericValue(state.testSetup[setupRow::dp][gear]) > 0))
        return "The number of teeth and the Dp of the measured gear must be above 0.";
    if (!(state.installation.countsPerRevolution > 0))
        return "The encoder counts per revolution of this installation must be above 0.";
    if (state.installation.ethernetController && state.calibration.torqueSlope[motorOf(axis)] == 0)
        return "The torque calibration of the measured motor has no slope: the probe torque cannot be set.";
    return std::nullopt;
}

BacklashRun backlashRun(const TesterState& state, const std::string& axis) {
    BacklashRun run;
    run.axis = axis;
    run.other = axis == "X" ? "Y" : "X";
    const int gear = gearOf(axis);
    // Example: 40 teeth at Dp 8 give a pitch diameter of 5 in.
    run.pitchDiameter =
        numericValue(state.testSetup[setupRow::teeth][gear]) / numericValue(state.testSetup[setupRow::dp][gear]);
    run.countsPerRevolution =
        state.installation.auxEncoders ? auxCountsPerRevolution : state.installation.countsPerRevolution;
    if (state.installation.ethernetController) {
        const double torque = state.installation.backlashProbeTorque;
        run.firstProbe = probeText(state, axis, torque);
        // The second probe is the same torque in the other direction.
        run.secondProbe = probeText(state, axis, -torque);
    } else {
        // The PCI link probes with a fixed voltage, whatever the calibration.
        run.firstProbe = "0.1";
        run.secondProbe = "-0.1";
    }
    run.file = installPath(state, backlashFileName(state.test.backlashSettings[2]));
    return run;
}

double backlashCounts(const TesterState& state, double change) {
    if (!state.installation.client2Option) return change;
    // The pressure angle is entered in degrees, as the reading cycle takes it.
    const double degrees = numericValue(state.testSetup[setupRow::pressureAngle][1]);
    // Example: 1000 counts at 20 degrees become about 940.
    return change * std::cos(degrees * std::numbers::pi / 180);
}

double backlashInches(const BacklashRun& run, double counts) {
    // Example: 324 counts on a 5 in. gear with the 324000-count auxiliary encoders give 22/7 × 5 ×
    // 324 / 324000, about 0.0157 in.
    return approximatePi * run.pitchDiameter * counts / run.countsPerRevolution;
}

void showBacklashPhase(Tester& tester, const BacklashRun& run, const std::string& phase) {
    showActionStatus(tester, "Please wait while backlash measurements are taken.  " + run.status + ": " + phase + ".");
}

std::optional<BacklashReading> backlashAtPosition(Tester& tester, BacklashRun& run) {
    const std::string release = zeroTorqueCommand(tester.state, run.axis);
    auto& host = tester.host;
    showBacklashPhase(tester, run, "probing");
    waitSeconds(host, 0.5);
    if (run.troubleshooting) {
        double x = 0, y = 0;
        readAxes(tester, x, y);
        appendPositionsLine(run.file, x, y, host.timeOfDay());
    }
    // Each push is held 2 s before the axes are read; an Abort is looked at right after each push
    // is sent, and the push is released before returning.
    sendCommand(tester, "OF" + run.axis + "=" + run.firstProbe);
    if (abortSeen(tester)) {
        sendCommand(tester, release);
        return std::nullopt;
    }
    waitSeconds(host, 2);
    if (run.troubleshooting) appendProbeLine(run.file, host.timeOfDay(), run.firstProbe);
    double x1 = 0, y1 = 0;
    readAxes(tester, x1, y1);
    if (run.troubleshooting) appendPositionsLine(run.file, x1, y1, host.timeOfDay());
    sendCommand(tester, "OF" + run.axis + "=" + run.secondProbe);
    if (run.troubleshooting) appendProbeLine(run.file, host.timeOfDay(), run.secondProbe);
    if (abortSeen(tester)) {
        sendCommand(tester, release);
        return std::nullopt;
    }
    waitSeconds(host, 2);
    BacklashReading reading;
    double x2 = 0, y2 = 0;
    readAxes(tester, x2, y2);
    if (run.troubleshooting) appendPositionsLine(run.file, x2, y2, host.timeOfDay());
    sendCommand(tester, release);
    reading.x = x2;
    // The difference of the two axes cancels any turn both gears make together, so only their turn
    // against each other counts. Example: (100, 40) then (160, 70) gives |90 − 60| = 30 counts.
    double change = std::fabs((x2 - y2) - (x1 - y1));
    // Example: a change of 4294967000 counts is taken as 296.
    if (run.unwrapLargeChanges && change > wrapChange) change = counterSpan - change;
    reading.counts = backlashCounts(tester.state, change);
    reading.inches = backlashInches(run, reading.counts);
    return reading;
}

bool isBacklashOutlier(double inches, double sum, int count) {
    // Checked first so an empty tally never divides by zero. Example: with an average of 0.004
    // in., 0.009 and 0.0015 are outliers, 0.008 is not.
    if (count < 1) return false;
    const double average = sum / count;
    return inches > 2 * average || inches < average / 2;
}

bool keepUnderOutlierRule(double inches, double sum, int count, int& outliers) {
    constexpr int keptOutlier = 10;
    if (!isBacklashOutlier(inches, sum, count)) return true;
    // Example: the first nine outliers return false, and the tenth returns true and sets the count
    // back to 0. A value that is no outlier leaves the count as it is.
    if (++outliers < keptOutlier) return false;
    outliers = 0;
    return true;
}

}  // namespace gt
