#pragma once

#include <string>

#include "core/tester.h"

namespace gt {

// The waits for an axis to stop. Each polls the controller every pollSeconds of program time,
// processing window events in between, and is bounded; a reply that holds no number raises
// ControllerError rather than passing for a stopped axis.

constexpr double stopPollSeconds = 0.05;
constexpr float stopWaitSeconds = 30.0f;

// Polls "TS" + axis until the in-motion bit is clear (the first three characters of the reply
// below 128), at most 30 s. The replies go to `controllerReplyBuffer` only. Returns false when
// the axis was still moving at the bound; the caller switches its motor off all the same and
// then tells the operator (reportAxesStillMoving).
bool waitAxisStopped(Tester& tester, std::string& axis);
inline bool waitAxisStopped(Tester& tester, std::string&& axis) { return waitAxisStopped(tester, axis); }

// Ethernet switch-off: polls "TV" + axis until the velocity reads exactly 0, at most 30 s.
// Returns false when the axis was still moving at the bound, like waitAxisStopped.
bool waitAxisAtRest(Tester& tester, const std::string& axis);

// Tells the operator which axes ("X", "Y" or "XY") were still moving at the bound of their stop
// wait and that their motors were switched off anyway.
void reportAxesStillMoving(Tester& tester, const std::string& axes);

// Polls "TS" + axis, processing window events in between, until the axis no longer moves.
// Returns false when it was still moving after `limitSeconds`.
bool waitMoveStopped(Tester& tester, const std::string& axis, double limitSeconds);

}  // namespace gt
