#pragma once

#include <string>

#include "core/tester.h"

namespace gt {

// Polls "TS" + axis until the in-motion bit is clear (the first three characters of the reply
// below 128), at most 30 s, without processing window events. The replies go to
// `controllerReplyBuffer` only. Gives up silently: the caller goes on as if the axis had stopped.
void waitAxisStopped(Tester& tester, std::string& axis);
inline void waitAxisStopped(Tester& tester, std::string&& axis) { waitAxisStopped(tester, axis); }

// Ethernet switch-off: polls "TV" + axis until the velocity reads exactly 0, at most 30 s,
// without processing window events; gives up silently.
void waitAxisAtRest(Tester& tester, const std::string& axis);

// Polls "TS" + axis while processing window events until the axis no longer moves. An axis
// that is still moving after `limitSeconds` has both motors stopped and switched off (drive
// mode "OFF") and raises ControllerError, so that the operation that moved it goes no further.
void waitMoveFinished(Tester& tester, const std::string& axis, double limitSeconds);

}  // namespace gt
