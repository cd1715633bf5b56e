#pragma once

#include <filesystem>

#include "shell/program_options.h"

namespace gt {

// The program in its windows on the wall clock, for the operator. Returns the exit code.
int runWindowed(int argc, char** argv, const ProgramOptions& options, const std::filesystem::path& installDir);

}  // namespace gt
