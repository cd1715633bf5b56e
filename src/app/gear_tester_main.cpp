#include <iostream>

#include "app/headless_run.h"
#include "app/windowed_run.h"
#include "shell/install_dir.h"
#include "shell/program_options.h"

int main(int argc, char** argv) {
    auto options = gt::parseProgramOptions(argc, argv);
    if (!options.error.empty()) {
        std::cerr << "gear-tester: " << options.error << "\n"
                  << "Try 'gear-tester --help' for the options.\n";
        return 2;
    }
    if (options.help) {
        std::cout << gt::programUsage();
        return 0;
    }
    if (options.version) {
        std::cout << gt::programVersion() << "\n";
        return 0;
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
