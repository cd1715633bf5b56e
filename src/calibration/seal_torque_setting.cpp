/*
 * Copies both motors' stored seal drag slopes and intercepts into the active ones, or zeros them
 * when no seals are fitted, and enables the main window's mnucseal control to match.
 */
#include "calibration/seal_torque_setting.h"

#include "ui/main_window.h"

namespace gt {

void applySealTorqueSetting(Tester& tester) {
    auto& calibration = tester.state.calibration;
    const bool sealsOn = tester.state.installation.sealsOn;
    for (int i = 0; i < 2; ++i) {
        calibration.activeSealSlope[i] = sealsOn ? calibration.sealTorqueSlope[i] : 0;
        calibration.activeSealIntercept[i] = sealsOn ? calibration.sealTorqueIntercept[i] : 0;
    }
    mainWindow(tester)("mnucseal").enabled = sealsOn;
}

}  // namespace gt
