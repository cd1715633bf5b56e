// Framing a long controller answer that arrives in 4 KB pieces, as the TCP client reads it: the
// cost per byte stays flat as the answer grows, since every byte is looked at once.

#include <benchmark/benchmark.h>

#include <string>

#include "net/controller_reply.h"

namespace {

void FrameAnAnswerArrivingInPieces(benchmark::State& state) {
    std::string answer;
    while (answer.size() < static_cast<std::size_t>(state.range(0)))
        answer += "1024.0000, 2048.0000, -4096.0000, 8192.0000\r\n";
    answer += ":";
    constexpr std::size_t piece = 4096;
    for (auto _ : state) {
        std::string received;
        std::size_t scanned = 0;
        for (std::size_t at = 0; at < answer.size(); at += piece) {
            received.append(answer, at, piece);
            if (auto framed = gt::frameReply(received, ':', scanned)) benchmark::DoNotOptimize(framed->length);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(answer.size()));
}
BENCHMARK(FrameAnAnswerArrivingInPieces)->RangeMultiplier(4)->Range(16 << 10, 1 << 20);

}  // namespace
