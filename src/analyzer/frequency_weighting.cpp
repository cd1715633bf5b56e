/*
 * Gives each weighting curve in dB as a rational function of frequency, offset by its own value at
 * 1000 Hz so every curve reads 0 dB there; flat is 0 at every frequency.
 */
#include "analyzer/frequency_weighting.h"

#include <cmath>

namespace gt::analyzer {

namespace {

constexpr double f1 = 20.598997;
constexpr double f2 = 107.65265;
constexpr double f3 = 737.86223;
constexpr double f4 = 12194.217;
constexpr double f5 = 158.48932;

double unnormalised(Weighting weighting, double f) {
    // The frequency squared, not f2 squared.
    const double f2sq = f * f;
    const double outer = (f2sq + f1 * f1) * (f2sq + f4 * f4);
    switch (weighting) {
        case Weighting::a:
            return 20 *
                   std::log10(f4 * f4 * f2sq * f2sq / (outer * std::sqrt(f2sq + f2 * f2) * std::sqrt(f2sq + f3 * f3)));
        case Weighting::b: return 20 * std::log10(f4 * f4 * f2sq * f / (outer * std::sqrt(f2sq + f5 * f5)));
        case Weighting::c: return 20 * std::log10(f4 * f4 * f2sq / outer);
        case Weighting::flat: break;
    }
    return 0;
}

}  // namespace

double weightingDecibels(Weighting weighting, double frequency) {
    // Subtracting the 1 kHz value makes weightingDecibels(c, 1000) exactly 0.
    return unnormalised(weighting, frequency) - unnormalised(weighting, 1000);
}

}  // namespace gt::analyzer
