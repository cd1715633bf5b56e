#pragma once

#include <cstddef>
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

// The most read of a WAV file: about three minutes of 48 kHz stereo 32-bit samples.
inline constexpr std::size_t wavFileLimitBytes = 64 * 1024 * 1024;

// Reads a RIFF WAVE file of 16-, 24- or 32-bit integer or 32-bit float samples (plain or
// extensible format). Throws std::runtime_error naming what is wrong with it, a file that is no
// plain file or is larger than wavFileLimitBytes included (nothing beyond that is read).
WavSignal readWavFile(const std::filesystem::path& path);

}  // namespace gt::analyzer
