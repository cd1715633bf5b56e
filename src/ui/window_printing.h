#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/tester.h"

namespace gt {

// Where a print goes: the system's default printer, or, when it has none or the installation
// says it has no printer (printer.no), a PDF file in the output folder.
struct PrintDestination {
    std::string device;  // for the printing calls: both empty for the default printer
    std::string port;    // the PDF file's path when printing to one
    bool toFile = false;
};

// True when the installation keeps its print offers: printer.no is absent.
bool printOffered(Tester& tester);

// Chooses where a print of `what` (a window's name) goes; none when the PDF's folder cannot be
// made (the operator has been told).
std::optional<PrintDestination> choosePrintDestination(Tester& tester, const std::string& what);

// After a print to a file: tells the operator where it is.
void tellWherePrinted(Tester& tester, const PrintDestination& destination);

// Prints a program window as shown (or one control of it), on one page, and reports a failure.
void printWindow(Tester& tester, const std::string& window, const std::string& control = {});
// Prints a band of a program window (twips from the top of its inside, its full width) under the
// heading's lines, on one page, and reports a failure.
void printWindowBand(Tester& tester, const std::string& window, int top, int height,
                     const std::vector<std::string>& heading);

// The print offer of a program window (a click on its background): unless printer.no,
// "Print this form?" (HARDCOPY, Yes/No, No preselected); Yes prints it.
void offerWindowPrint(Tester& tester, const std::string& window);

}  // namespace gt
