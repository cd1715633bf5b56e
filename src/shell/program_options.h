#pragma once

#include <optional>
#include <string>

namespace gt {

// What the command line asks of gear-tester.
struct ProgramOptions {
    std::string installDir;   // --install-dir; empty: GEAR_TESTER_DIR, else ~/gear_tester
    std::string rig = "sim";  // --rig sim|hardware
    bool headless = false;    // --headless: virtual time, no window on screen
    std::string script;       // --script FILE: operator script to run
    std::string screenshot;   // --screenshot FILE: picture of the main window
    // --speed F: program time runs F times as fast as the wall clock. Without it a window runs
    // in real time and a headless run as fast as it can.
    std::optional<double> speed;
    std::optional<double> startSerial;  // --start 2026-01-05T08:00: virtual time starts there
    // --controller HOST:PORT: with --rig sim and ethernet.yes, the Ethernet controller is the one
    // served there (gear-rig-sim) instead of the simulated rig's; the other devices stay simulated.
    std::string controllerAddress;
    bool help = false;                  // --help: the usage, and nothing else is done
    bool version = false;               // --version: the program's version, and nothing else is done
    std::string error;                  // what was wrong with the command line; empty when nothing
};

// Reads the command line. Options take their value as the next argument or after "=", as in
// "--rig=hardware". The first thing that cannot be understood stops the reading and is described
// in `error`.
// --help or --version ends the reading: what follows them is not looked at.
ProgramOptions parseProgramOptions(int argc, char** argv);

// What --help prints: every option with a line on what it does.
std::string programUsage();
// What --version prints: "gear-tester 1.0.0".
std::string programVersion();

}  // namespace gt
