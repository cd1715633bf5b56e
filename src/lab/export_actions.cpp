/*
 * Exports a stored test from the windows. exportTestToFolder asks for the output folder, reads the
 * test's files from their stem and converts them to the installation's units. It then writes CSV
 * itself or hands an HDF5 description to the device's data file writer. exportChosenTest first
 * lets the operator pick a saved test and finds its files.
 */
#include "lab/export_actions.h"

#include "core/errors.h"
#include "lab/stored_test.h"
#include "lab/test_export.h"
#include "ui/dialogs.h"
#include "ui/output_folder.h"

namespace gt {

void exportTestToFolder(Tester& tester, const std::string& name, const std::filesystem::path& stem, ExportFormat format,
                        const std::string& title) {
    int style = style::ok;
    const auto folder = outputFolder(tester);
    // When no folder is chosen, the export ends without a message.
    if (!folder) return;
    const bool hdf5 = format == ExportFormat::hdf5;
    const auto file = *folder / (name + (hdf5 ? ".h5" : ".csv"));
    try {
        auto test = readStoredTest(stem);
        const auto units = tester.state.defaults.metricUnits ? UnitSystem::metric : UnitSystem::inch;
        convertUnits(test, units);
        if (hdf5)
            tester.devices.dataFileWriter->write(file, hdf5Description(test, units));
        else
            writeCsvExport(test, file);
        showMessage(tester, name + " was exported to " + file.string() + ".", title, style);
    } catch (const std::exception& error) {
        showMessage(tester, name + " could not be exported: " + error.what(), "ERROR!", style);
    }
}

void exportChosenTest(Tester& tester, ExportFormat format) {
    std::string name;
    chooseSavedTest(tester, "", name);
    // A cancelled choice or an empty name does nothing.
    if (tester.state.dialog.answerCancel || name.empty()) return;
    int style = style::ok;
    try {
        const auto stem = findTestFiles(tester.state.installation.installDir, name);
        // The name was chosen, but no files for it were found under the installation.
        if (!stem) {
            showMessage(tester, name + " NOT FOUND", "ERROR!", style);
            return;
        }
        exportTestToFolder(tester, name, *stem, format, "Export");
    } catch (const FileReadError& error) {
        showMessage(tester, std::string("The list of archived tests could not be read (") + error.what() + ").",
                    "ERROR!", style);
    }
}

}  // namespace gt
