#pragma once

#include <array>
#include <memory>

#include "core/form.h"
#include "core/host.h"
#include "core/tester.h"

namespace gt {

// The seal torque window while it is open: its sampling timer and where the speed run stands.
struct SealTorqueRun {
    explicit SealTorqueRun(Tester& t) : tester(t), timer(t.host, {}, 5000) {}

    Tester& tester;
    Form* form = nullptr;
    Timer timer;             // Timer1: the tick of the run
    bool tickGoing = false;  // a tick waits inside itself: the next one must not start
    bool runGoing = false;
    int step = 0;  // the speed step of the run, from 0
    // Each motor's average of its last ten readings, and the one kept at the end of each speed
    // step (0: not reached), as the fit takes them (keptVolts): the window shows them rounded.
    std::array<double, 2> average{};
    std::array<std::array<double, 5>, 2> stepAverage{};
};

std::unique_ptr<Form> buildSealTorqueWindow(SealTorqueRun& run);
void loadSealTorqueWindow(SealTorqueRun& run);

// The window's events.
void sealRunTick(SealTorqueRun& run);
void startOrAbortSealRun(SealTorqueRun& run);
void saveSealTorqueLines(SealTorqueRun& run);

// Fits each motor's seal drag against speed from the averages recorded at the end of each step,
// and shows the lines, the left motor's first; a motor with too few points (or all at one speed)
// is reported and ends the fit there.
void fitSealTorqueLines(SealTorqueRun& run);

}  // namespace gt
