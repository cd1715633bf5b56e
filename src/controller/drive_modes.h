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
// An offset as the PCI link writes it: the mask "##.####", with 0 V as "0".
std::string pciOffsetText(double volts);

// Zero torque is not 0 V: the amplifiers give none at the voltage where the torque
// calibration's line crosses zero (about 2.46 V with the factory calibration). Every command
// that takes the torque off a motor sends that voltage, on both links.
//
// The offset voltage at which motor m (0 left, 1 right) gives no torque by its calibration
// line, as the link writes an offset: "0.0000" on the Ethernet link, "##.####" (0 V as "0") on
// the PCI link; 0 V when the calibration has no usable slope or puts that voltage beyond the
// amplifiers' range.
std::string zeroTorqueOffsetText(const TesterState& state, int motor);
// "OFX=" or "OFY=" with the zero-torque offset of the axis's motor.
std::string zeroTorqueCommand(const TesterState& state, const std::string& axis);
// The torque (in-lb) that the calibration in use gives at the zero-torque offset sent to motor
// m: 0 up to rounding, unless the calibration left 0 V to be sent in its place.
double zeroTorqueMismatch(const TesterState& state, int motor);

}  // namespace gt
