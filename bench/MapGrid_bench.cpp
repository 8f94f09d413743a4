// TMapGrid painting on a 1920 x 1080 grid against memset of the same 1920 x 1080 x 4 bytes: a
// full repaint (frame, cells into the surface, the copy to the window, the number strips) at
// zoom 1, 2 and 4, the redraw of the tile area after the host changed one tile, and the
// one-cell redraw of a right-button selection. Prints each one's throughput as a fraction of
// memset's, for the minimum and the median of the repetitions.
#include "SurfaceBench.h"

#include <corvane/ShadowCanvas.h>
#include <pixlark/ColorController.h>
#include <pixlark/MapGrid.h>
#include <platform/base/List.h>
#include <platform/graphics/Bitmap.h>
#include <platform/ui/Application.h>
#include <platform/ui/Form.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t W = 1920, H = 1080;
constexpr size_t Bytes = size_t(W) * H * 4;
constexpr int32_t Repetitions = 15;

void SetBytes(benchmark::State& state) { state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Bytes)); }

double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// How the cells of the map vary: every cell unlike its neighbours (tile, colour group, flags and
// palette override cycling at different periods), or as maps are drawn: one background tile,
// a brick wall every eighth row and column and a few other tiles.
enum TMapKind : uint8_t { mkVaried, mkTypical };

pixlark::TGBMapCell CellOf(TMapKind Kind, int32_t c, int32_t r, int32_t i)
{
    if (Kind == mkVaried)
        return {static_cast<uint16_t>(i % 16), static_cast<uint8_t>(i % 3), static_cast<uint8_t>(i % 4 << 4),
                static_cast<uint16_t>(i % 5)};
    if (c % 8 == 0 || r % 8 == 0)
        return {4, 1, 0, 0};
    if ((c * 7 + r * 13) % 23 == 0)
        return {static_cast<uint16_t>(5 + (c + r) % 4), 0, static_cast<uint8_t>(c % 2 << 4), 0};
    return {13, 0, 0, 0};
}

// A map grid filling a 1920 x 1080 headless window over a 256 x 160 map of 16 tiles, in a
// Game Boy Color mode with grid lines, double markers and colour groups on.
class TScene {
public:
    TScene(int32_t Zoom, TMapKind Kind) : Controller(Device.GetCanvas().GetHandle())
    {
        platform::Application->SetBackendName("headless");
        pixlark::TGBColorSets sets{};
        for (int32_t i = 0; i < 32; ++i)
            sets[i] = platform::RGB(static_cast<uint8_t>(30 * (i / 4)), static_cast<uint8_t>(60 * (i % 4)), 90);
        Controller.SetCGBSets(sets);
        Controller.ColorMode = pixlark::gbcmGBC;
        pixlark::GBColorController = &Controller;
        for (int32_t n = 0; n < 16; ++n) {
            Records.push_back(std::make_unique<pixlark::TGBTile>());
            for (int32_t p = 0; p < 32 * 32; ++p)
                Records.back()->Pixels[p] = static_cast<uint8_t>((p + p / 32 + n) % 4);
            Records.back()->ColorSet[0] = static_cast<uint8_t>(n % 8);
            Tiles.Add(Records.back().get());
        }
        Map.SetBounds(256, 160, false);
        for (int32_t i = 0; i < Map.Width * Map.Height; ++i)
            Map.Cells[i] = CellOf(Kind, i % Map.Width, i / Map.Width, i);
        Form = std::make_unique<platform::TForm>(nullptr);
        Form->SetBounds(0, 0, W, H);
        Grid = new pixlark::TMapGrid(Form.get());
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, W, H);
        Grid->Loaded();
        Grid->Grid = Grid->DoubleMarkers = Grid->PropColors = true;
        Grid->SetTileData(&Tiles);
        Grid->SetTileBounds(8, 8);
        Grid->SetMapData(&Map);
        Grid->SetZoomFactor(Zoom);
        Form->Show();
        platform::Application->ProcessMessages();
    }
    ~TScene()
    {
        Form.reset();
        pixlark::GBColorController = nullptr;
    }

    platform::TBitmap Device;
    pixlark::TGBColorController Controller;
    std::vector<std::unique_ptr<pixlark::TGBTile>> Records;
    platform::TList Tiles;
    pixlark::TGBMapType Map;
    std::unique_ptr<platform::TForm> Form;
    pixlark::TMapGrid* Grid = nullptr;
};

void BM_Memset(benchmark::State& state) { bench::MemsetBytes(state, Bytes); }

void BM_FullRepaint(benchmark::State& state)
{
    TScene scene(static_cast<int32_t>(state.range(0)), static_cast<TMapKind>(state.range(1)));
    for (auto _ : state) {
        scene.Grid->Paint();
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

// The least any full repaint with one copy to the window does: a surface of the tile area's
// size written once (memset) and copied to the window once, nothing drawn. Its share of
// memset's throughput is the ceiling of the full repaints above.
void BM_WriteAndCopy(benchmark::State& state)
{
    TScene scene(2, mkTypical);
    using pixlark::TMapGrid;
    const int32_t sw = scene.Grid->GetVertBar().GetLeft() - 1 - TMapGrid::AreaLeft;
    const int32_t sh = scene.Grid->GetHorzBar().GetTop() - 1 - TMapGrid::AreaTop;
    corvane::TShadowCanvas surface(sw, sh);
    for (auto _ : state) {
        std::memset(surface.GetPixelMemory(), 0x5A, size_t(sw) * size_t(sh) * 4);
        surface.Draw(scene.Grid->GetCanvas().GetHandle(), TMapGrid::AreaLeft, TMapGrid::AreaTop);
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

// What a map editor does when the tile editor changed a tile: the tile area drawn again.
void BM_TileChanged(benchmark::State& state)
{
    TScene scene(static_cast<int32_t>(state.range(0)), static_cast<TMapKind>(state.range(1)));
    uint8_t& pixel = scene.Records[3]->Pixels[2 * 32 + 5];
    for (auto _ : state) {
        pixel = static_cast<uint8_t>((pixel + 1) % 4);
        scene.Grid->PaintSelected();
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

// A right-button selection moving between two cells: two single cells drawn and copied.
void BM_OneCellSelection(benchmark::State& state)
{
    TScene scene(static_cast<int32_t>(state.range(0)), static_cast<TMapKind>(state.range(1)));
    int32_t column = 0;
    for (auto _ : state) {
        column = column == 3 ? 4 : 3;
        scene.Grid->SetSelectedTile(column, 2, platform::mbRight);
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void Configure(benchmark::internal::Benchmark* b)
{
    b->Repetitions(Repetitions)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", Min)
        ->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Memset)->Apply(Configure);
void ZoomsAndMaps(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"zoom", "typical"});
    for (const int64_t kind : {mkVaried, mkTypical})
        for (const int64_t zoom : {1, 2, 4})
            b->Args({zoom, kind});
    Configure(b);
}

BENCHMARK(BM_WriteAndCopy)->Apply(Configure);
BENCHMARK(BM_FullRepaint)->Apply(ZoomsAndMaps);
BENCHMARK(BM_TileChanged)->Apply(ZoomsAndMaps);
BENCHMARK(BM_OneCellSelection)->ArgNames({"zoom", "typical"})->Args({2, mkVaried})->Apply(Configure);

// The console report, then each benchmark's throughput (same bytes each) as a fraction of
// memset's, from the minimum and the median time of the repetitions.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate)
                Times[Name(run)][run.aggregate_name] = run.GetAdjustedRealTime();
    }
    void PrintRatios() const
    {
        const auto reference = Times.find("BM_Memset");
        if (reference == Times.end())
            return;
        std::printf("\n%-38s %10s %10s %12s %12s\n", "of memset's throughput", "min us", "median us", "at min",
                    "at median");
        for (const auto& [name, stats] : Times) {
            const double min = stats.at("min"), median = stats.at("median");
            std::printf("%-38s %10.1f %10.1f %12.2f %12.2f\n", name.c_str(), min, median,
                        reference->second.at("min") / min, reference->second.at("median") / median);
        }
    }

private:
    // The benchmark and its argument, without the repetitions.
    static std::string Name(const Run& run)
    {
        return run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
    }

    std::map<std::string, std::map<std::string, double>> Times;
};

} // namespace

int main(int argc, char** argv) { return bench::RunWithRatios<TRatioReporter>(argc, argv); }
