#pragma once

#include <string>
#include <vector>

#include "core/tester.h"

namespace gt {

// Puts the two axes into a named drive configuration ("OFF", "BOTH", "X", "Y", "SEAL_X",
// "SEAL_Y", "TM_X", "TM_Y", "TORQ_X", "TORQ_Y", and on the Ethernet link "XMO", "YMO"; any
// other text is "X"). The mode text is upper-cased in the caller's variable. Nothing is sent,
// and the text is left as given, when the installation runs without hardware or controller.
void setDriveMode(Tester& tester, std::string& mode);
inline void setDriveMode(Tester& tester, std::string&& mode) { setDriveMode(tester, mode); }

// One step of a drive mode: a command, or (Ethernet "OFF") a wait for an axis at rest.
struct DriveStep {
    enum class Kind { command, waitAtRest };
    Kind kind = Kind::command;
    std::string text;  // the command, or the axis letter of the wait

    bool operator==(const DriveStep&) const = default;
};

// The steps of an upper-cased mode for the installation's link and options (after the
// Ethernet link's leading "MG TIME").
std::vector<DriveStep> driveModeSequence(const TesterState& state, const std::string& mode);

// The largest torque command offset the amplifiers take, V.
constexpr double offsetVoltsLimit = 10;

// The offset voltage at which motor m (0 left, 1 right) gives no torque by its calibration
// line, with the mask "0.0000"; "0.0000" when the calibration has no usable slope.
std::string zeroTorqueOffsetText(const TesterState& state, int motor);

}  // namespace gt
