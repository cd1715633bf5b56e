/*
 * Waits that keep running the host's events until a span of time of day has passed, counting
 * across midnight.
 */
#include "core/waits.h"

namespace gt {

float secondsSince(float& start, float now) {
    // The start moves back a day and stays there for later calls, so a start of 86399 and a now of
    // 1 count as 2 s.
    if (now < start) start -= 86400.0f;
    return now - start;
}

void pauseBriefly(Host& host) {
    float start = host.timeOfDay();
    do {
        host.processEvents();
    } while (secondsSince(start, host.timeOfDay()) <= 0.1f);
}

void waitSeconds(Host& host, double seconds) {
    float start = host.timeOfDay();
    do {
        host.processEvents();
    } while (secondsSince(start, host.timeOfDay()) <= seconds);
}

}  // namespace gt
