#pragma once

#include <string>
#include <vector>

#include "sim/digital_io/simulated_digital_io.h"
#include "sim/rig/center_distance_slide.h"

namespace gt::sim {

// "rig slide to|by DISTANCE [mm|in]": moves the center-distance slide as the operator moves it
// by hand. Returns an error text, empty when done.
std::string moveSlide(CenterDistanceSlide& slide, const std::vector<std::string>& words);

// "rig fault encoder not-initialized" and "rig fault encoder call NAME [CODE]".
std::string encoderFault(CenterDistanceSlide& slide, SimulatedDigitalIo& board, const std::vector<std::string>& words);

}  // namespace gt::sim
