#include "controller/motion_commands.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "controller/axis_waits.h"
#include "controller/controller_channel.h"
#include "controller/drive_modes.h"
#include "core/errors.h"
#include "core/format_mask.h"
#include "core/numeric_text.h"
#include "core/waits.h"

namespace gt {

namespace {

// An axis that is still moving after `limitSeconds` has both motors stopped and switched off and
// raises ControllerError, so that the operation that moved it goes no further.
void waitMoveFinished(Tester& tester, const std::string& axis, double limitSeconds) {
    bool finished = false;
    try {
        finished = waitMoveStopped(tester, axis, limitSeconds);
    } catch (const ControllerError& error) {
        // An axis whose status cannot be read may still be moving.
        if (error.failure == ControllerError::Failure::answer) setDriveMode(tester, "off");
        throw;
    }
    if (finished) return;
    setDriveMode(tester, "off");
    throw ControllerError(ControllerError::Failure::answer, "Axis still moving",
                          "The " + axis + " axis was still moving after " +
                              std::to_string(static_cast<int>(limitSeconds)) +
                              " s: both motors have been stopped and switched off.");
}

}  // namespace

void setJogSpeed(Tester& tester, std::string& axis, std::string& speed) {
    if (controllerSilenced(tester.state)) return;
    toUpperCase(axis);
    const double rpm = numericValue(speed);
    speed = formatNumber(rpm * tester.state.installation.countsPerRevolution / 60 + 0.5, "#######");
    sendCommand(tester, "AC" + axis + "=25000");
    sendCommand(tester, "DC" + axis + "=25000");
    // The mask writes a speed that rounds to zero as nothing; the controller refuses an empty
    // assignment, so the jog command carries the zero.
    sendCommand(tester, "JG" + axis + "=" + (speed.empty() ? std::string("0") : speed));
}

void beginMotion(Tester& tester, std::string& axis) {
    if (controllerSilenced(tester.state)) return;
    toUpperCase(axis);
    sendCommand(tester, "BG" + axis);
}

void stopAxis(Tester& tester, std::string& axis) {
    if (controllerSilenced(tester.state)) return;
    toUpperCase(axis);
    tester.state.dialog.dialogDone = false;
    sendCommand(tester, "ST" + axis);
    bool stopped = false;
    try {
        stopped = waitAxisStopped(tester, axis);
    } catch (const ControllerError& error) {
        // A status that cannot be read leaves the motor to be switched off all the same.
        if (error.failure == ControllerError::Failure::answer) sendCommand(tester, "MO" + axis);
        throw;
    }
    sendCommand(tester, "MO" + axis);
    if (!stopped) reportAxesStillMoving(tester, axis);
}

void setTorqueOffset(Tester& tester, std::string& axis, std::string& volts) {
    if (controllerSilenced(tester.state)) return;
    toUpperCase(axis);
    // The amplifiers take ±10 V: a larger or undefined number comes from a broken calibration
    // and must never reach the machine.
    const double value = numericValue(volts);
    if (!isNumberText(volts) || !std::isfinite(value) || std::fabs(value) > offsetVoltsLimit)
        throw ControllerError(ControllerError::Failure::answer, "Torque offset out of range",
                              "The torque offset of the " + axis + " axis would be " + volts +
                                  " V, outside the amplifiers' range of -10 to 10 V: check the torque calibration.");
    if (!tester.state.installation.ethernetController) volts = pciOffsetText(numericValue(volts));
    sendCommand(tester, "OF" + axis + "=" + volts);
}

double rotateBackLimitSeconds(const TesterState& state) {
    return 60.0 + 3.0 * std::fabs(state.installation.countsPerRevolution) / 500.0;
}

void rotateBackAndPreset(Tester& tester, std::string& axis) {
    if (controllerSilenced(tester.state)) return;
    toUpperCase(axis);
    const std::string oneRevolution = shortestNumber(tester.state.installation.countsPerRevolution);
    sendCommand(tester, "JG" + axis + "=500");
    if (tester.state.installation.ethernetController) {
        sendCommand(tester, "HV" + axis + "=500");
        sendCommand(tester, "FI" + axis);
    }
    sendCommand(tester, "IP" + axis + "=-" + oneRevolution);
    waitSeconds(tester.host, 0.5);
    waitMoveFinished(tester, axis, rotateBackLimitSeconds(tester.state));
    sendCommand(tester, "DPX=-2147483648;");
    sendCommand(tester, "DPY=-2147483648;");
}

void zeroPositions(Tester& tester) {
    // Only the Ethernet link has an addressed communication object; on the PCI link, and when
    // the link was never opened, the counters keep their preset and the moves that follow
    // work from it.
    const auto& options = tester.state.installation;
    if (!options.ethernetController || controllerSilenced(tester.state)) return;
    ethernetCommand(tester, "DPX=0;");
    ethernetCommand(tester, "DPY=0;");
}

}  // namespace gt
