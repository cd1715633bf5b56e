#pragma once

#include <filesystem>

#include "core/main_timers.h"
#include "core/tester.h"
#include "core/windows.h"

namespace gt {

// The program as one piece: its windows, the shared state and the main window's timers, on a
// host and a set of devices chosen by the caller.
struct Program {
    Program(Host& host, Devices& devices, const std::filesystem::path& installDir);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Windows windows;
    Tester tester;
    MainTimers timers;

    // The main window's load: builds it and runs the start-up.
    void start();
    bool ended() const { return tester.state.programEnded; }
};

}  // namespace gt
