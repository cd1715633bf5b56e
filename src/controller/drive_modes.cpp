#include "controller/drive_modes.h"

#include "controller/axis_waits.h"
#include "controller/controller_channel.h"

namespace gt {

void setDriveMode(Tester& tester, std::string& mode) {
    if (controllerSilenced(tester.state)) return;
    toUpperCase(mode);
    if (tester.state.installation.ethernetController) ethernetCommand(tester, "MG TIME");
    for (const auto& step : driveModeSequence(tester.state, mode)) {
        if (step.kind == DriveStep::Kind::waitAtRest)
            waitAxisAtRest(tester, step.text);
        else
            sendCommand(tester, step.text);
    }
}

}  // namespace gt
