#include "calibration/line_fit.h"

#include <algorithm>
#include <cmath>

#include "ui/dialogs.h"

namespace gt {

namespace {

void reportUnfitted(Tester& tester, const std::string& text) {
    int style = style::ok;
    showMessage(tester, text, "ERROR!", style);
}

// The power of two of the largest magnitude among `values`: dividing by it is exact, and brings
// values near 1e155 (whose squares overflow) and near 1e-170 (whose squares vanish) to about 1.
int scaleExponent(const std::vector<double>& values) {
    double largest = 0;
    for (double v : values) largest = std::max(largest, std::fabs(v));
    int exponent = 0;
    std::frexp(largest, &exponent);
    return exponent;
}

// The mean, taken about the first value: values that are all equal give that value exactly, so
// their deviations are exactly zero. A second pass takes off what rounding left in the first.
double centre(const std::vector<double>& values) {
    const double first = values.front();
    double sum = 0;
    for (double v : values) sum += v - first;
    double mean = first + sum / static_cast<double>(values.size());
    double correction = 0;
    for (double v : values) correction += v - mean;
    return mean + correction / static_cast<double>(values.size());
}

}  // namespace

// The centred (two-pass) form: the sums of products of deviations from the means keep their
// digits however far the points lie from zero, where the single-pass sums of x² and x·y cancel
// to nothing.
std::optional<FittedLine> lineFit(const std::vector<FitPoint>& points) {
    if (points.size() < fewestFitPoints) return std::nullopt;
    std::vector<double> xs, ys;
    xs.reserve(points.size());
    ys.reserve(points.size());
    for (const auto& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    const int xExponent = scaleExponent(xs);
    const int yExponent = scaleExponent(ys);
    for (double& x : xs) x = std::ldexp(x, -xExponent);
    for (double& y : ys) y = std::ldexp(y, -yExponent);
    const double meanX = centre(xs);
    const double meanY = centre(ys);
    double sxx = 0, sxy = 0, syy = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const double dx = xs[i] - meanX;
        const double dy = ys[i] - meanY;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    // Every x the same: no slope can be found.
    if (!(sxx > 0)) return std::nullopt;
    const double scaledSlope = sxy / sxx;
    FittedLine line;
    line.slope = std::ldexp(scaledSlope, yExponent - xExponent);
    line.intercept = std::ldexp(meanY - scaledSlope * meanX, yExponent);
    // Points that all have the same y lie exactly on their horizontal line.
    line.rSquared = syy > 0 ? std::min(1.0, sxy / sxx * (sxy / syy)) : 1.0;
    if (!std::isfinite(line.slope) || !std::isfinite(line.intercept)) return std::nullopt;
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
