/*
 * Moves one axis of the rig for a backlash measurement. advanceAxisByIncrement jogs the axis for a
 * timed fraction of a revolution. moveToToothPosition works out a counts offset from the gear's
 * teeth and hands it to the PCI or Ethernet tooth move. Both of those use toothMove for a wrapped
 * relative move and waitMoveEnded to poll, abort or time out. Each move ends by switching the
 * drives off and on again, and most paths then set the mode chosen by torqueHoldMode.
 */
#include "controller/backlash_moves.h"

#include <cmath>
#include <stdexcept>

#include "controller/controller_channel.h"
#include "controller/drive_modes.h"
#include "controller/read_back.h"
#include "core/install_path.h"
#include "core/numeric_text.h"
#include "core/text_file.h"
#include "core/waits.h"

namespace gt {

namespace {

constexpr double counterSpan = 4294967296.0;  // 2^32
constexpr double lowestCounter = -2147483648.0;
constexpr double moveAcceleration = 250000;
constexpr double toothMoveSpeed = 1500;  // counts/s
constexpr double correctionCounts = 50;
constexpr double inMotionBit = 128;
// Beyond its travel at speed, a move is given this long to accelerate, settle and report.
constexpr double moveSettleSeconds = 5;
constexpr double settleSeconds = 2;

// For axis X the other axis is Y and the hold mode is torq_y; any other axis string maps the other
// way.
const char* otherAxis(const std::string& axis) { return axis == "X" ? "Y" : "X"; }
std::string torqueHoldMode(const std::string& axis) { return axis == "X" ? "torq_y" : "torq_x"; }

// Returns the position of the axis not being moved, from which toothMove measures the move.
double otherPosition(Tester& tester, const std::string& axis) {
    double x = 0, y = 0;
    readPositions(tester, x, y);
    return axis == "X" ? y : x;
}

void readPositionsUnused(Tester& tester) {
    double x = 0, y = 0;
    readPositions(tester, x, y);
}

// The operator's Abort, or an axis that would not come to rest: A is told to stop and both
// drives go off, so nothing is left turning or pushing.
void stopMovedAxis(Tester& tester, const std::string& axis) {
    sendCommand(tester, "ST" + axis);
    setDriveMode(tester, "off");
}

// Polls A's in-motion bit until it clears, window events and the Abort button running between
// two polls.
MoveEnd waitMoveEnded(Tester& tester, const std::string& axis, double limitSeconds) {
    const std::string command = "TS" + axis;
    float start = tester.host.timeOfDay();
    for (;;) {
        // Abort is checked before each status ask, so a request made while the axis moves stops it
        // within about one 0.05 s pause.
        if (tester.state.test.abortRequested) {
            stopMovedAxis(tester, axis);
            return MoveEnd::aborted;
        }
        if (askNumber(tester, command) < inMotionBit) return MoveEnd::done;
        if (secondsSince(start, tester.host.timeOfDay()) > limitSeconds) break;
        waitSeconds(tester.host, 0.05);
    }
    // Running out of time is handled like an abort, with the axis stopped and both drives off.
    // ControllerError then reports it instead of a MoveEnd.
    stopMovedAxis(tester, axis);
    throw ControllerError(ControllerError::Failure::answer, "Axis still moving",
                          "The " + axis + " axis had not come to rest " + shortestNumber(std::round(limitSeconds)) +
                              " s after its backlash move began: it has been stopped and both motors switched off.");
}

// A 3000-count move gets 5 + 3000/1500 = 7 s; the 50-count correction gets about 5.03 s.
double moveLimitSeconds(double move) { return moveSettleSeconds + std::fabs(move) / toothMoveSpeed; }

void startToothMove(Tester& tester, const std::string& axis) {
    const std::string acceleration = shortestNumber(moveAcceleration);
    sendCommand(tester, "AC" + axis + "=" + acceleration);
    sendCommand(tester, "DC" + axis + "=" + acceleration);
    sendCommand(tester, "JG" + axis + "=" + shortestNumber(toothMoveSpeed));
}

void appendMoveLine(Tester& tester, double start, double position, const ToothMove& move) {
    const auto& state = tester.state;
    appendRecord(installPath(state, backlashFileName(state.test.backlashSettings[2])),
                 "Move," + printForm(start) + "," + printForm(position) + "," + printForm(move.target) + "," +
                     printForm(move.move));
}

void refuseToothMove(int toothIndex, int toothStep, int teeth) {
    // Requiring at least 1 tooth also keeps moveToToothPosition from dividing by zero when it
    // works out countsPerTooth.
    if (teeth < 1 || toothStep < 1 || toothStep > teeth || toothIndex < 1)
        throw std::invalid_argument(
            "A tooth move needs a gear of at least 1 tooth, a step of 1 to its teeth and a "
            "tooth from 1 on (teeth " +
            std::to_string(teeth) + ", step " + std::to_string(toothStep) + ", tooth " + std::to_string(toothIndex) +
            ").");
}

MoveEnd pciToothMove(Tester& tester, const std::string& axis, double startPosition, double offset) {
    startToothMove(tester, axis);
    const double position = otherPosition(tester, axis);
    const auto move = toothMove(startPosition, position, offset);
    sendCommand(tester, "IP" + axis + "=" + shortestNumber(move.move));
    // An aborted first move returns at once, skipping the correction and leaving the drives as
    // stopMovedAxis set them.
    if (waitMoveEnded(tester, axis, moveLimitSeconds(move.move)) == MoveEnd::aborted) return MoveEnd::aborted;
    // One small step toward the target takes up what the move left.
    const double toTarget = toothMove(move.target, otherPosition(tester, axis), 0).move;
    // The correction is a fixed 50 counts in the target's direction, not the remaining distance; a
    // remainder of exactly 0 still steps +50.
    sendCommand(tester, "IP" + axis + "=" + shortestNumber(toTarget < 0 ? -correctionCounts : correctionCounts));
    if (waitMoveEnded(tester, axis, moveLimitSeconds(correctionCounts)) == MoveEnd::aborted) return MoveEnd::aborted;
    setDriveMode(tester, "off");
    setDriveMode(tester, "both");
    setDriveMode(tester, torqueHoldMode(axis));
    readPositionsUnused(tester);
    return MoveEnd::done;
}

MoveEnd ethernetToothMove(Tester& tester, const std::string& axis, double startPosition, double offset) {
    const auto& state = tester.state;
    const std::string other = otherAxis(axis);
    // If tshoot1.yes exists in the install folder, the other axis gets the zero-torque command;
    // otherwise a drive mode naming the other axis is set.
    if (fileExists(installPath(state, "tshoot1.yes")))
        sendCommand(tester, zeroTorqueCommand(state, other));
    else
        setDriveMode(tester, axis == "X" ? "YMO" : "XMO");
    startToothMove(tester, axis);
    const double position = otherPosition(tester, axis);
    const auto move = toothMove(startPosition, position, offset);
    if (state.test.tshootLogging) appendMoveLine(tester, startPosition, position, move);
    sendCommand(tester, "IP" + axis + "=" + shortestNumber(move.move));
    if (waitMoveEnded(tester, axis, moveLimitSeconds(move.move)) == MoveEnd::aborted) return MoveEnd::aborted;
    readPositionsUnused(tester);
    setDriveMode(tester, "off");
    // On the Ethernet link the drives rest settleSeconds (2 s) after switching off, and again
    // after the hold mode when that mode is set.
    waitSeconds(tester.host, settleSeconds);
    setDriveMode(tester, "both");
    // When this installation flag is set, the drives are left in mode "both" with no hold mode and
    // no second settle.
    if (!state.installation.glentekAmps) {
        setDriveMode(tester, torqueHoldMode(axis));
        waitSeconds(tester.host, settleSeconds);
    }
    readPositionsUnused(tester);
    return MoveEnd::done;
}

}  // namespace

std::string backlashFileName(double checkNumber) {
    // The check number is narrowed to float before shortestNumber formats it into the file name.
    return "m1-" + shortestNumber(static_cast<float>(checkNumber)) + ".bkl";
}

ToothMove toothMove(double startPosition, double position, double offset) {
    ToothMove result;
    // Example with a wrap: start -2147483000 and offset 1000 give a target of -2147484000, which
    // is below the lowest counter, so 2^32 is added to give 2147483296. From position -2147483000
    // the raw difference 4294966296 is at least half the span, so the move becomes -1000.
    result.target = startPosition - offset;
    if (result.target < lowestCounter) result.target += counterSpan;
    // The counters wrap: the move is the shorter way from the position to the target, so that
    // it has the same direction whether or not the target lies beyond the wrap. On the rig the
    // gears turn the same way in counts, and the moved gear carries the other by that much.
    double move = result.target - position;
    if (move >= counterSpan / 2) move -= counterSpan;
    if (move < -counterSpan / 2) move += counterSpan;
    result.move = move;
    return result;
}

MoveEnd advanceAxisByIncrement(Tester& tester, std::string& axis, double incrementPercent) {
    auto& state = tester.state;
    if (controllerSilenced(state)) return MoveEnd::done;
    // The negated test also rejects NaN, which fails both comparisons.
    if (!(incrementPercent > 0 && incrementPercent <= 100))
        throw std::invalid_argument("A backlash move must lie above 0 and at most 100 % of a revolution, not " +
                                    shortestNumber(incrementPercent) + " %.");
    toUpperCase(axis);
    setDriveMode(tester, "off");
    setDriveMode(tester, axis);
    waitSeconds(tester.host, 1);
    // The jog speed is countsPerRevolution counts per second, so the run time in seconds equals
    // the fraction of a revolution. For example, 25 % runs 0.25 s plus the installation's
    // backlashDat2.
    const double runSeconds = incrementPercent / 100 + state.installation.backlashDat2;
    sendCommand(tester, "AC" + axis + "=" + shortestNumber(moveAcceleration));
    sendCommand(tester, "JG" + axis + "=" + shortestNumber(state.installation.countsPerRevolution));
    sendCommand(tester, "BG" + axis);
    float start = tester.host.timeOfDay();
    // The run is timed rather than positioned. Abort is checked every 0.05 s, and an abort stops
    // the axis through stopMovedAxis instead of the ST below.
    while (secondsSince(start, tester.host.timeOfDay()) <= runSeconds && !state.test.abortRequested)
        waitSeconds(tester.host, 0.05);
    if (state.test.abortRequested) {
        stopMovedAxis(tester, axis);
        return MoveEnd::aborted;
    }
    sendCommand(tester, "ST" + axis);
    // The jog runs at a revolution a second: stopped, it is at rest well within the settle time.
    if (waitMoveEnded(tester, axis, moveSettleSeconds) == MoveEnd::aborted) return MoveEnd::aborted;
    setDriveMode(tester, "off");
    setDriveMode(tester, "both");
    setDriveMode(tester, torqueHoldMode(axis));
    return MoveEnd::done;
}

MoveEnd moveToToothPosition(Tester& tester, std::string& axis, double startPosition, int toothIndex, int toothStep,
                            int teeth) {
    const auto& state = tester.state;
    if (controllerSilenced(state)) return MoveEnd::done;
    refuseToothMove(toothIndex, toothStep, teeth);
    toUpperCase(axis);
    const double cpr = state.installation.countsPerRevolution;
    const double countsPerTooth = std::floor(cpr / teeth);
    // Example: countsPerRevolution 4000 and 40 teeth give 100 counts a tooth. Tooth 3 with step 2
    // goes back 100 × 4 = 400 counts, so the PCI offset is 4400. The Ethernet offset is 4000 × (1
    // + 3/2) + 400 = 8400, because the division is integer.
    const double teethBack = countsPerTooth * (toothIndex + toothStep - 1);
    setDriveMode(tester, "off");
    setDriveMode(tester, axis);
    if (!state.installation.ethernetController) return pciToothMove(tester, axis, startPosition, cpr + teethBack);
    // The Ethernet link goes one revolution further back for every toothStep teeth passed.
    return ethernetToothMove(tester, axis, startPosition, cpr * (1 + toothIndex / toothStep) + teethBack);
}

}  // namespace gt
