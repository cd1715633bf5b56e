#include "controller/read_back.h"

#include "controller/controller_channel.h"

namespace gt {

namespace {

constexpr double standInSpeedRpm = 500;
constexpr double standInX = 50;
constexpr double standInY = 75;

void readPair(Tester& tester, const char* x, const char* y, double& xValue, double& yValue) {
    if (controllerSilenced(tester.state)) {
        xValue = standInX;
        yValue = standInY;
        return;
    }
    xValue = askNumber(tester, x);
    yValue = askNumber(tester, y);
}

}  // namespace

void readSpeedRpm(Tester& tester, std::string& axis, double& speed) {
    if (controllerSilenced(tester.state)) {
        speed = standInSpeedRpm;
        return;
    }
    // The axis is upper-cased only when a command is sent, so a silenced controller leaves the
    // caller's text as given.
    toUpperCase(axis);
    // The reply is treated as counts per second: 4000 × 60 / 8000 counts per revolution gives 30
    // RPM.
    speed = askNumber(tester, "TV" + axis) * 60 / tester.state.installation.countsPerRevolution;
}

void readScaledVelocity(Tester& tester, const std::string& axis, double& value) {
    if (tester.state.installation.noController) return;
    value = askNumber(tester, "TV" + axis) * 20;
}

void readPositions(Tester& tester, double& x, double& y) { readPair(tester, "TPX", "TPY", x, y); }

void readDualEncoders(Tester& tester, double& x, double& y) { readPair(tester, "TDX", "TDY", x, y); }

}  // namespace gt
