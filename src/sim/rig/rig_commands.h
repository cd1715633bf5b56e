#pragma once

#include <string>
#include <vector>

#include "sim/acquisition/simulated_acquisition.h"
#include "sim/analyzer/simulated_analyzer.h"
#include "sim/controller/controller_interpreter.h"
#include "sim/digital_io/simulated_digital_io.h"
#include "sim/rig/center_distance_slide.h"
#include "sim/rig/rig_signals.h"

namespace gt::sim {

// The simulated rig's devices that an operator script may act on.
struct RigUnderScript {
    ControllerInterpreter& controller;
    SimulatedAcquisition& acquisition;
    RigSignals& signals;
    SimulatedAnalyzer& analyzer;
    CenterDistanceSlide& slide;
    SimulatedDigitalIo& digitalIo;
};

// Runs one "rig ..." step of an operator script (the words after "rig"): sets up the gear pair
// or injects a fault, or moves the center-distance slide. Returns an error text, empty when done. The commands are
// listed in docs/automation.md.
std::string runRigCommand(RigUnderScript rig, const std::vector<std::string>& words);

}  // namespace gt::sim
