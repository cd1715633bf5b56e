#pragma once

#include "core/host.h"

namespace gt {

// The 0.1 s pause of the program's waiting loops: window events keep flowing while it lasts.
void pauseBriefly(Host& host);

// A timed wait that keeps the windows responsive: timers, menu commands and buttons run
// during it. Ends as soon as strictly more than `seconds` have passed.
void waitSeconds(Host& host, double seconds);

// Seconds from `start` to `now` on the seconds-since-midnight clock. When the clock has passed
// midnight since `start` was taken, `start` is moved back a day first (the caller's variable),
// as every timed loop of the program does.
float secondsSince(float& start, float now);

}  // namespace gt
