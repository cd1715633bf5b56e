#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace gt {

// The history lists behind the set-up and backlash windows' combo boxes: one entry per line,
// in the order of first use, left and right gear sharing one list. Entries are added by
// addToHistoryList.
namespace historyList {
inline constexpr const char* oper = "oper.inp";
inline constexpr const char* nt = "nt.inp";
inline constexpr const char* dp = "dp.inp";  // always Dp in 1/in, whatever the display units
inline constexpr const char* pa = "pa.inp";
inline constexpr const char* mat = "mat.inp";
inline constexpr const char* ocd = "ocd.inp";
inline constexpr const char* lgs = "lgs.inp";
inline constexpr const char* tor = "tor.inp";  // always in-lb
inline constexpr const char* tdh = "tdh.inp";
inline constexpr const char* tdmc = "tdmc.inp";
}  // namespace historyList

// Every entry of a history list, whole lines as they stand; none when the file is missing.
std::vector<std::string> readHistoryList(const std::filesystem::path& path);

// Appends `entry` to a history list file unless a line already equals it, ignoring case.
void addToHistoryList(const std::filesystem::path& path, const std::string& entry);

}  // namespace gt
