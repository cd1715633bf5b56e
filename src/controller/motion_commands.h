#pragma once

#include <string>

#include "core/tester.h"

namespace gt {

// The small motion operations. Axis texts ("X", "Y") are upper-cased in the caller's variable.
// Each sends nothing when the installation runs without hardware or controller, except
// zeroPositions, which depends on the link alone.

// Prepares a jog at `speed` RPM; `speed` becomes the jog speed in counts per second as text.
void setJogSpeed(Tester& tester, std::string& axis, std::string& speed);
void beginMotion(Tester& tester, std::string& axis);
// Stops the axis, waits for it (at most 30 s) and switches its motor off; an axis still moving
// at the bound is switched off too, and the operator is told.
void stopAxis(Tester& tester, std::string& axis);

// Sets the offset voltage (the torque command at zero gains). On the PCI link `volts` becomes
// its value in the mask "##.####". A value beyond ±offsetVoltsLimit raises ControllerError
// without sending anything.
void setTorqueOffset(Tester& tester, std::string& axis, std::string& volts);
// Turns the axis one revolution backwards at low speed and presets both position counters to
// -2147483648. Raises ControllerError, with both motors off, when the axis does not come to
// rest within rotateBackLimitSeconds.
void rotateBackAndPreset(Tester& tester, std::string& axis);
// Sets both position counters to 0 through the Ethernet link.
void zeroPositions(Tester& tester);

// Generous bound of the turn back: a revolution at 500 counts/s takes countsPerRevolution/500 s.
double rotateBackLimitSeconds(const TesterState& state);

// For callers that pass a literal or a temporary and do not look at the upper-cased text.
inline void setJogSpeed(Tester& tester, std::string&& axis, std::string&& speed) { setJogSpeed(tester, axis, speed); }
inline void setJogSpeed(Tester& tester, std::string&& axis, std::string& speed) { setJogSpeed(tester, axis, speed); }
inline void beginMotion(Tester& tester, std::string&& axis) { beginMotion(tester, axis); }
inline void stopAxis(Tester& tester, std::string&& axis) { stopAxis(tester, axis); }
inline void setTorqueOffset(Tester& tester, std::string&& axis, std::string&& volts) {
    setTorqueOffset(tester, axis, volts);
}
inline void rotateBackAndPreset(Tester& tester, std::string&& axis) { rotateBackAndPreset(tester, axis); }

}  // namespace gt
