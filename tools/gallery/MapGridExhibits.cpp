#include <tools/gallery/MapGridExhibits.h>

#include <tools/gallery/TileListExhibits.h>

#include <pixlark/GBPropEdit.h>
#include <pixlark/GBTileSet.h>
#include <pixlark/MapGrid.h>
#include <platform/ui/Edit.h>
#include <platform/ui/Form.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace gallery {

namespace {

// Sample tiles by what they show: quarters of a ball (top-left, bottom-left, top-right,
// bottom-right), bricks, a heart, a star, a key, a corner and sparse dots.
enum TSampleTile : uint16_t {
    stBallTL,
    stBallBL,
    stBallTR,
    stBallBR,
    stBricks,
    stHeart = 6,
    stStar,
    stKey,
    stCorner = 11,
    stDots = 13
};

constexpr uint8_t MirrorX = 0x10; // as the zoomed map grid reads a cell's flags
constexpr uint8_t MirrorY = 0x20;

// A 16 x 10 scene: a brick frame in colour group 1, a ball of four quarters, a ball of one
// quarter mirrored four ways, keys and corners mirrored each way, hearts and stars in group 2.
std::unique_ptr<pixlark::TGBMapType> MakeScene()
{
    auto map = std::make_unique<pixlark::TGBMapType>();
    const int32_t w = 16, h = 10;
    map->SetBounds(w, h, false);
    auto put = [&](int32_t c, int32_t r, uint16_t tile, uint8_t flags = 0, uint8_t group = 0) {
        map->Cells[r * w + c] = {tile, group, flags, 0};
    };
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c) {
            const bool frame = r == 0 || c == 0 || r == h - 1 || c == w - 1;
            put(c, r, frame ? stBricks : stDots, 0, frame ? 1 : 0);
        }
    put(2, 2, stBallTL);
    put(3, 2, stBallTR);
    put(2, 3, stBallBL);
    put(3, 3, stBallBR);
    put(5, 2, stBallTL);
    put(6, 2, stBallTL, MirrorX);
    put(5, 3, stBallTL, MirrorY);
    put(6, 3, stBallTL, MirrorX | MirrorY);
    for (int32_t k = 0; k < 4; ++k) {
        put(8 + k, 2, stKey, static_cast<uint8_t>(k << 4));
        put(8 + k, 4, stCorner, static_cast<uint8_t>(k << 4));
    }
    for (int32_t c = 2; c < 14; ++c)
        put(c, 6, c % 2 ? stHeart : stStar, 0, 2);
    // A palette override for the Game Boy Color modes: colour set 5 + 1.
    map->Cells[7 * w + 4].Palette = 6;
    for (const char* name : {"Solid", "&Damage", "Event number"}) {
        pixlark::TGBPropDef def{};
        def.Loc = map->PropCount;
        def.Name.Assign(name);
        map->InsertPropDef(map->PropCount, def);
    }
    return map;
}

// The scene outlives every exhibit's form, which only refers to it.
pixlark::TGBMapType& Scene()
{
    static const std::unique_ptr<pixlark::TGBMapType> scene = MakeScene();
    return *scene;
}

pixlark::TMapGrid* PlaceGrid(platform::TForm& form, platform::TList& tiles)
{
    auto* grid = new pixlark::TMapGrid(&form);
    grid->SetParent(&form);
    grid->SetBounds(0, 0, form.GetClientWidth(), form.GetClientHeight());
    grid->Loaded();
    grid->SetTileData(&tiles);
    grid->SetTileBounds(8, 8);
    grid->SetMapData(&Scene());
    return grid;
}

} // namespace

void AddMapGrid(platform::TForm& form, int32_t zoom, bool scrolled)
{
    pixlark::TMapGrid* grid = PlaceGrid(form, SampleTiles(pixlark::gbts8x8).Tiles);
    grid->Grid = true;
    grid->DoubleMarkers = true;
    grid->PropColors = true;
    grid->SetZoomFactor(zoom);
    if (scrolled) {
        grid->GetHorzBar().SetPosition(3);
        grid->GetVertBar().SetPosition(1);
    }
    grid->SetSelZone(2, 6);
    grid->AddSelZone(5, 7);
}

void AddMapGridNotice(platform::TForm& form)
{
    static platform::TList empty;
    SampleTiles(pixlark::gbts8x8); // installs the controller
    PlaceGrid(form, empty)->SetZoomFactor(1);
}

void AddPropertyStrips(platform::TForm& form)
{
    std::vector<pixlark::TGBPropEdit*> strips;
    int32_t width = 0;
    for (int32_t p = 0; p < Scene().PropCount; ++p) {
        auto* strip = new pixlark::TGBPropEdit(&form);
        strip->SetParent(&form);
        strip->SetParentColor(true);
        strip->Loaded();
        strip->SetTop(10 + p * strip->GetHeight());
        strip->SetLeft(10);
        strip->PropIndex = p;
        strip->SetMapData(&Scene());
        strip->GetEdit().SetText(std::to_string(p * 7));
        width = std::max(width, strip->GetMinWidth());
        strips.push_back(strip);
    }
    for (pixlark::TGBPropEdit* strip : strips)
        strip->SetTotalWidth(width);
}

} // namespace gallery
