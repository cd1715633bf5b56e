#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gt::fuzz {

// A file `name` in this fuzzing process's own folder, holding `bytes`: for the parsers that
// read files. The folder goes when the process ends normally.
std::filesystem::path scratchFile(std::string_view bytes, const std::string& name = "input");

}  // namespace gt::fuzz
