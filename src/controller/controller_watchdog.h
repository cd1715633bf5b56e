#pragma once

#include <array>
#include <string_view>

#include "core/tester.h"

namespace gt {

// The controller-side watchdog (watchdog.yes, Ethernet controller only). If the program dies
// while the machine may move, the controller itself stops both axes and switches the motors off:
// a small program downloaded at start-up watches the heartbeat variable HB, which the program
// sets to the controller's clock every second while armed, and the lost link (#LINKLOST).
// Armed (WA=1) while the test's phase lets the machine move, disarmed (WA=0) otherwise and at
// Exit. See docs/watchdog.md.

// The downloaded program, one line a command, between "DL" and the terminator "\".
extern const std::array<std::string_view, 31> watchdogProgram;

constexpr int watchdogTickMs = 250;     // how often the phase is looked at
constexpr double heartbeatSeconds = 1;  // how often HB is written while armed; the program allows 2 s

// At start-up, on an Ethernet controller that answered, with watchdog.yes: downloads the
// program, starts it disarmed and starts the heartbeat timer. A download that fails is reported
// once and leaves the watchdog off; the marker without ethernet.yes is reported and ignored.
void loadControllerWatchdog(Tester& tester);

// One tick of the heartbeat timer: arms when the machine may move, writes the heartbeat every
// second while it may, disarms when it no longer may. A failing arm or heartbeat raises
// ControllerError like any other controller command of a running test (a safe stop follows).
void tendControllerWatchdog(Tester& tester);

// Before a device call that blocks the program for `seconds` without events (an acquisition
// reads for 3.2 s), while armed: the heartbeat is moved that far ahead (HB=TIME+ms), so the
// 2 s count from the call's expected end. Raises ControllerError as a heartbeat does.
void holdControllerWatchdog(Tester& tester, double seconds);

// Exit: the heartbeat stops and the watchdog is told to stand down. A failure is reported; Exit
// goes on.
void disarmControllerWatchdogAtExit(Tester& tester);

}  // namespace gt
