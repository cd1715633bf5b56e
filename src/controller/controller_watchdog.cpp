#include "controller/controller_watchdog.h"

#include <cmath>
#include <string>

#include "controller/controller_channel.h"
#include "core/errors.h"
#include "ui/dialogs.h"

namespace gt {

// Thread 0 looks every 50 ms; once armed, a heartbeat older than 2000 samples (2 s) stops the
// axes at the watchdog's own deceleration, waits until neither is in motion (1.5 s at most) and
// only then switches the motors off, then disarms: motors switched off in the middle of the
// test's gentle deceleration would let the spindles coast for seconds. A lost link does the same
// at once in thread 3. The stop disarms, so the program's next arm starts afresh; the next
// drive mode sets the test's own deceleration again.
const std::array<std::string_view, 31> watchdogProgram{
    "#WDOG",
    "WT 50",
    "JP #WDOG,WA=0",
    "JP #WDOG,TIME-HB<2000",
    "DC 200000,200000",
    "ST",
    "T0=TIME",
    "#WSTOP",
    "WT 10",
    "JP #WOFF,TIME-T0>1500",
    "JP #WSTOP,_TSX>=128",
    "JP #WSTOP,_TSY>=128",
    "#WOFF",
    "MO",
    "WA=0",
    "JP #WDOG",
    "#LINKLOST",
    "JP #QUIET,WA=0",
    "DC 200000,200000",
    "ST",
    "T3=TIME",
    "#LSTOP",
    "WT 10",
    "JP #LOFF,TIME-T3>1500",
    "JP #LSTOP,_TSX>=128",
    "JP #LSTOP,_TSY>=128",
    "#LOFF",
    "MO",
    "WA=0",
    "#QUIET",
    "EN",
};

namespace {

void warn(Tester& tester, const std::string& text) {
    int style = style::ok;
    showMessage(tester, text, "WARNING!", style);
}

// The watchdog's commands leave `controllerReply` alone: a tick may come while another
// operation waits between its command and the reading of its reply.
std::string tell(Tester& tester, const std::string& command) { return ethernetReply(tester, command); }

void downloadWatchdog(Tester& tester) {
    // Threads still running from an earlier run of the program go before their program is replaced.
    tell(tester, "HX");
    tell(tester, "DL");
    for (std::string_view line : watchdogProgram) tell(tester, std::string(line));
    tell(tester, "\\");
    tell(tester, "HB=TIME;WA=0");
    tell(tester, "XQ #WDOG,0");
}

double secondsSinceBeat(Tester& tester) {
    return (tester.host.now() - tester.state.controller.watchdogBeatTime) * 86400.0;
}

std::string beat(Tester& tester, const std::string& command) {
    std::string reply = tell(tester, command);
    tester.state.controller.watchdogBeatTime = tester.host.now();
    return reply;
}

}  // namespace

void loadControllerWatchdog(Tester& tester) {
    auto& state = tester.state;
    if (!state.installation.controllerWatchdog) return;
    if (!state.installation.ethernetController) {
        state.installation.controllerWatchdog = false;
        warn(tester,
             "The installation file watchdog.yes needs the Ethernet controller (ethernet.yes).  The controller "
             "watchdog is off.");
        return;
    }
    if (controllerSilenced(state) || controllerNeverAnswered(state)) return;
    try {
        downloadWatchdog(tester);
    } catch (const ControllerError& error) {
        warn(tester, std::string("The controller watchdog could not be downloaded: ") + error.what() +
                         "\rTests run without it: if the program stops, the motors stay as they are.");
        return;
    }
    state.controller.watchdogLoaded = true;
    auto& timer = tester.timers.watchdogTimer;
    timer.setOnTick([&tester] { tendControllerWatchdog(tester); });
    timer.setInterval(watchdogTickMs);
    timer.setEnabled(true);
}

void tendControllerWatchdog(Tester& tester) {
    auto& link = tester.state.controller;
    if (!link.watchdogLoaded) return;
    if (!machineMayMove(tester.state.test.phase)) {
        if (!link.watchdogArmed) return;
        // Not tried again: a link that fails here has run the controller's own lost-link stop.
        link.watchdogArmed = false;
        tell(tester, "WA=0");
        return;
    }
    if (!link.watchdogArmed) {
        beat(tester, "HB=TIME;WA=1");
        link.watchdogArmed = true;
        return;
    }
    // Half a tick of tolerance keeps the beats a second apart, not a tick late by rounding.
    if (secondsSinceBeat(tester) < heartbeatSeconds - watchdogTickMs / 2000.0) return;
    // The answer says whether the watchdog is still armed: a link lost and made again between two
    // beats has had the controller stop the machine, and the test must not go on as if it ran.
    if (replyNumber(beat(tester, "HB=TIME;MG WA"), "MG WA") == 0) {
        link.watchdogArmed = false;
        throw ControllerError(ControllerError::Failure::link, "Controller watchdog",
                              "The controller's watchdog stopped both axes and switched the motors off: the link "
                              "to it was lost, or the program's heartbeat was more than 2 s late.");
    }
}

void holdControllerWatchdog(Tester& tester, double seconds) {
    if (!tester.state.controller.watchdogArmed) return;
    beat(tester, "HB=TIME+" + std::to_string(std::lround(seconds * 1000)));
}

void disarmControllerWatchdogAtExit(Tester& tester) {
    auto& link = tester.state.controller;
    if (!link.watchdogLoaded) return;
    tester.timers.watchdogTimer.setEnabled(false);
    link.watchdogLoaded = false;
    link.watchdogArmed = false;
    try {
        tell(tester, "WA=0");
    } catch (const ControllerError& error) {
        warn(tester,
             std::string("The controller watchdog could not be disarmed: ") + error.what() +
                 "\rIf it was armed, the controller stops the axes and switches the motors off by itself once the "
                 "heartbeat is 2 s old.");
    }
}

}  // namespace gt
