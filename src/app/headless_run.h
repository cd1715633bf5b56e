#pragma once

#include <filesystem>

#include "shell/program_options.h"

namespace gt {

// The whole program in virtual time, played by an operator script, or started only to render
// its main window into a picture (--screenshot). Returns the process's exit code.
int runHeadless(const ProgramOptions& options, const std::filesystem::path& installDir);

}  // namespace gt
