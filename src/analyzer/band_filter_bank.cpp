/*
 * Designs each third-octave band as a Butterworth band-pass in the analog domain and maps it to
 * digital with the bilinear transform. It then runs every band's four sections over each block of
 * samples. The constructor fixes all coefficients. process keeps each section's two state values
 * between calls, so consecutive blocks filter as one stream, and adds each band's squared output
 * to a running sum. takeMeanSquares divides the sums by the sample count and clears them.
 */
#include "analyzer/band_filter_bank.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>

namespace gt::analyzer {

namespace {

using Complex = std::complex<double>;

// Analog band-pass poles of a Butterworth low-pass of order `prototypeOrder` moved to the band
// (s -> (s^2 + w0^2) / (s B)): each low-pass pole p gives the roots of s^2 - p B s + w0^2. Only
// those with a positive imaginary part are kept, one of each conjugate pair: the sections take
// each with its conjugate.
std::array<Complex, BandFilterBank::prototypeOrder> bandPassPoles(double w0, double bandwidth) {
    constexpr int order = BandFilterBank::prototypeOrder;
    std::array<Complex, order> poles{};
    std::size_t n = 0;
    for (int k = 0; k < order; ++k) {
        // The left-half-plane Butterworth poles on the unit circle: for order 4, k = 0 gives the
        // angle 5π/8 and k = 3 gives 11π/8.
        const Complex p = std::polar(1.0, std::numbers::pi * (2 * k + order + 1) / (2 * order));
        const Complex pb = p * bandwidth;
        // The quadratic formula for s^2 - pB s + w0^2 = 0, so the two roots below are its two
        // solutions.
        const Complex root = std::sqrt(pb * pb - 4 * w0 * w0);
        // The check on n keeps the array from being overrun; at most four poles are stored.
        for (const Complex& s : {(pb + root) / 2.0, (pb - root) / 2.0})
            if (s.imag() > 0 && n < poles.size()) poles[n++] = s;
    }
    return poles;
}

}  // namespace

BandFilterBank::BandFilterBank(double sampleRate) : sampleRate_(sampleRate) {
    if (sampleRate < lowestSampleRate)
        throw std::invalid_argument("the band filters need a sample rate of at least 48 kHz");
    const double twoFs = 2 * sampleRate;
    for (int i = 0; i < bandCount; ++i) {
        // Pre-warped edges, 2 fs tan(π f / fs). After the bilinear map the digital filter's -3 dB
        // points fall on the band edges themselves.
        const double w1 = twoFs * std::tan(std::numbers::pi * bandLowerEdge(i) / sampleRate);
        const double w2 = twoFs * std::tan(std::numbers::pi * bandUpperEdge(i) / sampleRate);
        Band band;
        // The analog band is centred at the geometric mean of the warped edges, and its width is
        // their difference.
        const auto poles = bandPassPoles(std::sqrt(w1 * w2), w2 - w1);
        const Complex centre = std::polar(1.0, 2 * std::numbers::pi * bandCentre(i) / sampleRate);
        for (std::size_t k = 0; k < poles.size(); ++k) {
            // The bilinear transform z = (1 + s/2fs) / (1 - s/2fs) of one pole. The section holds
            // it together with its conjugate.
            const Complex z = (1.0 + poles[k] / twoFs) / (1.0 - poles[k] / twoFs);
            Section& section = band.sections[k];
            // A conjugate pair z, z̄ gives the denominator 1 - 2 Re(z) z^-1 + |z|^2 z^-2.
            section.a1 = -2 * z.real();
            section.a2 = std::norm(z);
            // Unity gain at the exact mid-band frequency, section by section.
            const Complex zi = 1.0 / centre;
            // The numerator 1 - z^-2 has zeros at DC and at half the sample rate. Its gain at the
            // centre frequency is divided out through b0.
            const Complex response = (1.0 - zi * zi) / (1.0 + section.a1 * zi + section.a2 * zi * zi);
            section.b0 = 1 / std::abs(response);
            section.b2 = -section.b0;
        }
        bands_.push_back(band);
    }
}

void BandFilterBank::process(std::span<const float> samples) {
    work_.resize(samples.size());
    for (std::size_t i = 0; i < bands_.size(); ++i) {
        // Every band filters its own copy in place, so the block is copied again before each band.
        for (std::size_t n = 0; n < samples.size(); ++n) work_[n] = samples[n];
        for (Section& s : bands_[i].sections) {
            // Transposed direct form II, with s1 and s2 carried over from the previous block.
            double s1 = s.s1, s2 = s.s2;
            for (double& x : work_) {
                const double y = s.b0 * x + s1;
                s1 = -s.a1 * y + s2;
                s2 = s.b2 * x - s.a2 * y;
                x = y;
            }
            // Storing the state back lets the next block continue without a transient at the join.
            s.s1 = s1;
            s.s2 = s2;
        }
        double sum = 0;
        for (double y : work_) sum += y * y;
        // Sums add up across calls until the next take.
        sums_[i] += sum;
    }
    // Counted once per sample, not once per band, because every band sees the same samples.
    count_ += samples.size();
}

double BandFilterBank::gainAt(int band, double frequency) const {
    // z^-1 on the unit circle at this frequency. At a band's centre each section gives 1 by
    // construction, so the product is 1 there.
    const Complex zi = std::polar(1.0, -2 * std::numbers::pi * frequency / sampleRate_);
    double gain = 1;
    for (const Section& s : bands_[static_cast<std::size_t>(band)].sections)
        gain *= std::abs(s.b0 * (1.0 - zi * zi) / (1.0 + s.a1 * zi + s.a2 * zi * zi));
    return gain;
}

BandValues BandFilterBank::takeMeanSquares() {
    BandValues meanSquares{};
    // With no samples since the last take, every band reads 0 instead of dividing by zero.
    if (count_ > 0)
        for (std::size_t i = 0; i < meanSquares.size(); ++i) meanSquares[i] = sums_[i] / static_cast<double>(count_);
    sums_ = {};
    count_ = 0;
    return meanSquares;
}

}  // namespace gt::analyzer
