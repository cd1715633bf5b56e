/*
 * Stops both axes through stopMachine, then shows one ERROR! message naming the fault and, when
 * the stop also failed, that failure with the Emergency Stop advice.
 */
#include "calibration/calibration_faults.h"

#include "controller/machine_stop.h"
#include "ui/dialogs.h"

namespace gt {

void stopAfterFault(Tester& tester, const std::string& what) {
    std::string text = what + "\rThe motors are stopped and switched off.";
    if (const auto failure = stopMachine(tester))
        text = what + "\rStopping the motors failed too: " + failure->what() +
               "\rUse the Emergency Stop button if a motor is still running.";
    int style = style::ok;
    showMessage(tester, text, "ERROR!", style);
}

}  // namespace gt
