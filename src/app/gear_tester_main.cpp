/*
 * Entry point that chooses the run from the command line. The export subcommand runs without a
 * window or a device. Otherwise, once the options parse and the installation folder is prepared,
 * the program itself runs headless or windowed. Exit code 2 marks bad arguments and 1 an unusable
 * installation folder.
 */
#include <iostream>

#include "app/headless_run.h"
#include "app/windowed_run.h"
#include "hdf5/hdf5_data_file_writer.h"
#include "lab/export_command.h"
#include "shell/install_dir.h"
#include "shell/program_options.h"

namespace {

// gear-tester export ...: no window, no device; the files are read and the export written.
int runExportCommand(int argc, char** argv) {
    const auto options = gt::parseExportCommand(argc, argv);
    // Help is checked before the error here, so `export --help` prints the usage even when other
    // arguments are wrong.
    if (options.help) {
        std::cout << gt::exportUsage();
        return 0;
    }
    if (!options.error.empty()) {
        std::cerr << "gear-tester export: " << options.error << "\n" << gt::exportUsage();
        return 2;
    }
    const auto installDir = gt::prepareInstallDir(options.installDir);
    if (!installDir.error.empty()) {
        std::cerr << "gear-tester: " << installDir.error << "\n";
        return 1;
    }
    gt::Hdf5DataFileWriter writer;
    return gt::runExport(options, installDir.path, writer, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    if (gt::isExportCommand(argc, argv)) return runExportCommand(argc, argv);
    auto options = gt::parseProgramOptions(argc, argv);
    // Unlike the export command, a parse error wins over --help here.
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
    // A screenshot request runs headless even without --headless, because the picture is taken by
    // a script step.
    if (options.headless || !options.screenshot.empty()) return gt::runHeadless(options, installDir.path);
    return gt::runWindowed(argc, argv, options, installDir.path);
}
