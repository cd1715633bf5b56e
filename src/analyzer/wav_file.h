#pragma once

#include <filesystem>
#include <vector>

namespace gt::analyzer {

// A recording read from a WAV file: its samples interleaved by channel, in full-scale units
// (-1 to 1).
struct WavSignal {
    double sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
};

// Reads a RIFF WAVE file of 16-, 24- or 32-bit integer or 32-bit float samples (plain or
// extensible format). Throws std::runtime_error naming what is wrong with it.
WavSignal readWavFile(const std::filesystem::path& path);

}  // namespace gt::analyzer
