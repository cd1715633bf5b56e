#pragma once

#include "core/host.h"
#include "core/main_timers.h"
#include "core/tester_state.h"
#include "core/windows.h"
#include "devices/devices.h"

namespace gt {

// The context every operation of the program takes: the shared state, time and events, the
// machine's devices, the loaded windows and the main window's timers.
struct Tester {
    TesterState state;
    Host& host;
    Devices& devices;
    Windows& windows;
    MainTimers timers{host};  // the main window's Read_Timer and sealtorque_timer
};

}  // namespace gt
