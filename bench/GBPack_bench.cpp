// The compressor's fast search (the library's suffix trees) against the plain search it must agree
// with, on tile-like, random and periodic data of 4, 16 and 64 KiB; 1 MiB inputs of every
// generated kind, including those that make an unbounded hash-chain search quadratic (long runs,
// short periods, near repeats); the cost per byte from 16 KiB to 4 MiB; and decoding against
// memcpy. A candidate search, the hash chains of GBPackHashChains.h, runs beside the fast one for
// one release. Every pair runs in the same process and the summary after the table prints the
// ratios; each plain and hash-chain benchmark also checks that it gives the library's stream.
#include <pixlark/GBPack.h>

#include "../tests/pixlark/GBPackOracle.h"
#include "GBPackHashChains.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Every allocation of the process goes through these, so that a benchmark can read the peak heap
// of one call. Each block carries its size in a 16-byte header (keeping new's alignment); they are
// not inlined, so that the compiler does not pair the malloc and free inside with new and delete.
namespace {
size_t HeapInUse = 0;
size_t HeapPeak = 0;
} // namespace

[[gnu::noinline]] void* operator new(size_t size)
{
    auto* block = static_cast<size_t*>(std::malloc(size + 16));
    if (!block)
        throw std::bad_alloc();
    *block = size;
    HeapInUse += size;
    HeapPeak = std::max(HeapPeak, HeapInUse);
    return reinterpret_cast<char*>(block) + 16;
}
void* operator new[](size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept
{
    if (!p)
        return;
    auto* block = reinterpret_cast<size_t*>(static_cast<char*>(p) - 16);
    HeapInUse -= *block;
    std::free(block);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

namespace {

using gbpack_oracle::Bytes;

Bytes Generate(const std::string& kind, size_t n)
{
    if (kind == "periodic")
        return gbpack_oracle::Periodic(n, 48, 1);
    if (kind == "zeros")
        return Bytes(n, 0);
    if (kind.starts_with("period_"))
        return gbpack_oracle::Periodic(n, std::stoul(kind.substr(7)), 1);
    for (gbpack_oracle::NamedInput& input : gbpack_oracle::Kinds(n, 1))
        if (input.Name == kind)
            return std::move(input.Data);
    std::fprintf(stderr, "no input kind %s\n", kind.c_str());
    std::abort();
}

// The heap that packing input takes at its peak, beyond what the caller holds (the input and an
// output buffer of GBPackBound bytes): the search's own structures.
size_t SearchHeap(const Bytes& input)
{
    Bytes out(static_cast<size_t>(pixlark::GBPackBound(static_cast<int32_t>(input.size()))));
    const size_t before = HeapInUse;
    HeapPeak = before;
    pixlark::GBPackBuf(input.data(), static_cast<int32_t>(input.size()), out.data(), static_cast<int32_t>(out.size()));
    return HeapPeak - before;
}

void PackFast(benchmark::State& state, const Bytes& input)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(pixlark::GBPack(input));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
    state.counters["heap_per_byte"] = static_cast<double>(SearchHeap(input)) / static_cast<double>(input.size());
}

// Packing with another search (the plain one, or the hash chains); each must give the library's
// stream.
void PackOther(benchmark::State& state, const Bytes& input, Bytes (*pack)(std::span<const uint8_t>))
{
    Bytes stream;
    for (auto _ : state) {
        stream = pack(input);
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
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (run.error_occurred || (aggregate && run.aggregate_name != "median" && run.aggregate_name != "min"))
                continue;
            const std::string& name = run.run_name.function_name;
            const double ns = run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (!aggregate || run.aggregate_name == "median")
                Times[name] = ns;
            if (!aggregate || run.aggregate_name == "min")
                Fastest[name] = ns;
            if (auto heap = run.counters.find("heap_per_byte"); heap != run.counters.end())
                HeapPerByte[name.substr(name.find('/', 5) + 1)] = heap->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Times; // the median where repeated
    std::map<std::string, double> Fastest; // the fastest run where repeated
    std::map<std::string, double> HeapPerByte; // by input ("tile_like/1048576"), of the fast search
};

// Inputs outlive the registered benchmarks, which refer to them.
std::map<std::string, Bytes>& Inputs()
{
    static std::map<std::string, Bytes> inputs;
    return inputs;
}

const char* const SearchKinds[] = {"tile_like", "random", "periodic"};
const size_t SearchSizes[] = {4096, 16384, 65536};
// Every generated kind, and the degenerate inputs where a search that walks all candidates of a
// hash chain goes quadratic: one byte throughout, periods of 2 and 3.
const char* const LargeKinds[] = {"tile_like",       "random",       "periodic", "long_runs", "byte_pairs",
                                  "repeated_blocks", "near_repeats", "zeros",    "period_2",  "period_3"};
// The cost per byte must not grow with the input: these sizes beside the 1 MiB ones.
const char* const ScaleKinds[] = {"tile_like", "random"};
const size_t ScaleSizes[] = {size_t{16} << 10, size_t{64} << 10, size_t{256} << 10, size_t{4} << 20};
const char* const DecodeKinds[] = {"tile_like", "random", "long_runs"};
constexpr size_t Large = size_t{1} << 20;
constexpr int DecodeRepetitions = 5;

double Fastest(const std::vector<double>& times) { return *std::ranges::min_element(times); }

// pack/fast and pack/hash_chains of one input; with --benchmark_repetitions, the fastest run too.
void RegisterPacking(const std::string& key, const Bytes& input)
{
    const benchmark::TimeUnit unit = input.size() > 100000 ? benchmark::kMillisecond : benchmark::kMicrosecond;
    benchmark::RegisterBenchmark(("pack/fast/" + key).c_str(), PackFast, input)
        ->Unit(unit)
        ->ComputeStatistics("min", Fastest);
    // FIXME: the hash chains' benchmarks go with GBPackHashChains.h in the next release.
    benchmark::RegisterBenchmark(("pack/hash_chains/" + key).c_str(), PackOther, input, &gbpack_hash_chains::Pack)
        ->Unit(unit)
        ->ComputeStatistics("min", Fastest);
}

void RegisterAll()
{
    for (const char* kind : SearchKinds)
        for (size_t size : SearchSizes) {
            const std::string key = std::string(kind) + "/" + std::to_string(size);
            const Bytes& input = Inputs()[key] = Generate(kind, size);
            RegisterPacking(key, input);
            benchmark::RegisterBenchmark(("pack/plain/" + key).c_str(), PackOther, input, &gbpack_oracle::Pack)
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(0.05);
        }
    for (const char* kind : LargeKinds) {
        const std::string key = std::string(kind) + "/" + std::to_string(Large);
        RegisterPacking(key, Inputs()[key] = Generate(kind, Large));
    }
    for (const char* kind : ScaleKinds)
        for (size_t size : ScaleSizes) {
            const std::string key = std::string(kind) + "/" + std::to_string(size);
            if (!Inputs().contains(key))
                RegisterPacking(key, Inputs()[key] = Generate(kind, size));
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

void PrintSummary(const std::map<std::string, double>& t, const std::map<std::string, double>& fastest,
                  const std::map<std::string, double>& heap)
{
    auto time = [&](const std::string& name) {
        auto it = t.find(name);
        return it == t.end() ? 0.0 : it->second;
    };
    // MB/s (10^6 bytes a second) from a time per iteration in ns.
    auto speed = [](size_t bytes, double ns) { return ns > 0 ? static_cast<double>(bytes) * 1e3 / ns : 0.0; };
    std::printf("\nplain search / fast search (same stream), by input:\n");
    for (const char* kind : SearchKinds)
        for (size_t size : SearchSizes) {
            const std::string key = std::string(kind) + "/" + std::to_string(size);
            if (time("pack/fast/" + key) > 0 && time("pack/plain/" + key) > 0)
                std::printf("  %-22s %10.1fx\n", key.c_str(), time("pack/plain/" + key) / time("pack/fast/" + key));
        }
    auto fastestTime = [&](const std::string& name) {
        auto it = fastest.find(name);
        return it == fastest.end() ? 0.0 : it->second;
    };
    std::printf("\npacking 1 MiB, MB/s (median, fastest run): fast search, the hash chains (a candidate);\n"
                "heap of the fast search per input byte:\n");
    for (const char* kind : LargeKinds) {
        const std::string key = std::string(kind) + "/" + std::to_string(Large);
        const double fast = time("pack/fast/" + key), chains = time("pack/hash_chains/" + key);
        if (fast > 0)
            std::printf("  %-16s %7.1f ms  %6.1f MB/s (%6.1f)   hash chains %5.1f MB/s (%5.1f)   %4.1fx   %5.2f\n",
                        kind, fast / 1e6, speed(Large, fast), speed(Large, fastestTime("pack/fast/" + key)),
                        speed(Large, chains), speed(Large, fastestTime("pack/hash_chains/" + key)),
                        chains > 0 ? chains / fast : 0.0, heap.contains(key) ? heap.at(key) : 0.0);
    }
    std::printf("\ncost per byte by input size, ns (fast search / hash chains):\n");
    for (const char* kind : ScaleKinds) {
        std::printf("  %-22s", kind);
        std::vector<size_t> sizes(std::begin(ScaleSizes), std::end(ScaleSizes));
        sizes.push_back(Large);
        std::ranges::sort(sizes);
        for (size_t size : sizes) {
            const std::string key = std::string(kind) + "/" + std::to_string(size);
            std::printf("  %zu KiB %5.1f / %5.1f", size >> 10, time("pack/fast/" + key) / static_cast<double>(size),
                        time("pack/hash_chains/" + key) / static_cast<double>(size));
        }
        std::printf("\n");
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
    PrintSummary(reporter.Times, reporter.Fastest, reporter.HeapPerByte);
    benchmark::Shutdown();
    return 0;
}
