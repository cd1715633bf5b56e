#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/tester.h"

namespace gt {

// One curve as the charting library is given it: its points' times and values.
struct GraphCurve {
    std::vector<double> time;
    std::vector<double> value;
};

// One panel of a one-test graph: a quantity's vertical axis title and its curve.
struct GraphPanel {
    std::string axisTitle;
    bool checkAxisTitle = false;  // only the wear panel's axis title is reported when it fails
    GraphCurve curve;
};

// Draws one test's panels stacked in the graph window (the first on top), each in its own view
// with the test's curve in the first plot colour. False when the library's window could not be
// opened (the operator has been told): nothing was drawn.
bool drawPanels(Tester& tester, const std::string& title, const std::vector<GraphPanel>& panels,
                std::pair<int, int> axisStyle);

// Draws several tests' curves over one another in the graph window, in the plot colours in
// order. Each curve is given as many values as the longest, the shorter ones ending on their own
// last point repeated, so no curve is drawn with another's values or past its end.
void drawOverlay(Tester& tester, const std::string& title, const std::string& axisTitle,
                 const std::vector<GraphCurve>& curves, std::pair<int, int> axisStyle);

}  // namespace gt
