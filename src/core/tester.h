#pragma once

#include <functional>
#include <string>

#include "core/host.h"
#include "core/main_timers.h"
#include "core/tester_state.h"
#include "core/windows.h"
#include "devices/devices.h"

namespace gt {

struct Tester;

// Operations of the live plot and of the backlash checks of a test. They lie above the test
// run (they draw into the main window's plot, and a pass ends an aborted test through
// abortTest), so the start-up hands them down; one not handed down is not called.
struct TestRunHooks {
    std::function<void(Tester&)> plotReading;
    std::function<void(Tester&)> clearPlot;
    std::function<void(Tester&, std::string& axis)> measureBacklashDuringTest;
    // The backlash schedule window of the test start; false when the operator cancelled it.
    std::function<bool(Tester&)> scheduleBacklashChecks;
    // The test's report, made as a test's files are archived where the installation asks for
    // it; answers why it could not be made, empty when it was.
    std::function<std::string(Tester&)> reportTest;
    // A test's files have just been archived: what shows the archive (the catalogue) reads it again.
    std::function<void(Tester&)> testArchived;
};

// The context every operation of the program takes: the shared state, time and events, the
// machine's devices, the loaded windows and the main window's timers.
struct Tester {
    TesterState state;
    Host& host;
    Devices& devices;
    Windows& windows;
    MainTimers timers{host};  // the main window's Read_Timer and sealtorque_timer
    TestRunHooks testRunHooks;
    // Where every layer reports what the test's event log keeps (core/event_report.h); the
    // start-up points it at the log, which lies above most of those who report.
    std::function<void(Tester&, const std::string& kind, const std::string& text)> eventHook;
};

}  // namespace gt
