// The wear forecast's cost for one record with the window full, as every record of a long test
// finds it: at most the records of the last six hours, whatever the length of the test.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "aids/wear_forecast.h"
#include "aids/wear_trend.h"

namespace {

void ForecastOneRecordWithTheWindowFull(benchmark::State& state) {
    std::mt19937 random(1);
    std::normal_distribution<double> scatter(0, 0.0005);
    const auto records = static_cast<std::size_t>(state.range(0));
    std::vector<gt::Readings::WearPoint> points;
    for (std::size_t i = 0; i < records; ++i) {
        const double hours = 1000 + i / 60.0;
        points.push_back({hours, 0.02 + 0.000625 * (hours - 1000) + scatter(random)});
    }
    for (auto _ : state) benchmark::DoNotOptimize(gt::hoursUntilWearLimit(points, 0.125));
}
BENCHMARK(ForecastOneRecordWithTheWindowFull)->Arg(60)->Arg(gt::wearForecastRecords)->Unit(benchmark::kMillisecond);

}  // namespace
