#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/tester.h"

namespace gt {

struct FitPoint {
    double x = 0;
    double y = 0;
};

// y = slope × x + intercept, and how well the points follow it.
struct FittedLine {
    double slope = 0;
    double intercept = 0;
    double rSquared = 0;
};

// The fewest points a calibration line is fitted through.
constexpr std::size_t fewestFitPoints = 4;

// Least squares through the points, to the last digits whatever their size or distance from zero.
// None with fewer than fewestFitPoints, with a point that is no finite number, or when every x is
// the same (no slope can be found). Points that all have the same y lie exactly on their
// horizontal line: slope 0 and r² 1.
std::optional<FittedLine> lineFit(const std::vector<FitPoint>& points);

// The fit the calibration windows show. When the points cannot be fitted the operator is told
// why (ERROR!) and there is none; `xName` names what the points' x is ("volts", "speed").
std::optional<FittedLine> fitForOperator(Tester& tester, const std::vector<FitPoint>& points, const std::string& xName);

}  // namespace gt
