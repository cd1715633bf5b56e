#pragma once

#include <filesystem>
#include <functional>
#include <vector>

namespace gt::testing {

// Test signals at 48 kHz in full-scale units, and a WAV file of them (32-bit float, mono).
constexpr double signalRate = 48000;

// A sine switched on and off over half a second each (raised cosine), as a tone is played: an
// abrupt start and end would splash its energy over the neighbouring bands.
constexpr double rampSeconds = 0.5;
std::vector<float> sine(double frequency, double amplitude, double seconds);
// 10 log10 of the signal's mean square: the level a band that holds all of it reads.
double meanSquareLevel(const std::vector<float>& samples);
// Pink noise: equal power in every third-octave band (white noise through a filter of -3 dB per
// octave), from a fixed seed.
std::vector<float> pinkNoise(double amplitude, double seconds);
void writeWavFile(const std::filesystem::path& path, const std::vector<float>& samples, double rate = signalRate);

}  // namespace gt::testing
