#include "calibration/print_offer.h"

#include "core/install_path.h"
#include "core/text_file.h"
#include "ui/dialogs.h"

namespace gt {

void offerToPrintWindow(Tester& tester, Form& window) {
    if (fileExists(installPath(tester.state, "printer.no"))) return;
    int style = style::yesNoDefaultNo;
    showMessage(tester, "Print this form?", "HARDCOPY", style);
    if (style != answer::yes) return;
    // Unfinished: printing of the calibration window (torq_cal, seal_cal) as it shows, through the
    // window printing of the Qt side; until it is wired the operator is told.
    int notice = style::ok;
    showMessage(tester, "Printing " + window.caption + " is not available yet in this version of the program.",
                "NOTICE", notice);
}

}  // namespace gt
