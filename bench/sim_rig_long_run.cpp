// A thousand hours of the reading cycle's ticks on the simulated rig, its controller spoken to
// in process: every 5 s a recording of both encoders ("RC 1", polled with "RC?" every 20 ms)
// and its two uploads, and every minute the drive's speed and one acquisition's worth of the
// analog inputs (64 scans of seven inputs at 20 scans a second). The pair runs at 1000 RPM
// under 100 in-lb of brake. Reported: the time per tick, and the memory held after 100 hours
// and after 1000, which stay alike when nothing grows with the test's length (after a tenth
// and at the end of a short run).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>

#include "sim/controller/controller_interpreter.h"
#include "sim/rig/analog_inputs.h"
#include "sim/rig/rig_signals.h"

namespace {

constexpr double tickSeconds = 5;
constexpr int ticksPerMinute = 12;
// GT_BENCH_SHORT (CI's short run) makes it ten hours: enough to see that it runs.
const std::int64_t ticks = (std::getenv("GT_BENCH_SHORT") ? 10 : 1000) * 3600 / 5;

// What the process holds in memory now, from Linux's account of it.
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

struct Input {
    std::int32_t channel;
    std::uint32_t flags;
};
constexpr std::array<Input, 7> scan{
    {{1, 0x700000}, {1, 0x701000}, {2, 0x700000}, {2, 0x701000}, {3, 0x700008}, {4, 0x700108}, {5, 0x700108}}};

void ThousandHoursOfTicks(benchmark::State& state) {
    for (auto _ : state) {
        gt::sim::SimulatedRig rig;
        gt::sim::RigSignals signals{rig};
        gt::sim::ControllerInterpreter controller{rig};
        rig.setGearTeeth(32, 32);
        double t = 0;
        for (const char* command : {"DM XM[129],XA[129]", "RA XM[],XA[]", "RD _TPX,_TPY", "SHX", "JGX=68267", "BGX",
                                    "KPY=0", "KDY=0", "SHY", "OFY=1.2776"})
            controller.execute(command, t);

        double residentAt100Hours = 0;
        for (std::int64_t tick = 1; tick <= ticks; ++tick) {
            t = static_cast<double>(tick) * tickSeconds;
            controller.execute("RC 1", t);
            int polls = 0;
            do t += 0.02;
            while (controller.execute("RC?", t).text != "0\r\n:" && ++polls < 100);
            benchmark::DoNotOptimize(controller.execute("QU XM[],,,1", t));
            benchmark::DoNotOptimize(controller.execute("QU XA[],,,1", t));
            if (tick % ticksPerMinute == 0) {
                benchmark::DoNotOptimize(controller.execute("TVX", t));
                for (int s = 0; s < 64; ++s)
                    for (const auto& input : scan)
                        benchmark::DoNotOptimize(signals.sample(input.channel, input.flags, t + s / 20.0));
            }
            if (tick == ticks / 10) residentAt100Hours = residentMegabytes();
        }
        state.counters["resident_MB_100h"] = residentAt100Hours;
        state.counters["resident_MB_1000h"] = residentMegabytes();
        state.counters["wear_counts"] = rig.wearCounts();
        state.counters["commands"] =
            static_cast<double>(controller.logSince(std::numeric_limits<std::uint64_t>::max()).next);
    }
    state.counters["per_tick"] = benchmark::Counter(
        static_cast<double>(ticks), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ThousandHoursOfTicks)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
