// How long the virtual-time host takes to run a long test's worth of timers: 100 hours of
// program time with the reading cycle's 5 s timer and the seal pause's 60 s timer.
#include <benchmark/benchmark.h>

#include "core/virtual_host.h"

namespace {

void HundredHoursOfTimers(benchmark::State& state) {
    for (auto _ : state) {
        gt::VirtualHost host(46027.0);
        long ticks = 0;
        gt::Timer reading(
            host, [&] { ++ticks; }, 5000);
        gt::Timer sealPause(
            host, [&] { ++ticks; }, 60000);
        reading.setEnabled(true);
        sealPause.setEnabled(true);
        host.runUntil([] { return false; }, 100 * 3600.0);
        benchmark::DoNotOptimize(ticks);
        state.counters["ticks"] = static_cast<double>(ticks);
    }
}
BENCHMARK(HundredHoursOfTimers)->Unit(benchmark::kMillisecond);

}  // namespace
