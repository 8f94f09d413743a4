// Makes the sample documents with the document classes: a tile-set document of 8x8 tiles in GBC
// colours (sample.tiles) and a map document of one screen, 20 x 18 cells, that refers to it
// (sample.tilemap), with mirrored cells, palette overrides and a "solid" property; and two forms
// as component streams for form-preview: a tile-editing form (pixel grid, tile list, showcase)
// and a map-editing form (tile list and map grid).
//   make_samples DIR           writes those four files into DIR
//   make_samples --check DIR   writes nothing; fails naming each file that differs from DIR's
#include <pixlark/GBMapDocument.h>
#include <pixlark/GBTileDocument.h>
#include <pixlark/MapGrid.h>
#include <pixlark/gbpgrd.h>
#include <pixlark/gbshow.h>
#include <pixlark/gbtlst.h>
#include <platform/base/ComponentStream.h>
#include <platform/base/Stream.h>
#include <platform/ui/Form.h>
#include <platform/ui/FormProgram.h>
#include <platform/ui/Label.h>
#include <platform/ui/Panel.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using pixlark::TColor;

// The tiles as text, '.', ':', 'o', '#' for pixel values 0 to 3, and the GBC colour set of each.
struct TSampleTile {
    const char* Rows[8];
    uint8_t ColorSet;
};

constexpr TSampleTile SampleTiles[] = {
    {{"........", "........", "........", "........", "........", "........", "........", "........"}, 0}, // sky
    {{"::::::::", ":o:::o::", "oooooooo", "o#oooo#o", "oooooooo", "ooo#oooo", "oooooooo", "o#ooo#oo"}, 1}, // grass
    {{"oooooooo", "o#ooo#oo", "oooooooo", "ooo#oooo", "oooooooo", "#oooo#oo", "oooooooo", "oo#ooooo"}, 1}, // earth
    {{"########", "#::::#::", "#::::#::", "########", "::#::::#", "::#::::#", "########", "#::::#::"}, 2}, // bricks
    {{"........", "...:::..", "..:ooo:.", ".:oooooo", ":ooooooo", ":ooooooo", ".:::::::", "........"}, 3}, // cloud
    {{".......:", "......:o", ".....:oo", "....:ooo", "...:oooo", "..:ooooo", ".:oooooo", ":ooooooo"}, 1}, // slope
    {{"..####..", ".#::::#.", "#:oo:::#", "#:o::::#", "#::::::#", "#:::::o#", ".#::oo#.", "..####.."}, 4}, // ball
    {{"...o....", "..ooo...", "...o....", "...:....", ".:.:....", "..::.:..", "...::...", "...:...."}, 1}, // flower
};

constexpr TColor Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

// Colours k = 0..3 of GBC colour sets 0..4: sky, ground, bricks, cloud, ball.
constexpr TColor SampleColors[5][4] = {
    {Rgb(0xE0, 0xF0, 0xFF), Rgb(0xA0, 0xD0, 0xF8), Rgb(0x50, 0x90, 0xE0), Rgb(0x10, 0x20, 0x60)},
    {Rgb(0x90, 0xE0, 0x60), Rgb(0x40, 0xA0, 0x30), Rgb(0x90, 0x60, 0x30), Rgb(0x40, 0x28, 0x10)},
    {Rgb(0xF0, 0xD8, 0xB0), Rgb(0xD0, 0x70, 0x40), Rgb(0x90, 0x40, 0x20), Rgb(0x20, 0x10, 0x08)},
    {Rgb(0xE0, 0xF0, 0xFF), Rgb(0xFF, 0xFF, 0xFF), Rgb(0xD8, 0xE0, 0xE8), Rgb(0x80, 0x90, 0xA0)},
    {Rgb(0xE0, 0xF0, 0xFF), Rgb(0xFF, 0xE0, 0x40), Rgb(0xE0, 0x30, 0x20), Rgb(0x20, 0x10, 0x10)},
};

enum : uint16_t { Sky, Grass, Earth, Bricks, Cloud, Slope, Ball, Flower };
constexpr uint8_t MirrorX = 0x10;

void MakeTileSet(pixlark::TGBTileDocument& doc)
{
    for (const TSampleTile& sample : SampleTiles) {
        auto* tile = new pixlark::TGBTile{};
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                tile->Pixels[y * 32 + x] = static_cast<uint8_t>(std::strchr(".:o#", sample.Rows[y][x]) - ".:o#");
        tile->ColorSet[0] = tile->ColorSet[1] = sample.ColorSet;
        doc.Tiles.Tiles.Add(tile);
    }
    for (size_t s = 0; s < 5; ++s)
        std::copy(std::begin(SampleColors[s]), std::end(SampleColors[s]), doc.CGBSets.begin() + 4 * s);
    doc.ColorMode = pixlark::gbcmGBC;
}

void Put(pixlark::TGBMapType& map, int32_t c, int32_t r, uint16_t tile, uint8_t flags = 0, uint16_t palette = 0)
{
    map.Cells[r * map.Width + c] = {tile, 0, flags, palette};
}

// One screen: sky with clouds, a hill of slopes, a brick platform with a ball on it, flowers,
// grass over earth. The right half of each cloud and hill is its left half mirrored; one
// flower takes the ball's colours through a palette override.
void MakeMap(pixlark::TGBMapDocument& doc)
{
    pixlark::TGBMapType& map = doc.Map;
    map.SetBounds(20, 18, false);
    for (int32_t c : {2, 12}) {
        Put(map, c, 3, Cloud);
        Put(map, c + 1, 3, Cloud, MirrorX);
    }
    Put(map, 7, 13, Slope);
    Put(map, 8, 13, Slope, MirrorX);
    for (int32_t c = 13; c < 17; ++c)
        Put(map, c, 10, Bricks);
    Put(map, 15, 9, Ball);
    Put(map, 3, 13, Flower);
    Put(map, 5, 13, Flower, 0, 5); // GBC colour set 4 (+1)
    for (int32_t c = 0; c < 20; ++c) {
        Put(map, c, 14, Grass);
        for (int32_t r = 15; r < 18; ++r)
            Put(map, c, r, Earth);
    }
    pixlark::TGBPropDef solid{};
    solid.Name.Assign("solid");
    map.SetTileCount(static_cast<int32_t>(std::size(SampleTiles)));
    map.InsertPropDef(0, solid);
    for (uint16_t tile : {Grass, Earth, Bricks, Slope})
        map.GetPropInitVal(0)[tile] = 1;
    for (int32_t i = 0; i < map.Width * map.Height; ++i)
        map.GetPropData(0)[i] = map.GetPropInitVal(0)[map.Cells[i].Tile];
    doc.TileSetReference = "sample.tiles";
}

// A control of the form, owned and parented by it, at (Left, Top).
template <class T>
T& Place(platform::TForm& Form, const std::string& Name, int32_t Left, int32_t Top)
{
    auto* control = new T(&Form);
    control->SetName(Name);
    control->SetParent(&Form);
    control->SetBounds(Left, Top, control->GetWidth(), control->GetHeight());
    return *control;
}

void Caption(platform::TForm& Form, const std::string& Name, int32_t Left, int32_t Top, const std::string& Text)
{
    Place<platform::TLabel>(Form, Name, Left, Top).SetCaption(Text);
}

void StatusBar(platform::TForm& Form, const std::string& Text)
{
    auto& status = Place<platform::TPanel>(Form, "StatusPanel", 0, 0);
    status.SetHeight(20);
    status.SetAlign(platform::alBottom);
    status.SetAlignment(platform::taLeftJustify);
    status.SetCaption(Text);
}

Bytes Written(platform::TForm& Form)
{
    platform::TMemoryStream stream;
    platform::WriteComponentStream(stream, Form);
    return stream.GetBytes();
}

std::unique_ptr<platform::TForm> NewForm(const std::string& Name, int32_t Width, int32_t Height)
{
    auto form = std::make_unique<platform::TForm>(nullptr);
    form->SetName(Name);
    form->SetBounds(0, 0, Width, Height);
    return form;
}

// A tile list of 8 x 8 tiles, Rows high, under the caption "Tiles".
void PlaceTileList(platform::TForm& Form, int32_t Left, int32_t Rows)
{
    Caption(Form, "TilesLabel", Left, 6, "Tiles");
    auto& list = Place<pixlark::TGBTileList>(Form, "TileList", Left, 24);
    list.SetTileSize(pixlark::gbts8x8);
    list.SetTileCount(Rows);
}

Bytes TileEditingForm()
{
    auto form = NewForm("TileEditingForm", 340, 200);
    Caption(*form, "GridLabel", 8, 6, "Pixel grid");
    auto& grid = Place<pixlark::TGBPixelGrid>(*form, "PixelGrid", 8, 24);
    grid.SetTileSize(pixlark::gbts8x8);
    grid.SetPixelSize(16);
    grid.SetGridLines(true);
    grid.SetNibbleMarkers(true);
    PlaceTileList(*form, 150, 7);
    Caption(*form, "ShowLabel", 240, 6, "Showcase");
    auto& show = Place<pixlark::TGBShowCase>(*form, "ShowCase", 240, 24);
    show.SetTileSize(pixlark::gbts8x8);
    show.SetTileCount(3);
    StatusBar(*form, "Tile 0, 8 x 8");
    return Written(*form);
}

Bytes MapEditingForm()
{
    auto form = NewForm("MapEditingForm", 420, 260);
    PlaceTileList(*form, 8, 10);
    Caption(*form, "MapLabel", 100, 6, "Map");
    auto& map = Place<pixlark::TMapGrid>(*form, "MapGrid", 100, 24);
    map.SetBounds(100, 24, 308, 208);
    map.SetTileWidth(8);
    map.SetTileHeight(8);
    map.SetZoomFactor(2);
    map.Grid = true;
    StatusBar(*form, "Cell 0, 0");
    return Written(*form);
}

Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: make_samples [--check] DIR\n");
        return 2;
    }
    const fs::path dir = argv[argc - 1];
    char pattern[] = "/tmp/make_samples-XXXXXX";
    const fs::path scratch = mkdtemp(pattern);
    int differences = 0;
    try {
        pixlark::TGBTileDocument tiles;
        MakeTileSet(tiles);
        pixlark::TGBMapDocument map;
        MakeMap(map);
        tiles.Save((scratch / "sample.tiles").string());
        map.Save((scratch / "sample.tilemap").string());
        const platform::TFormProgram forms("headless");
        WriteFile(scratch / "tile-editing.stream", TileEditingForm());
        WriteFile(scratch / "map-editing.stream", MapEditingForm());
        for (const char* name : {"sample.tiles", "sample.tilemap", "tile-editing.stream", "map-editing.stream"}) {
            if (!check) {
                fs::copy_file(scratch / name, dir / name, fs::copy_options::overwrite_existing);
            } else if (ReadFile(scratch / name) != ReadFile(dir / name)) {
                std::fprintf(stderr, "%s: differs from what make_samples writes\n", (dir / name).c_str());
                ++differences;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_samples: %s\n", e.what());
        differences = -1;
    }
    fs::remove_all(scratch);
    return differences == 0 ? 0 : 1;
}
