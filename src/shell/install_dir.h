#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/install_path.h"

namespace gt {

// The folder the installation lives in, ready for use, or why it cannot be used.
struct InstallDirChoice {
    std::filesystem::path path;
    std::string error;  // empty when the folder exists and can be written
};

// The installation folder: `fromOption` (--install-dir) when given, else the environment's
// GEAR_TESTER_DIR, else gear_tester in the user's home folder. The folder is created when
// missing and tried with a small file, so that a folder the program cannot write stops it before
// anything is opened or any motor could move, rather than at the first calibration it saves.
InstallDirChoice prepareInstallDir(const std::string& fromOption);

}  // namespace gt
