#pragma once

#include <filesystem>

#include "core/tester.h"
#include "core/windows.h"

namespace gt {

// The program as one piece: its windows and the shared state, on a
// host and a set of devices chosen by the caller.
struct Program {
    Program(Host& host, Devices& devices, const std::filesystem::path& installDir);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Windows windows;
    Tester tester;

    // The main window's load: builds it and runs the start-up.
    void start();
    bool ended() const { return tester.state.programEnded; }
};

}  // namespace gt
