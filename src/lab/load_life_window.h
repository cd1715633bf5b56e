#pragma once

#include <vector>

#include "core/picture.h"
#include "core/tester.h"
#include "lab/load_life.h"

namespace gt {

// The load-life chart: test torque against cycles (logarithmic), failures as crosses,
// suspensions as circles with an arrow to the right (their lives are longer), one colour per
// torque level; a level with a fit has a short upright tick marked "η" at its characteristic
// life (the Weibull scale: 63.2 % failed).
void drawLoadLifeChart(Picture& picture, const std::vector<TorqueLevel>& levels);

// The Weibull probability plot: the failures at their median ranks on Weibull paper
// (ln(-ln(1 - F)) against ln cycles) and each level's fitted line.
void drawWeibullPlot(Picture& picture, const std::vector<TorqueLevel>& levels);

// The window "lifechart" with both charts and the fits of the tests given, with Print (the
// window on one page), Export (loadlife.csv in the output folder) and Close.
void showLoadLife(Tester& tester, const std::vector<CatalogueEntry>& entries);

}  // namespace gt
