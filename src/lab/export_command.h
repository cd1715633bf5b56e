#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "devices/data_file_writer.h"

namespace gt {

// gear-tester export TEST --csv FILE | --hdf5 FILE [--si] [--install-dir DIR]: a stored test
// (or M1, the test in the working files) exported without any window.
struct ExportOptions {
    std::string test;
    std::filesystem::path csv;
    std::filesystem::path hdf5;
    bool si = false;         // SI units whatever the installation uses
    std::string installDir;  // empty: the program's usual choice
    bool help = false;
    std::string error;  // what was wrong with the command line; empty when nothing
};

// True when the command line asks for an export (its first word is "export").
bool isExportCommand(int argc, char** argv);
ExportOptions parseExportCommand(int argc, char** argv);
std::string exportUsage();

// The installation's unit system: dflt-m5.inp's first line, "metric" or English.
bool installationIsMetric(const std::filesystem::path& installDir);

// Runs the export; what it did goes to `out`, what failed to `err`. Returns the exit status:
// 0 done, 1 the test or a file could not be read or written.
int runExport(const ExportOptions& options, const std::filesystem::path& installDir, DataFileWriter& writer,
              std::ostream& out, std::ostream& err);

}  // namespace gt
