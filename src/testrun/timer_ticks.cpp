#include "testrun/timer_ticks.h"

#include <string>

#include "testrun/reading_cycle.h"
#include "testrun/torque_ramp.h"

namespace gt {

void readTimerTick(Tester& tester) {
    runUnlessInProgress(tester.state.test.readingInProgress, [&tester] { takeReading(tester); });
}

void sealTorqueTimerTick(Tester& tester) {
    runUnlessInProgress(tester.state.test.rampStepInProgress, [&tester] {
        auto& test = tester.state.test;
        test.sealPauseMinutes += 1;
        if (test.sealPauseMinutes < tester.state.defaults.sealTorqueDelayMinutes) return;
        // A reading waiting inside its capture or its pause lets this tick run: the ramp must not
        // start in the middle of it, so it waits for the next minute's tick.
        if (test.readingInProgress) return;
        std::string brakeAxis = test.driveAxis == "X" ? "Y" : "X";
        applyTestTorque(tester, brakeAxis);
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
