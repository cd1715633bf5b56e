/*
 * Decides where a window print goes and runs it. It uses the default printer when printing is
 * offered and one exists, else a numbered PDF in the output folder. printTo ties
 * choosePrintDestination, the window-output device's print call and the operator messages
 * together. printWindow and printWindowBand differ only in the device call they hand it.
 */
#include "ui/window_printing.h"

#include "core/install_path.h"
#include "core/text_file.h"
#include "ui/dialogs.h"
#include "ui/output_folder.h"

namespace gt {

// Printing is offered unless printer.no exists in the installation folder.
bool printOffered(Tester& tester) { return !fileExists(installPath(tester.state, "printer.no")); }

std::optional<PrintDestination> choosePrintDestination(Tester& tester, const std::string& what) {
    // An empty destination, with device and port blank, means the system's default printer.
    if (printOffered(tester) && !tester.devices.windowOutput->defaultPrinter().empty()) return PrintDestination{};
    const auto folder = outputFolder(tester);
    // When the folder cannot be made, outputFolder has already told the operator and nothing is
    // printed.
    if (!folder) return std::nullopt;
    // A printout is never written over an earlier one.
    std::filesystem::path file;
    // The empty file makes the first pass run. Numbers climb until a name is free: with
    // "graph-1.pdf" and "graph-2.pdf" present, the print becomes "graph-3.pdf".
    for (int n = 1; file.empty() || std::filesystem::exists(file); ++n)
        file = *folder / (what + "-" + std::to_string(n) + ".pdf");
    return PrintDestination{{}, file.string(), true};
}

void tellWherePrinted(Tester& tester, const PrintDestination& destination) {
    // Prints to a printer need no notice.
    if (!destination.toFile) return;
    int style = style::ok;
    showMessage(tester, "There is no printer here: the printout is the file " + destination.port + ".", "NOTICE",
                style);
}

namespace {

// Prints through `print` (given the destination's device and port) and reports a failure.
template <typename Print>
void printTo(Tester& tester, const std::string& window, Print print) {
    const auto destination = choosePrintDestination(tester, window);
    if (!destination) return;
    // The print call returns an empty text on success, else the failure's description.
    const std::string failure = print(destination->device, destination->port);
    if (!failure.empty()) {
        int style = style::ok;
        showMessage(tester, "The window could not be printed: " + failure + ".", "ERROR!", style);
        return;
    }
    tellWherePrinted(tester, *destination);
}

}  // namespace

void printWindow(Tester& tester, const std::string& window, const std::string& control) {
    printTo(tester, window, [&](const std::string& device, const std::string& port) {
        return tester.devices.windowOutput->printWindow(window, control, device, port);
    });
}

void printWindowBand(Tester& tester, const std::string& window, int top, int height,
                     const std::vector<std::string>& heading) {
    printTo(tester, window, [&](const std::string& device, const std::string& port) {
        return tester.devices.windowOutput->printWindowBand(window, top, height, heading, device, port);
    });
}

void offerWindowPrint(Tester& tester, const std::string& window) {
    if (!printOffered(tester)) return;
    // style goes in as the buttons to show and comes back holding the answer.
    int style = style::yesNoDefaultNo;
    showMessage(tester, "Print this form?", "HARDCOPY", style);
    if (style == answer::yes) printWindow(tester, window);
}

}  // namespace gt
