/*
 * Stops X, then Y, then switches the drives off, running every step even after an earlier one
 * failed, and returns the first ControllerError caught.
 */
#include "controller/machine_stop.h"

#include <array>
#include <functional>
#include <string>

#include "controller/drive_modes.h"
#include "controller/motion_commands.h"

namespace gt {

std::optional<ControllerError> stopMachine(Tester& tester) {
    const std::array<std::function<void()>, 3> steps{
        [&tester] { stopAxis(tester, "X"); },
        [&tester] { stopAxis(tester, "Y"); },
        [&tester] { setDriveMode(tester, "OFF"); },
    };
    std::optional<ControllerError> failure;
    for (const auto& step : steps) {
        try {
            step();
        } catch (const ControllerError& error) {
            // Later failures are dropped, so the caller sees the earliest one.
            if (!failure) failure = error;
        }
    }
    return failure;
}

}  // namespace gt
