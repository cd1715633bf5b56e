/*
 * Runs the reset of the center-distance zero. The zero is set to 0 while the window runs, so the
 * window and the later reading give absolute positions. On cancel or a missing position the old
 * zero is put back. Otherwise the absolute position becomes the new zero and is saved with the
 * rest of the calibration, and a message tells the operator how it ended.
 */
#include "calibration/center_distance_zero.h"

#include <string>

#include "calibration/calibration_file.h"
#include "core/errors.h"
#include "instruments/center_distance.h"
#include "instruments/center_distance_window.h"
#include "ui/dialogs.h"
#include "ui/main_window_state.h"

namespace gt {

namespace {

void tell(Tester& tester, const std::string& text, const std::string& title) {
    int style = style::ok;
    showMessage(tester, text, title, style);
}

// The position the zero is taken from: absolute, since the zero is 0 while the scale is zeroed.
double absolutePosition(Tester& tester) {
    // Without hardware there is no encoder to read, so the position counts as absent and the old
    // zero is restored.
    if (tester.state.installation.noHardwareMode) return noPosition;
    double position = noPosition;
    readCenterDistance(tester, position);
    return position;
}

}  // namespace

void resetZeroCenterDistance(Tester& tester) {
    auto& zero = tester.state.calibration.centerDistanceZero;
    setMenusEnabled(tester, false, false, false);
    // Kept so that every exit that does not set a new zero can put the old one back.
    const double keptZero = zero;
    zero = 0;
    const bool setZero = runCenterDistanceWindow(tester, CenterDistanceMode::zeroing);
    // Menus come back before any later step or message, so they are re-enabled even when reading
    // or saving fails.
    setMenusEnabled(tester, true, false, true);
    if (!setZero) {
        zero = keptZero;
        return;
    }

    const double position = absolutePosition(tester);
    if (position == noPosition) {
        zero = keptZero;
        tell(tester, "Linear encoder did not intialize.  Zero Center Distance has NOT been changed.", "ERROR!");
        return;
    }
    zero = position;
    // On a write failure the new zero stays in memory, unlike the other failures, which restore
    // the old one.
    try {
        saveCalibration(tester);
    } catch (const FileWriteError& error) {
        tell(tester,
             std::string("The new zero could not be written to calib-m5.inp (") + error.what() +
                 ").  It is used until the program ends; the next start of the program finds the old one.",
             "ERROR!");
        return;
    }
    tell(tester, "Zero Center Distance has been reset.", "NOTICE!");
}

}  // namespace gt
