#include "controller/axis_waits.h"

#include "controller/controller_channel.h"
#include "controller/drive_modes.h"
#include "core/errors.h"
#include "core/waits.h"

namespace gt {

namespace {

constexpr float stopWaitSeconds = 30.0f;
constexpr double inMotionBit = 128;

void askStatus(Tester& tester, const std::string& command) {
    auto& link = tester.state.controller;
    if (tester.state.installation.ethernetController)
        link.controllerReplyBuffer = tester.devices.controllerConnection->command(command, "\r", ":", true);
    else
        tester.devices.controllerLibrary->command(link.controllerHandle, command, link.controllerReplyBuffer,
                                                  replyCapacity);
}

}  // namespace

void waitAxisStopped(Tester& tester, std::string& axis) {
    if (controllerSilenced(tester.state)) return;
    toUpperCase(axis);
    float start = tester.host.timeOfDay();
    for (;;) {
        askStatus(tester, "TS" + axis);
        const double status = replyNumber(tester.state.controller.controllerReplyBuffer.substr(0, 3));
        const float elapsed = secondsSince(start, tester.host.timeOfDay());
        if (status < inMotionBit || elapsed > stopWaitSeconds) return;
    }
}

void waitAxisAtRest(Tester& tester, const std::string& axis) {
    float start = tester.host.timeOfDay();
    for (;;) {
        ethernetCommand(tester, "TV" + axis);
        if (replyNumber(tester.state.controller.controllerReply) == 0) return;
        if (secondsSince(start, tester.host.timeOfDay()) > stopWaitSeconds) return;
    }
}

void waitMoveFinished(Tester& tester, const std::string& axis, double limitSeconds) {
    float start = tester.host.timeOfDay();
    for (;;) {
        tester.host.processEvents();
        sendCommand(tester, "TS" + axis);
        if (replyNumber(tester.state.controller.controllerReply) < inMotionBit) return;
        if (secondsSince(start, tester.host.timeOfDay()) > limitSeconds) break;
    }
    setDriveMode(tester, "off");
    throw ControllerError("The " + axis + " axis was still moving after " + std::to_string(static_cast<int>(limitSeconds)) +
                          " s: both motors have been stopped and switched off.");
}

}  // namespace gt
