#pragma once

#include "core/host.h"
#include "core/tester_state.h"
#include "core/windows.h"
#include "devices/devices.h"

namespace gt {

struct MainTimers;

// The context every operation of the program takes: the shared state, time and events, the
// machine's devices and the loaded windows.
struct Tester {
    TesterState state;
    Host& host;
    Devices& devices;
    Windows& windows;
    MainTimers* timers = nullptr;  // the main window's timers, once the program has made them
};

}  // namespace gt
