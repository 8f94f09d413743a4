// TShadowCanvas drawing against the memory bandwidth of the same work done by memset/memcpy
// on a 1920 x 1080 surface (8 MB): the fill and blit paths should stay within a small factor.
#include <corvane/ShadowCanvas.h>

#include "SurfaceBench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Times a whole-surface fill, the same fill made of rows, and a copy to a window surface, next to
// plain memset and memcpy. Each benchmark counts the same W * H * 4 bytes per iteration, so a
// ratio of two times is also a ratio of bandwidths. The reporter keeps the times by benchmark name
// while the runs finish, and main's runner has it print the ratios after the last one.
constexpr int32_t W = 1920, H = 1080;
constexpr size_t Bytes = size_t(W) * H * 4;

void SetBytes(benchmark::State& state) { state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Bytes)); }

void BM_MemsetSurface(benchmark::State& state) { bench::MemsetBytes(state, Bytes); }
BENCHMARK(BM_MemsetSurface);

void BM_RectangleSized(benchmark::State& state)
{
    corvane::TShadowCanvas surface(W, H);
    uint32_t color = 0;
    for (auto _ : state) {
        surface.RectangleSized(0, 0, W, H, ++color);
        // Together these two calls make the pixels count as observed, so the compiler cannot drop
        // the writes as unused.
        benchmark::DoNotOptimize(surface.GetPixelMemory());
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}
BENCHMARK(BM_RectangleSized);

void BM_HorLine(benchmark::State& state) // every row of the surface as one HorLine
{
    corvane::TShadowCanvas surface(W, H);
    uint32_t color = 0;
    for (auto _ : state) {
        // The colour changes once per pass, not per row, so all H lines of one iteration share it.
        ++color;
        for (int32_t y = 0; y < H; ++y)
            surface.HorLine(0, y, W, color);
        benchmark::DoNotOptimize(surface.GetPixelMemory());
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}
BENCHMARK(BM_HorLine);

void BM_MemcpySurface(benchmark::State& state)
{
    // Both vectors are written here, before timing starts, so the loop doesn't pay for first
    // touching their pages.
    std::vector<uint32_t> from(size_t(W) * H, 1), to(size_t(W) * H);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), Bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}
BENCHMARK(BM_MemcpySurface);

void BM_Draw(benchmark::State& state) // the whole shadow canvas onto a window-sized surface
{
    corvane::TShadowCanvas surface(W, H);
    // Filled once outside the loop, so only Draw is timed.
    surface.RectangleSized(0, 0, W, H, 0x123456);
    platform::TSurface window;
    window.Resize(W, H);
    platform::TCanvas canvas;
    canvas.SetTarget(&window);
    for (auto _ : state) {
        surface.Draw(canvas.GetHandle(), 0, 0);
        benchmark::DoNotOptimize(window.Pixels.data());
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}
BENCHMARK(BM_Draw);

// The console report, then each drawing benchmark's bandwidth as a fraction of its reference's.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Repetitions under one name overwrite each other and the last stays; aggregates carry a
        // suffix in their name and so get entries of their own.
        for (const Run& run : runs)
            Times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void PrintRatios() const
    {
        // These strings must match the registered function names, or the pair is silently skipped,
        // as it is when a filter leaves out either benchmark.
        const std::pair<const char*, const char*> pairs[] = {{"BM_RectangleSized", "BM_MemsetSurface"},
                                                             {"BM_HorLine", "BM_MemsetSurface"},
                                                             {"BM_Draw", "BM_MemcpySurface"}};
        for (auto [ours, reference] : pairs) {
            auto a = Times.find(ours), b = Times.find(reference);
            // Reference time over own time: 1 ms for memset against 2 ms here prints 0.50. The + 3
            // skips "BM_".
            if (a != Times.end() && b != Times.end())
                std::printf("%-18s at %.2f of %s bandwidth\n", ours + 3, b->second / a->second, reference + 3);
        }
    }

private:
    std::map<std::string, double> Times;
};

} // namespace

int main(int argc, char** argv) { return bench::RunWithRatios<TRatioReporter>(argc, argv); }
