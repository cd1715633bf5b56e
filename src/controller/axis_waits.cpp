/*
 * Waits for controller axes to stop by polling status or velocity commands through pollUntil.
 * pollUntil re-asks at a fixed pause until a condition holds or a time bound passes. The waits
 * differ in the command sent and in which reply field they parse. reportAxesStillMoving words the
 * operator message for a wait that ran out.
 */
#include "controller/axis_waits.h"

#include <functional>

#include "controller/controller_channel.h"
#include "core/errors.h"
#include "core/waits.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

constexpr double inMotionBit = 128;

// The Ethernet reply is copied into controllerReplyBuffer, so both links leave the answer in the
// same field for the caller to parse.
void askStatus(Tester& tester, const std::string& command) {
    auto& link = tester.state.controller;
    if (tester.state.installation.ethernetController)
        link.controllerReplyBuffer = ethernetReply(tester, command);
    else
        tester.devices.controllerLibrary->command(link.controllerHandle, command, link.controllerReplyBuffer,
                                                  replyCapacity);
}

// Asks `done` until it holds (true) or `limitSeconds` have passed (false), pausing between two
// asks: a controller asked without pause is flooded with commands and the window freezes, while
// a stopping axis is seen soon enough at this rate.
bool pollUntil(Tester& tester, double limitSeconds, const std::function<bool()>& done) {
    float start = tester.host.timeOfDay();
    for (;;) {
        // The condition is asked before the clock is checked, so even a zero limit asks once, and
        // a condition already true returns with no pause.
        if (done()) return true;
        if (secondsSince(start, tester.host.timeOfDay()) > limitSeconds) return false;
        waitSeconds(tester.host, stopPollSeconds);
    }
}

std::string axesText(const std::string& axes) {
    return axes.size() == 1 ? "The " + axes + " axis was" : "The X and Y axes were";
}

}  // namespace

bool waitAxisStopped(Tester& tester, std::string& axis) {
    if (controllerSilenced(tester.state)) return true;
    // The caller's axis string is upper-cased in place, which is why it is taken by non-const
    // reference.
    toUpperCase(axis);
    const std::string command = "TS" + axis;
    return pollUntil(tester, stopWaitSeconds, [&] {
        askStatus(tester, command);
        return replyNumber(tester.state.controller.controllerReplyBuffer.substr(0, 3), command) < inMotionBit;
    });
}

bool waitAxisAtRest(Tester& tester, const std::string& axis) {
    const std::string command = "TV" + axis;
    return pollUntil(tester, stopWaitSeconds, [&] {
        ethernetCommand(tester, command);
        return replyNumber(tester.state.controller.controllerReply, command) == 0;
    });
}

void reportAxesStillMoving(Tester& tester, const std::string& axes) {
    int style = style::ok;
    // With stopWaitSeconds 30 and axes "XY", the text begins "The X and Y axes were still moving
    // 30 s after the stop command" and says their motors have been switched off.
    showMessage(tester,
                axesText(axes) + " still moving " + std::to_string(static_cast<int>(stopWaitSeconds)) +
                    " s after the stop command.  " + (axes.size() == 1 ? "Its motor has" : "Their motors have") +
                    " been switched off all the same.\rCheck the machine before the next run.",
                "Axis still moving", style);
}

bool waitMoveStopped(Tester& tester, const std::string& axis, double limitSeconds) {
    const std::string command = "TS" + axis;
    return pollUntil(tester, limitSeconds, [&] {
        tester.host.processEvents();
        return askNumber(tester, command) < inMotionBit;
    });
}

}  // namespace gt
