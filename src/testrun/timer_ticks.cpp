#include "testrun/timer_ticks.h"

namespace gt {

// Unfinished: the ticks' steps (takeReading; counting the seal-torque pause's minutes and
// applyTestTorque at its end) come with the test start and the reading cycle. Until then no test
// starts either timer.

void readTimerTick(Tester& tester) {
    runUnlessInProgress(tester.state.test.readingInProgress, [] {});
}

void sealTorqueTimerTick(Tester& tester) {
    runUnlessInProgress(tester.state.test.rampStepInProgress, [] {});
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
