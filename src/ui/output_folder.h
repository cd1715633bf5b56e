#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/tester.h"

namespace gt {

// The folder that pictures and the printouts made without a printer go to: the folder named
// by the first item of pictures.inp in installDir (relative names under installDir), else
// installDir/pictures. Made when missing; when it cannot be, the operator is told why and
// there is none.
std::optional<std::filesystem::path> outputFolder(Tester& tester);

}  // namespace gt
