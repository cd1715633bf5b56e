#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/tester.h"

namespace gt {

// The bytes the test as set up will write: its records in m1.ful, m1.run and m1.one, the sound
// spectra of m1.sd, and the transmission-error and backlash files of its backlash passes.
std::uintmax_t estimatedTestBytes(const TesterState& state);

// The bytes free for the program in a folder; none when it cannot be told.
using FreeSpaceReader = std::function<std::optional<std::uintmax_t>(const std::filesystem::path& folder)>;
std::optional<std::uintmax_t> freeSpaceOf(const std::filesystem::path& folder);

// At Start, with disk_budget.yes: the installation folder and `networkStore` (the folder the
// test's files are copied to, when one is named and can be read) must hold the test. Below twice its need the operator
// is warned and may go on; below the need the start is refused unless the operator insists. True to go on.
bool acceptDiskBudget(Tester& tester, const std::optional<std::filesystem::path>& networkStore,
                      const FreeSpaceReader& freeSpace = freeSpaceOf);

// "512 KB", "3.4 MB", "1.2 GB".
std::string byteCountText(std::uintmax_t bytes);

}  // namespace gt
