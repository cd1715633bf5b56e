/*
 * Builds the test signals at signalRate in full-scale units: a sine faded in and out over
 * rampSeconds, a fixed-seed pink noise, and the level of a signal's mean square. It also writes
 * samples as a mono 32-bit float WAV file, which the analyzer tests open as their input.
 */
#include "analyzer/wav_signals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <random>
#include <string>

namespace gt::testing {

std::vector<float> sine(double frequency, double amplitude, double seconds) {
    // The sample count is truncated: 3 s gives 144000 samples, and 0.1 s gives 4800.
    std::vector<float> samples(static_cast<std::size_t>(seconds * signalRate));
    const double ramp = rampSeconds * signalRate;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        // The envelope is taken from the distance to the nearer end, so both fades are mirror
        // images. For 3 s at 48 kHz the ramp is 24000 samples, so n = 12000 gets 0.5 × (1 −
        // cos(π/2)) = 0.5, and the first and last samples are 0.
        const double fromEdge = static_cast<double>(std::min(n, samples.size() - 1 - n));
        const double envelope = fromEdge < ramp ? 0.5 * (1 - std::cos(std::numbers::pi * fromEdge / ramp)) : 1;
        samples[n] =
            static_cast<float>(envelope * amplitude * std::sin(2 * std::numbers::pi * frequency * n / signalRate));
    }
    return samples;
}

double meanSquareLevel(const std::vector<float>& samples) {
    double sum = 0;
    // Each sample is squared in double, so float rounding does not build up over millions of
    // samples.
    for (float x : samples) sum += static_cast<double>(x) * x;
    return 10 * std::log10(sum / static_cast<double>(samples.size()));
}

std::vector<float> pinkNoise(double amplitude, double seconds) {
    // The fixed seed gives the same noise on every run, so band levels in the tests do not vary
    // from run to run.
    std::mt19937 generator(5);
    std::normal_distribution<double> white(0, 1);
    // A sum of first-order low-passes whose corners step through the audio range: within
    // 0.05 dB of -3 dB per octave above 10 Hz.
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    std::vector<float> samples(static_cast<std::size_t>(seconds * signalRate));
    for (float& sample : samples) {
        const double w = white(generator);
        b0 = 0.99886 * b0 + w * 0.0555179;
        b1 = 0.99332 * b1 + w * 0.0750759;
        b2 = 0.96900 * b2 + w * 0.1538520;
        b3 = 0.86650 * b3 + w * 0.3104856;
        b4 = 0.55000 * b4 + w * 0.5329522;
        b5 = -0.7616 * b5 - w * 0.0168980;
        sample = static_cast<float>(amplitude * (b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362));
        // b6 is set after the sample is formed, so it adds this sample's white value to the next
        // sample only.
        b6 = w * 0.115926;
    }
    return samples;
}

void writeWavFile(const std::filesystem::path& path, const std::vector<float>& samples, double rate) {
    std::ofstream out(path, std::ios::binary);
    const auto put = [&](std::uint32_t value, int bytes) {
        // Writes the value little-endian, least significant byte first, as RIFF fields are read.
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(float));
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", 8 + 16 bytes of fmt
    // chunk and 8 bytes of data header, which makes 36 plus the samples.
    put(36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(3, 2);  // float samples
    // One channel, at 4 bytes per frame. The byte rate below is therefore rate × 4, the block size
    // is 4 and a sample is 32 bits.
    put(1, 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate) * 4, 4);
    put(4, 2);
    put(32, 2);
    out.write("data", 4);
    put(dataBytes, 4);
    // The samples are written as the vector holds them in memory, with no byte reordering.
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(dataBytes));
}

}  // namespace gt::testing
