#pragma once

#include <filesystem>
#include <string>

namespace gt {

// One test's line in the heading of a saved graph's printout: its name as the graph shows it and
// its set-up as the .stp beside its run file holds it, in the files' units ("T42 (blue): torque
// 100 in-lb, speed 1000 RPM, steel / bronze, 32 / 32 teeth, 1000 h, operator smith"). Entries the
// set-up leaves empty are left out; without a readable .stp the line says so.
std::string setupHeadingLine(const std::string& shownName, const std::filesystem::path& runFile);

}  // namespace gt
