#include "testrun/timer_ticks.h"

#include <string>

#include "testrun/reading_cycle.h"
#include "testrun/test_stop.h"
#include "testrun/torque_ramp.h"
#include "ui/phase_banner.h"

namespace gt {

namespace {

// Rounding of serial day numbers, far below a tick.
constexpr double aSecond = 1.0 / (24 * 60 * 60);  // days

void startTestTorque(Tester& tester) {
    auto& test = tester.state.test;
    test.rampWaitsForReading = false;
    std::string brakeAxis = test.driveAxis == "X" ? "Y" : "X";
    applyTestTorque(tester, brakeAxis);
}

}  // namespace

void readTimerTick(Tester& tester) {
    auto& test = tester.state.test;
    runUnlessInProgress(test.readingInProgress, [&tester] { takeReading(tester); });
    if (test.stopRequested && !test.readingInProgress) {
        stopTest(tester);
        return;
    }
    showPhaseBanner(tester);
    if (test.rampWaitsForReading && !test.readingInProgress && test.phase == TestPhase::sealTorquePause)
        runUnlessInProgress(test.rampStepInProgress, [&tester] { startTestTorque(tester); });
}

void sealTorqueTimerTick(Tester& tester) {
    runUnlessInProgress(tester.state.test.rampStepInProgress, [&tester] {
        auto& test = tester.state.test;
        test.sealPauseMinutes += 1;
        showPhaseBanner(tester);
        // A tick that comes due during a reading fires late, and the next is counted from it: over
        // hours the ticks fall minutes behind the clock. The pause ends at the first tick at or
        // after the end the operator was told, whichever comes first.
        const bool counted = test.sealPauseMinutes >= tester.state.defaults.sealTorqueDelayMinutes;
        const bool announcedEndReached = tester.host.now() >= test.sealPauseEnd - aSecond;
        if (!counted && !announcedEndReached) return;
        // A reading waiting inside its capture or its pause lets this tick run: the ramp must not
        // start in the middle of it. It starts as the reading ends: with the sound measured, a
        // reading can take up every minute's tick of the pause's end.
        if (test.readingInProgress) {
            test.rampWaitsForReading = true;
            return;
        }
        startTestTorque(tester);
    });
}

void runUnlessInProgress(bool& inProgress, const std::function<void()>& step) {
    if (inProgress) return;
    inProgress = true;
    try {
        step();
    } catch (...) {
        inProgress = false;
        throw;
    }
    inProgress = false;
}

}  // namespace gt
