#pragma once

#include "sim/controller/controller_context.h"

namespace gt::sim {

// Lets the program's threads run up to `seconds` of rig time, the rig moved to each moment a
// thread goes on, then moves the rig to `seconds`. A thread that runs `linesBeforeYield`
// statements without a wait yields for `yieldSeconds`, so an endless loop without a wait costs
// rig time rather than hanging the simulation. A statement that is refused halts its thread;
// "TC1" then tells why.
void runProgramsUntil(ControllerContext& controller, double seconds);

// The link to the controller was lost at `seconds`: a program with the automatic label
// #LINKLOST runs it at once in the last thread, in place of what ran there.
void startLinkLostRoutine(ControllerContext& controller, double seconds);

constexpr int linesBeforeYield = 100;
constexpr double yieldSeconds = 0.01;

}  // namespace gt::sim
