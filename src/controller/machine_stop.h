#pragma once

#include <optional>

#include "core/tester.h"
#include "devices/device_errors.h"

namespace gt {

// Ends a test's motion: both axes stopped (each waited for, bounded), then the drives off (drive
// mode "OFF"). Every step is tried whatever became of the one before: a link lost on one command
// may be back for the next (the Ethernet client connects again). Returns the first failure, none
// when the controller was told everything.
std::optional<ControllerError> stopMachine(Tester& tester);

}  // namespace gt
