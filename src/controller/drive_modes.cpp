#include "controller/drive_modes.h"

#include <optional>

#include "controller/axis_waits.h"
#include "controller/controller_channel.h"
#include "core/errors.h"

namespace gt {

void setDriveMode(Tester& tester, std::string& mode) {
    if (controllerSilenced(tester.state)) return;
    toUpperCase(mode);
    if (tester.state.installation.ethernetController) ethernetCommand(tester, "MG TIME");
    // An axis that does not come to rest, or whose velocity cannot be read, has its motor
    // switched off all the same; the operator hears of it once the whole sequence has gone out.
    std::string stillMoving;
    std::optional<ControllerError> unreadable;
    for (const auto& step : driveModeSequence(tester.state, mode)) {
        if (step.kind != DriveStep::Kind::waitAtRest) {
            sendCommand(tester, step.text);
            continue;
        }
        try {
            if (!waitAxisAtRest(tester, step.text)) stillMoving += step.text;
        } catch (const ControllerError& error) {
            // A link that failed takes the rest of the sequence with it; a controller that
            // answers nonsense may still take the commands that switch the motors off.
            if (error.failure != ControllerError::Failure::answer) throw;
            if (!unreadable) unreadable = error;
        }
    }
    if (!stillMoving.empty()) reportAxesStillMoving(tester, stillMoving);
    if (unreadable) throw *unreadable;
}

}  // namespace gt
