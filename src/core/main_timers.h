#pragma once

#include "core/host.h"

namespace gt {

// The main window's two timers. They exist as long as the program and are stopped until a test
// starts them; the start-up gives them their tick handlers.
struct MainTimers {
    explicit MainTimers(Host& host) : readTimer(host, {}, 5000), sealTorqueTimer(host, {}), watchdogTimer(host, {}) {}

    void stop() {
        readTimer.setEnabled(false);
        sealTorqueTimer.setEnabled(false);
    }

    Timer readTimer;        // Read_Timer: the reading cycle of a running test
    Timer sealTorqueTimer;  // sealtorque_timer: its interval is set when a test starts
    // The controller watchdog's heartbeat (watchdog.yes). stop() leaves it running: it follows
    // the test's phase itself, and disarms the watchdog after a safe stop too.
    Timer watchdogTimer;
};

}  // namespace gt
