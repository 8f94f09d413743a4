// What the surface benchmarks share: memset of the surface's bytes, the reference every drawing
// path is measured against, and a main that runs the benchmarks with a reporter that prints
// its comparison after the console report.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace bench {

// memset of Bytes bytes per iteration, reported as Bytes per iteration.
inline void MemsetBytes(benchmark::State& state, size_t Bytes)
{
    std::vector<uint8_t> memory(Bytes);
    for (auto _ : state) {
        std::memset(memory.data(), 0x5A, Bytes);
        benchmark::DoNotOptimize(memory.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Bytes));
}

// Runs what the command line selects with a console reporter that has PrintRatios().
template <class TReporter>
int RunWithRatios(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
