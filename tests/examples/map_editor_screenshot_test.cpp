// Checks the screenshot of the map editor's scripted session against what the sample tiles, the
// session's edits and the colour tables say the cells must show.
#include <examples/map-editor/Layout.h>
#include <pixlark/ColorController.h>
#include <pixlark/GBTileSet.h>
#include <pixlark/GBTiles2bpp.h>
#include <platform/graphics/Bitmap.h>
#include <platform/graphics/Png.h>

#include <gtest/gtest.h>

#include <memory>

using namespace pixlark;
using platform::TColor;

namespace {

class MapEditorScreenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::LoadSurfaceFromPng(Shot, MAP_EDITOR_SCREENSHOT);
        Load2bppTiles(MAP_EDITOR_SAMPLE, Tiles.Tiles);
        Colors = std::make_unique<TGBColorController>(Device.GetCanvas().GetHandle());
        Colors->SetCGBSets(map_editor::StartColorSets);
        Colors->ColorMode = gbcmGBC;
    }

    // The session ends at zoom 3: 8 x 8 tiles in 24-pixel cells from the grid's tile area (the
    // grid stands under the menu bar).
    static constexpr int32_t Cell = 24;
    TColor At(int32_t column, int32_t row, int32_t x, int32_t y) const
    {
        const int32_t left = map_editor::Margin + 28 + column * Cell,
                      top = map_editor::GridWindowTop() + 18 + row * Cell;
        return platform::PixelToColor(Shot.Row(top + y)[left + x]);
    }
    const TGBTile& Tile(int32_t n) const { return *static_cast<const TGBTile*>(Tiles.Tiles.Get(n)); }

    // Compares cell (column, row) with tile n in colour set `set`, mirrored as asked. The
    // cell's edges are left out: grid lines and double markers cover them.
    void ExpectCell(int32_t column, int32_t row, int32_t n, int32_t set, bool flipX, bool flipY, bool selected = false)
    {
        const TColor* table = selected ? Colors->GetCurSelColorSets() : Colors->GetCurColorSets();
        for (int32_t y = 1; y < Cell - 1; ++y)
            for (int32_t x = 1; x < Cell - 1; ++x) {
                const int32_t tx = flipX ? 7 - x / 3 : x / 3, ty = flipY ? 7 - y / 3 : y / 3;
                ASSERT_EQ(At(column, row, x, y), table[4 * set + Tile(n).Pixels[ty * 32 + tx]])
                    << "cell (" << column << ", " << row << ") pixel (" << x << ", " << y << ")";
            }
    }

    platform::TSurface Shot;
    TGBTileSet Tiles;
    platform::TBitmap Device;
    std::unique_ptr<TGBColorController> Colors;
};

TEST_F(MapEditorScreenshot, TheDraggedZoneIsFilledWithTheSelectedTile)
{
    for (int32_t r = 2; r <= 4; ++r)
        for (int32_t c = 2; c <= 6; ++c)
            ExpectCell(c, r, 6, 0, false, false, c == 4 && r == 3);
    ExpectCell(7, 3, (7 + 2 * 3) % 16, 0, false, false); // untouched
}

TEST_F(MapEditorScreenshot, KeysMirrorAndRecolourTheCellUnderThePointer)
{
    ExpectCell(8, 1, 8, 0, true, false);
    ExpectCell(9, 1, 8, 0, false, true);
    ExpectCell(11, 1, 11, 1, false, false); // palette override 2: colour set 1
}

// Cell (3, 3)'s bottom-right corner is a corner of a 16 x 16-pixel block of the map (columns
// and rows 4 are even): a red cross is centred on it, over the grid lines.
TEST_F(MapEditorScreenshot, GridLinesCloseEveryCellAndCrossesMarkTheBlocks)
{
    for (int32_t k = 0; k < Cell; ++k) {
        const TColor expected = k >= Cell - 2 ? platform::clRed : platform::clBlack;
        EXPECT_EQ(At(3, 3, Cell - 1, k), expected) << "right edge, pixel " << k;
        EXPECT_EQ(At(3, 3, k, Cell - 1), expected) << "bottom edge, pixel " << k;
    }
    EXPECT_EQ(At(4, 3, 0, Cell - 1), platform::clRed); // the arms reach one pixel into the next cells
    EXPECT_EQ(At(3, 4, Cell - 1, 0), platform::clRed);
    EXPECT_EQ(At(2, 2, Cell - 1, Cell - 1), platform::clBlack); // columns and rows 3 are odd
}

} // namespace
