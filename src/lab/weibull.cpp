#include "lab/weibull.h"

#include <algorithm>
#include <cmath>

namespace gt {

namespace {

// The standard normal quantile of 95 %: two-sided 90 % bounds.
constexpr double z95 = 1.6448536269514722;
constexpr double b10Unreliability = 0.10;

struct Sums {
    double power = 0;       // sum of x^beta, x = life / eta
    double powerLog = 0;    // sum of x^beta ln x
    double powerLogSq = 0;  // sum of x^beta (ln x)^2
};

Sums sumsAt(const std::vector<Life>& lives, double shape, double scale) {
    Sums sums;
    for (const auto& life : lives) {
        const double logX = std::log(life.cycles / scale);
        const double power = std::exp(shape * logX);
        sums.power += power;
        sums.powerLog += power * logX;
        sums.powerLogSq += power * logX * logX;
    }
    return sums;
}

// The likelihood equation of the shape, with the scale eliminated: increasing in the shape, its
// root is the estimate. Lives are scaled by their largest, so that no power overflows.
double shapeEquation(const std::vector<double>& logLives, double meanFailureLog, double shape) {
    const double top = *std::max_element(logLives.begin(), logLives.end());
    double power = 0, powerLog = 0;
    for (double logLife : logLives) {
        const double p = std::exp(shape * (logLife - top));
        power += p;
        powerLog += p * logLife;
    }
    return powerLog / power - 1 / shape - meanFailureLog;
}

Bounded logNormalBounds(double value, double variance) {
    const double spread = std::exp(z95 * std::sqrt(variance) / value);
    return {value, value / spread, value * spread};
}

}  // namespace

double weibullLife(double shape, double scale, double unreliability) {
    return scale * std::pow(-std::log1p(-unreliability), 1 / shape);
}

std::optional<WeibullFit> fitWeibull(const std::vector<Life>& lives) {
    std::vector<double> logLives;
    double failureLogSum = 0;
    int failures = 0;
    double firstFailure = 0;
    bool differentFailures = false;
    for (const auto& life : lives) {
        logLives.push_back(std::log(life.cycles));
        if (!life.failed) continue;
        if (failures == 0) firstFailure = life.cycles;
        differentFailures = differentFailures || life.cycles != firstFailure;
        failureLogSum += std::log(life.cycles);
        ++failures;
    }
    if (failures < 2 || !differentFailures) return std::nullopt;
    const double meanFailureLog = failureLogSum / failures;

    // Bracket the root by doubling and halving, then bisect: the equation is monotone, and
    // bisection cannot overshoot the way Newton's steps do on a flat start.
    double low = 1, high = 1;
    while (shapeEquation(logLives, meanFailureLog, low) > 0 && low > 1e-6) low /= 2;
    while (shapeEquation(logLives, meanFailureLog, high) < 0 && high < 1e6) high *= 2;
    for (int step = 0; step < 200 && high - low > 1e-13 * high; ++step) {
        const double middle = (low + high) / 2;
        (shapeEquation(logLives, meanFailureLog, middle) < 0 ? low : high) = middle;
    }
    const double shape = (low + high) / 2;
    const double top = *std::max_element(logLives.begin(), logLives.end());
    double power = 0;
    for (double logLife : logLives) power += std::exp(shape * (logLife - top));
    const double scale = std::exp(top + std::log(power / failures) / shape);

    // The observed information (minus the second derivatives of the log-likelihood) at the
    // estimate, where the sum of x^beta equals the number of failures.
    const Sums sums = sumsAt(lives, shape, scale);
    const double r = failures;
    const double shapeShape = r / (shape * shape) + sums.powerLogSq;
    const double scaleScale = r * shape * shape / (scale * scale);
    const double shapeScale = -shape / scale * sums.powerLog + (r - sums.power) / scale;
    const double determinant = shapeShape * scaleScale - shapeScale * shapeScale;
    const double varShape = scaleScale / determinant;
    const double varScale = shapeShape / determinant;
    const double covariance = -shapeScale / determinant;

    WeibullFit fit;
    fit.failures = failures;
    fit.suspensions = static_cast<int>(lives.size()) - failures;
    fit.shape = logNormalBounds(shape, varShape);
    fit.scale = logNormalBounds(scale, varScale);
    const double b10 = weibullLife(shape, scale, b10Unreliability);
    const double w = std::log(-std::log1p(-b10Unreliability));
    // ln B10 = ln eta + w / beta.
    const double dShape = -w / (shape * shape);
    const double dScale = 1 / scale;
    const double varLogB10 = dScale * dScale * varScale + dShape * dShape * varShape + 2 * dShape * dScale * covariance;
    const double spread = std::exp(z95 * std::sqrt(varLogB10));
    fit.b10 = {b10, b10 / spread, b10 * spread};
    return fit;
}

std::vector<PlotPoint> medianRanks(std::vector<Life> lives) {
    std::sort(lives.begin(), lives.end(), [](const Life& a, const Life& b) {
        // At equal lives a failure comes before a suspension, as is the custom.
        return a.cycles != b.cycles ? a.cycles < b.cycles : a.failed > b.failed;
    });
    const double n = static_cast<double>(lives.size());
    std::vector<PlotPoint> points;
    double previousOrder = 0;
    for (std::size_t i = 0; i < lives.size(); ++i) {
        if (!lives[i].failed) continue;
        const double reverseRank = n - static_cast<double>(i);
        const double order = previousOrder + ((n + 1) - previousOrder) / (1 + reverseRank);
        previousOrder = order;
        points.push_back({lives[i].cycles, (order - 0.3) / (n + 0.4)});
    }
    return points;
}

}  // namespace gt
