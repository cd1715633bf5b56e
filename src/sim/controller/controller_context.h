#pragma once

#include <string>

#include "sim/controller/controller_arrays.h"
#include "sim/controller/controller_errors.h"
#include "sim/controller/controller_format.h"
#include "sim/controller/controller_program.h"
#include "sim/rig/rig_model.h"

namespace gt::sim {

// Everything the controller keeps besides the rig's axes: arrays and recording, the variable
// format, the downloaded program with its threads and variables, its clock and the last refusal.
struct ControllerContext {
    static constexpr double samplePeriod = 0.001;  // servo sample, s: TIME counts these

    explicit ControllerContext(SimulatedRig& rig) : rig(rig) {}

    SimulatedRig& rig;
    ControllerArrays arrays;
    VariableFormat variableFormat;
    ControllerProgram program;
    double powerUpTime = 0;
    double now = 0;  // time of the command being run
    CommandRejected lastError{0, ""};

    void moveTo(double seconds);  // the rig and the recording up to `seconds`
    void reset();
};

// The value of an operand ("_TPX", "_TDY", "_TVX", "_TSY", "_OFX", "_RC", "TIME"); refuses
// any other name.
double readOperand(ControllerContext& controller, const std::string& name);
// Whether readOperand takes that name, without reading it (reading moves the encoders' noise on).
bool isOperand(const std::string& name);

// Switch status of an axis as "TS" reports it: bit 7 in motion, bit 5 motor off, bits 3 and 2
// the limit switches (inactive reads 1).
int switchStatus(const SimulatedRig& rig, int axis);

}  // namespace gt::sim
