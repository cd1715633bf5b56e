#pragma once

#include "core/tester.h"

namespace gt {

// A capture that fails this many times in a row stops the test: once may be a disturbance on
// the link, three in a row leave the ratchet unwatched for 15 s.
constexpr int capturesFailedToStop = 3;

// Read_Timer's step: the ratchet check on every tick, and once per record interval the full
// reading: instruments, cycles, the records of m1.ful and m1.run, wear, efficiency, the main
// window's fields, the plot, the backlash schedule and the stop conditions. A stop condition
// halts both axes with their drives off and leaves its message in "Test will end at:".
void takeReading(Tester& tester);

// Ends the machine side of a test that has met a stop condition: timers stopped, both axes
// stopped, drives off, `message` in the main window, Stop offered. The files wait for Stop. A
// controller that could not be told everything raises its ControllerError once the test stands
// halted, for the top-level handler to report.
void haltTest(Tester& tester, const std::string& message);

}  // namespace gt
