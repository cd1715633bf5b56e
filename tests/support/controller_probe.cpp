/*
 * Parses "TS" and "TV" replies as two comma-separated integers, one per axis, and tests the
 * in-motion and motor-off bits.
 */
#include "support/controller_probe.h"

#include <cstdio>

namespace gt::testing {

namespace {

constexpr int inMotion = 128;
constexpr int motorOff = 32;

// A reply without two integers gives false, so every check fails on it.
bool bothStatuses(const std::string& reply, int& x, int& y) {
    return std::sscanf(reply.c_str(), "%d, %d", &x, &y) == 2;
}

}  // namespace

bool ControllerProbe::machineOff() {
    int x = 0, y = 0;
    return bothStatuses(ask("TS"), x, y) && !(x & inMotion) && !(y & inMotion) && (x & motorOff) && (y & motorOff);
}

bool ControllerProbe::machineAtRest() {
    int x = 0, y = 0;
    // Asks "TS" first, then requires both "TV" velocities to be zero.
    return machineOff() && bothStatuses(ask("TV"), x, y) && x == 0 && y == 0;
}

bool ControllerProbe::machineRunning() {
    int x = 0, y = 0;
    return bothStatuses(ask("TS"), x, y) && (x & inMotion) && (y & inMotion) && !(x & motorOff) && !(y & motorOff);
}

bool ControllerProbe::anyAxisMoving() {
    int x = 0, y = 0;
    return bothStatuses(ask("TS"), x, y) && ((x & inMotion) || (y & inMotion));
}

}  // namespace gt::testing
