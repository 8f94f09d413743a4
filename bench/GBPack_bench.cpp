// The compressor's fast search against the plain search it must agree with, on tile-like, random
// and periodic data of 4, 16 and 64 KiB; 1 MiB inputs of every generated kind, including those
// that make an unbounded hash-chain search quadratic; and decoding against memcpy. Every pair runs
// in the same process and the summary after the table prints the ratios. Each plain benchmark
// also checks that both searches give the same stream.
#include <pixlark/GBPack.h>

#include "../tests/pixlark/GBPackOracle.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace {

using gbpack_oracle::Bytes;

Bytes Generate(const std::string& kind, size_t n)
{
    if (kind == "periodic")
        return gbpack_oracle::Periodic(n, 48, 1);
    for (gbpack_oracle::NamedInput& input : gbpack_oracle::Kinds(n, 1))
        if (input.Name == kind)
            return std::move(input.Data);
    std::fprintf(stderr, "no input kind %s\n", kind.c_str());
    std::abort();
}

void PackFast(benchmark::State& state, const Bytes& input)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(pixlark::GBPack(input));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

void PackPlain(benchmark::State& state, const Bytes& input)
{
    Bytes stream;
    for (auto _ : state) {
        stream = gbpack_oracle::Pack(input);
        benchmark::DoNotOptimize(stream.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
    if (stream != pixlark::GBPack(input))
        state.SkipWithError("the fast search gave a different stream");
}

void Unpack(benchmark::State& state, const Bytes& stream, size_t outSize)
{
    Bytes out(outSize);
    for (auto _ : state) {
        benchmark::DoNotOptimize(pixlark::GBUnpackBuf(stream.data(), static_cast<int32_t>(stream.size()), out.data(),
                                                      static_cast<int32_t>(out.size())));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * outSize));
}

// Calls f(code, payload) for each item of a well-formed stream: the code byte's kind says how many
// payload bytes follow it.
template <typename F>
void ForEachItem(const Bytes& stream, F f)
{
    for (size_t at = 0; at < stream.size() && stream[at] != 0;) {
        const uint8_t code = stream[at];
        const size_t count = (code & 0x3Fu) + 1;
        const size_t payload[4] = {1, 2, 2, count};
        f(code, &stream[at + 1]);
        at += 1 + payload[code >> 6];
    }
}

// The stream's copies alone, parsed beforehand into distances and counts, with no checks and no
// other items: what moving the bytes costs per item without any decoding around it. Not
// decoders: with one 16-byte move each, copies longer than 16 bytes are cut short; moving
// "as needed" adds the second 16-byte move those copies take (up to 32 bytes).
enum class Moves { One, AsNeeded };

void CopiesOnly(benchmark::State& state, const Bytes& stream, size_t outSize, Moves moves)
{
    std::vector<uint32_t> distances;
    std::vector<uint8_t> counts;
    ForEachItem(stream, [&](uint8_t code, const uint8_t* payload) {
        if (code >> 6 == 2) {
            distances.push_back(65536 - (payload[0] | payload[1] << 8));
            counts.push_back(static_cast<uint8_t>((code & 0x3Fu) + 1));
        }
    });
    // 64 KiB in front, so that every source lies inside the buffer.
    Bytes out(65536 + outSize + 32);
    for (auto _ : state) {
        uint8_t* o = out.data() + 65536;
        for (size_t i = 0; i < distances.size(); ++i) {
            std::memcpy(o, o - distances[i], 16);
            if (moves == Moves::AsNeeded && counts[i] > 16)
                std::memcpy(o + 16, o + 16 - distances[i], 16);
            o += counts[i];
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * outSize));
    state.counters["copies"] = static_cast<double>(distances.size());
}

void Memcpy(benchmark::State& state, const Bytes& source)
{
    Bytes out(source.size());
    for (auto _ : state) {
        std::memcpy(out.data(), source.data(), source.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}

// Keeps every benchmark's real time per iteration (ns) for the summary: the median where it was
// repeated, else its one run.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!run.error_occurred && (median || run.run_type == Run::RT_Iteration))
                Times[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Times;
};

// Inputs outlive the registered benchmarks, which refer to them.
std::map<std::string, Bytes>& Inputs()
{
    static std::map<std::string, Bytes> inputs;
    return inputs;
}

const char* const SearchKinds[] = {"tile_like", "random", "periodic"};
const size_t SearchSizes[] = {4096, 16384, 65536};
const char* const LargeKinds[] = {"tile_like",  "random",          "periodic",    "long_runs",
                                  "byte_pairs", "repeated_blocks", "near_repeats"};
const char* const DecodeKinds[] = {"tile_like", "random", "long_runs"};
constexpr size_t Large = size_t{1} << 20;
constexpr int DecodeRepetitions = 5;

void RegisterAll()
{
    for (const char* kind : SearchKinds)
        for (size_t size : SearchSizes) {
            const std::string key = std::string(kind) + "/" + std::to_string(size);
            const Bytes& input = Inputs()[key] = Generate(kind, size);
            benchmark::RegisterBenchmark(("pack/fast/" + key).c_str(), PackFast, input)->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("pack/plain/" + key).c_str(), PackPlain, input)
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(0.05);
        }
    for (const char* kind : LargeKinds) {
        const std::string key = std::string(kind) + "/" + std::to_string(Large);
        const Bytes& input = Inputs()[key] = Generate(kind, Large);
        benchmark::RegisterBenchmark(("pack/fast/" + key).c_str(), PackFast, input)->Unit(benchmark::kMillisecond);
    }
    for (const char* kind : DecodeKinds) {
        const std::string key = std::string(kind) + "/" + std::to_string(Large);
        const Bytes& input = Inputs()[key];
        const Bytes& stream = Inputs()["stream/" + key] = pixlark::GBPack(input);
        // Decoding and memcpy take turns and are repeated: their times vary from run to run.
        benchmark::RegisterBenchmark(("unpack/" + key).c_str(), Unpack, stream, input.size())
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(DecodeRepetitions)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("memcpy/" + key).c_str(), Memcpy, input)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(DecodeRepetitions)
            ->ReportAggregatesOnly(true);
    }
    const std::string tiles = "tile_like/" + std::to_string(Large);
    for (auto [name, moves] : {std::pair{"one_move", Moves::One}, std::pair{"as_needed", Moves::AsNeeded}})
        benchmark::RegisterBenchmark(("copies_only/" + std::string(name) + "/" + tiles).c_str(), CopiesOnly,
                                     Inputs()["stream/" + tiles], Large, moves)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(DecodeRepetitions)
            ->ReportAggregatesOnly(true);
}

size_t CountItems(const Bytes& stream)
{
    size_t items = 0;
    ForEachItem(stream, [&](uint8_t, const uint8_t*) { ++items; });
    return items;
}

void PrintSummary(const std::map<std::string, double>& t)
{
    auto time = [&](const std::string& name) {
        auto it = t.find(name);
        return it == t.end() ? 0.0 : it->second;
    };
    std::printf("\nplain search / fast search (same stream), by input:\n");
    for (const char* kind : SearchKinds)
        for (size_t size : SearchSizes) {
            const std::string key = std::string(kind) + "/" + std::to_string(size);
            if (time("pack/fast/" + key) > 0 && time("pack/plain/" + key) > 0)
                std::printf("  %-22s %10.1fx\n", key.c_str(), time("pack/plain/" + key) / time("pack/fast/" + key));
        }
    std::printf("\npacking 1 MiB (fast search):\n");
    for (const char* kind : LargeKinds) {
        const double ns = time("pack/fast/" + std::string(kind) + "/" + std::to_string(Large));
        if (ns > 0)
            std::printf("  %-22s %10.1f ms%s\n", kind, ns / 1e6, ns < 1e9 ? "" : "  (over one second)");
    }
    // Decoding costs per item as much as per byte: every item needs its own moves (a short copy
    // two 16-byte moves), so a stream of short copies stays far from memcpy: ns/item shows it.
    std::printf("\ndecoding speed / memcpy speed of the same output, 1 MiB inputs (medians of %d runs):\n",
                DecodeRepetitions);
    for (const char* kind : DecodeKinds) {
        const std::string key = std::string(kind) + "/" + std::to_string(Large);
        const Bytes& stream = Inputs()["stream/" + key];
        const size_t items = CountItems(stream);
        if (time("unpack/" + key) > 0 && time("memcpy/" + key) > 0)
            std::printf("  %-22s %10.2f  (stream of %zu bytes, %zu items, %.2f ns per item)\n", kind,
                        time("memcpy/" + key) / time("unpack/" + key), stream.size(), items,
                        time("unpack/" + key) / static_cast<double>(std::max<size_t>(items, 1)));
    }
    const std::string tiles = "tile_like/" + std::to_string(Large);
    std::printf("\nthe tile stream's copies alone, parsed beforehand, no checks / memcpy (medians):\n");
    for (const char* name : {"one_move", "as_needed"}) {
        const double ns = time("copies_only/" + std::string(name) + "/" + tiles);
        if (ns > 0 && time("memcpy/" + tiles) > 0)
            std::printf("  %-22s %10.2f  %s\n", name, time("memcpy/" + tiles) / ns,
                        std::string_view(name) == "one_move" ? "(one 16-byte move each; long copies cut short)"
                                                             : "(a second move for copies over 16 bytes)");
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RegisterAll();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter.Times);
    benchmark::Shutdown();
    return 0;
}
