#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "analyzer/third_octave_bands.h"

namespace gt::analyzer {

// The 31 third-octave band filters, each an eighth-order Butterworth band-pass (four biquad
// sections) whose -3 dB points are the band's edges, mapped to the sample rate with the edges
// pre-warped. Near half the sample rate the mapping widens a band's skirts: the 20 kHz band's
// lower stop band, which a sixth-order filter left 3 dB short of class 1 of the filter standard,
// is within it with the eighth order; every band is, at 48 kHz (docs/sound_analyzer.md). Each
// band's output is squared and summed; the sums are taken as mean squares over the samples since
// the last take.
class BandFilterBank {
public:
    // Needs a sample rate of at least 48 kHz: below it the 20 kHz band's upper edge lies beyond
    // half the rate.
    static constexpr double lowestSampleRate = 48000;
    explicit BandFilterBank(double sampleRate);

    double sampleRate() const { return sampleRate_; }

    // The order of the low-pass each band is made from: the band-pass has twice as many poles.
    static constexpr int prototypeOrder = 4;

    void process(std::span<const float> samples);
    // The band's gain (not in dB) for a steady sine of that frequency.
    double gainAt(int band, double frequency) const;
    // The mean square of every band's output since the last take, and starts again.
    BandValues takeMeanSquares();

private:
    struct Section {
        double b0 = 0, b2 = 0, a1 = 0, a2 = 0;  // b1 is 0: one zero at z = 1 and one at z = -1
        double s1 = 0, s2 = 0;
    };
    struct Band {
        std::array<Section, prototypeOrder> sections;
    };

    double sampleRate_;
    std::vector<Band> bands_;
    BandValues sums_{};
    std::size_t count_ = 0;
    std::vector<double> work_;
};

}  // namespace gt::analyzer
