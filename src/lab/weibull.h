#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gt {

// Two-parameter Weibull fit of lives by maximum likelihood, with right-censored suspensions
// (tests that ended without failure: completed or aborted), and two-sided 90 % confidence
// bounds from the Fisher information matrix (the bounds of the usual Weibull analysis
// programs): shape and scale as log-normal, B10 life through its logarithm by the delta method.

struct Life {
    double cycles = 0;
    bool failed = true;  // false: a suspension, the life is at least `cycles`
};

struct Bounded {
    double value = 0;
    double lower = 0;  // 90 % two-sided: 5 % below, 5 % above
    double upper = 0;
};

struct WeibullFit {
    Bounded shape;  // beta
    Bounded scale;  // eta, in the unit of the lives
    Bounded b10;    // the life by which 10 % fail
    int failures = 0;
    int suspensions = 0;
};

// The fit, or none when it cannot be made: fewer than two failures, or every failure at one
// life. Lives must be above 0.
std::optional<WeibullFit> fitWeibull(const std::vector<Life>& lives);

// The life by which the fraction `unreliability` (0 to 1) fails.
double weibullLife(double shape, double scale, double unreliability);

// Median ranks of the failures for the probability plot, with suspensions by Johnson's
// adjusted ranks and Benard's approximation: (cycles, unreliability) of each failure in order.
struct PlotPoint {
    double cycles = 0;
    double unreliability = 0;
};
std::vector<PlotPoint> medianRanks(std::vector<Life> lives);

}  // namespace gt
