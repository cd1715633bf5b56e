#include "testrun/timer_ticks.h"

namespace gt {

void readTimerTick(Tester& tester) {
    runUnlessInProgress(tester.state.test.readingInProgress, [] {
        // Unfinished: takeReading, the reading cycle, comes with the reading-cycle work; until
        // then no test starts Read_Timer.
    });
}

void sealTorqueTimerTick(Tester& tester) {
    runUnlessInProgress(tester.state.test.rampStepInProgress, [] {
        // Unfinished: counting the pause's minutes and applyTestTorque at its end come with the
        // test start; until then no test starts sealtorque_timer.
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
