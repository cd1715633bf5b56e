#include <iostream>

#include "app/headless_run.h"
#include "app/windowed_run.h"
#include "shell/install_dir.h"
#include "shell/program_options.h"

int main(int argc, char** argv) {
    auto options = gt::parseProgramOptions(argc, argv);
    if (!options.error.empty()) {
        std::cerr << "gear-tester: " << options.error << "\n"
                  << "usage: gear-tester [--install-dir DIR] [--rig sim|hardware] [--speed F]\n"
                  << "       gear-tester --headless --script FILE [--start 2026-01-05T08:00]\n"
                  << "       gear-tester --screenshot FILE\n";
        return 2;
    }
    // A folder the program cannot write stops it here, before anything is opened.
    auto installDir = gt::prepareInstallDir(options.installDir);
    if (!installDir.error.empty()) {
        std::cerr << "gear-tester: " << installDir.error << "\n";
        return 1;
    }
    if (options.headless || !options.screenshot.empty()) return gt::runHeadless(options, installDir.path);
    return gt::runWindowed(argc, argv, options, installDir.path);
}
