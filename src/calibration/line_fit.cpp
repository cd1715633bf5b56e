#include "calibration/line_fit.h"

#include <algorithm>

#include "ui/dialogs.h"

namespace gt {

namespace {

bool allOnOneX(const std::vector<FitPoint>& points) {
    return std::all_of(points.begin(), points.end(), [&](const FitPoint& p) { return p.x == points.front().x; });
}

void reportUnfitted(Tester& tester, const std::string& text) {
    int style = style::ok;
    showMessage(tester, text, "ERROR!", style);
}

}  // namespace

std::optional<FittedLine> lineFit(const std::vector<FitPoint>& points) {
    if (points.size() < fewestFitPoints || allOnOneX(points)) return std::nullopt;
    const double n = static_cast<double>(points.size());
    double sx = 0, sy = 0, sxy = 0, sxx = 0, syy = 0;
    for (const auto& p : points) {
        sx += p.x;
        sy += p.y;
        sxy += p.x * p.y;
        sxx += p.x * p.x;
        syy += p.y * p.y;
    }
    const double dxy = n * sxy - sx * sy;
    const double dxx = n * sxx - sx * sx;
    const double dyy = n * syy - sy * sy;
    // x values that differ by less than the sums can carry leave no slope either.
    if (dxx <= 0) return std::nullopt;
    FittedLine line;
    line.slope = dxy / dxx;
    line.intercept = sy / n - line.slope * sx / n;
    line.rSquared = dyy <= 0 ? 1.0 : dxy * dxy / (dxx * dyy);
    return line;
}

std::optional<FittedLine> fitForOperator(Tester& tester, const std::vector<FitPoint>& points,
                                         const std::string& xName) {
    if (points.size() < fewestFitPoints) {
        reportUnfitted(tester, "Cannot do regression.  Need at least 4 torque and volt pairs to be entered.");
        return std::nullopt;
    }
    auto line = lineFit(points);
    if (!line)
        reportUnfitted(tester, "Cannot do regression.  Every point has the same " + xName +
                                   ", so no line can be fitted through them.");
    return line;
}

}  // namespace gt
