#pragma once

#include <filesystem>
#include <string_view>

#include "core/tester_state.h"

namespace gt {

// A file of the installation: every name the program uses without a folder lives in installDir.
// The program never changes its process's current folder, so every file goes through here.
inline std::filesystem::path installPath(const TesterState& state, std::string_view name) {
    return std::filesystem::path(state.installation.installDir) / name;
}

}  // namespace gt
