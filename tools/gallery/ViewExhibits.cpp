#include <tools/gallery/ViewExhibits.h>

#include <pixlark/ColorController.h>
#include <pixlark/gbpgrd.h>
#include <pixlark/gbshow.h>
#include <platform/graphics/Bitmap.h>
#include <platform/ui/Form.h>

namespace gallery {

namespace {

// Bricks in running bond: mortar (3) every eighth row and at staggered joints, brick faces in
// two shades (1, 2) with a highlight (0) along their top edge.
uint8_t BrickPixel(int32_t x, int32_t y)
{
    const int32_t course = y / 8, row = y % 8, joint = (course % 2 == 0) ? 7 : 3;
    if (row == 7 || x % 8 == joint)
        return 3;
    if (row == 0)
        return 0;
    return ((x + 4 * course) / 8) % 2 == 0 ? 1 : 2;
}

// Colour set 2: warm brick colours (platform colours, $00BBGGRR).
constexpr pixlark::TGBColorSets BrickSets = {
    0xF8F8F8, 0xA8C0E0, 0x5870B0, 0x202838, 0xF8F8F8, 0xA8C0E0, 0x5870B0, 0x202838, 0xD8F0F8, 0x4878C8, 0x284090,
    0x302828, 0xF8F8F8, 0xA8C0E0, 0x5870B0, 0x202838, 0xF8F8F8, 0xA8C0E0, 0x5870B0, 0x202838, 0xF8F8F8, 0xA8C0E0,
    0x5870B0, 0x202838, 0xF8F8F8, 0xA8C0E0, 0x5870B0, 0x202838, 0xF8F8F8, 0xA8C0E0, 0x5870B0, 0x202838,
};

// The tile and the controller outlive every exhibit's form, which only refer to them.
struct TViewShared {
    TViewShared() : Controller(Device.GetCanvas().GetHandle())
    {
        Controller.SetCGBSets(BrickSets);
        Controller.ColorMode = pixlark::gbcmGBC;
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 32; ++x)
                Tile.Pixels[y * 32 + x] = BrickPixel(x, y);
        Tile.ColorSet[0] = Tile.ColorSet[1] = 2;
    }
    platform::TBitmap Device;
    pixlark::TGBColorController Controller;
    pixlark::TGBTile Tile{};
};

// The shared tile, with this gallery's controller installed for the views about to paint.
pixlark::TGBTile& BrickTile()
{
    static TViewShared shared;
    pixlark::GBColorController = &shared.Controller;
    return shared.Tile;
}

} // namespace

void AddPixelGrid(platform::TForm& form, pixlark::TGBTileSize size, int32_t pixelSize, bool gridLines,
                  bool nibbleMarkers)
{
    auto* grid = new pixlark::TGBPixelGrid(&form);
    grid->SetParent(&form);
    grid->SetBounds(10, 10, 1, 1);
    grid->SetTileSize(size);
    grid->SetPixelSize(pixelSize);
    grid->SetGridLines(gridLines);
    grid->SetNibbleMarkers(nibbleMarkers);
    grid->TileData = &BrickTile();
}

void AddShowCase(platform::TForm& form, pixlark::TGBTileSize size, int32_t count)
{
    auto* show = new pixlark::TGBShowCase(&form);
    show->SetParent(&form);
    show->SetBounds(10, 10, 1, 1);
    show->SetTileSize(size);
    show->SetTileCount(count);
    show->TileData = &BrickTile();
}

} // namespace gallery
