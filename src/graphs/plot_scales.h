#pragma once

#include <array>
#include <string>

#include "core/tester_state.h"

namespace gt {

// What the live plot's second trace shows, by the installation options.
enum class SecondTrace { none, efficiency, secondTemperature };
SecondTrace secondTrace(const TesterState& state);

// The live plot's six scale texts in plotScaleLabel order (the tops of wear, second trace and
// temperature, then their bottoms), in the window's unit system, with a warning for the
// operator when a scale had no span and the standard one took its place (empty when none had).
struct PlotScales {
    std::array<std::string, 6> texts;
    std::string warning;
};

// From the scale file wt.inp when there is one, else the standard scales. The file holds six
// values in plotScaleLabel order, in inches, percent and degrees F; its first value is the
// multiple of the wear failure limit at the top of the wear scale, the way the standard wear
// scale reaches to 1.5 times the limit.
PlotScales plotScales(const TesterState& state);

}  // namespace gt
