// The built-in sound analyzer keeps up with the sound card: each 0.1 s block of 48 kHz samples
// through the 31 band filters. "audio_s_per_s" is how many seconds of sound one core measures
// per second; its inverse is the share of a core the analyzer takes in real time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "analyzer/band_filter_bank.h"

namespace {

constexpr double sampleRate = 48000;
constexpr std::size_t blockSamples = 4800;

void bandFiltersOnABlock(benchmark::State& state) {
    std::mt19937 generator(3);
    std::normal_distribution<float> noise(0, 0.05f);
    std::vector<float> block(blockSamples);
    for (std::size_t n = 0; n < block.size(); ++n)
        block[n] = 0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * 1250 * n / sampleRate)) + noise(generator);
    gt::analyzer::BandFilterBank filters(sampleRate);
    std::size_t blocks = 0;
    for (auto _ : state) {
        filters.process(block);
        // A measurement a second, as the sound card's capture takes them.
        if (++blocks % 10 == 0) benchmark::DoNotOptimize(filters.takeMeanSquares());
    }
    state.counters["audio_s_per_s"] = benchmark::Counter(static_cast<double>(blockSamples) / sampleRate,
                                                         benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(bandFiltersOnABlock)->Unit(benchmark::kMicrosecond);

}  // namespace
