#pragma once

#include <filesystem>
#include <string>

#include "core/tester.h"

namespace gt {

// Exports of a stored test as the operator asks for them in the windows: to the output folder
// (ui/output_folder) as <name>.csv or <name>.h5, in the installation's units, with a message
// saying where the file went or why it could not be written.
enum class ExportFormat { csv, hdf5 };

void exportTestToFolder(Tester& tester, const std::string& name, const std::filesystem::path& stem, ExportFormat format,
                        const std::string& title);

// Saved Graphs > Export: the test is chosen as the saved graphs choose theirs (M1: the working
// test), and looked for where the saved graphs look.
void exportChosenTest(Tester& tester, ExportFormat format);

}  // namespace gt
