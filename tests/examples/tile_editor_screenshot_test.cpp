// Checks the screenshot of the tile editor's scripted session against what the sample tile set,
// the session's edits and the colour tables say each view must show.
#include "SessionTiles.h"

#include <examples/tile-editor/Layout.h>
#include <pixlark/ColorController.h>
#include <platform/graphics/Bitmap.h>
#include <platform/graphics/Png.h>
#include <platform/ui/System.h>

#include <gtest/gtest.h>

#include <memory>

using namespace pixlark;
using platform::TColor;
using tile_editor_test::ExpectedTiles;

namespace {

// Holds the shot beside colour tables and expected tiles built here, so each test can work out a
// pixel's colour and compare it with the one shown.
class TileEditorScreenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::LoadSurfaceFromPng(Shot, TILE_EDITOR_SCREENSHOT);
        Controller = std::make_unique<TGBColorController>(Device.GetCanvas().GetHandle());
        Controller->SetCGBSets(tile_editor::DemoColorSets);
        Controller->ColorMode = gbcmGBC;
    }

    // Takes client coordinates, as the layout gives them, and moves y down past the menu bar.
    TColor At(int32_t x, int32_t y) const { return platform::PixelToColor(Shot.Row(MenuBar + y)[x]); }
    TColor Plain(const TGBTile& tile, int32_t x, int32_t y) const
    {
        // The table holds four colours per set: a pixel of value 3 in set 2 reads entry 4 * 2 + 3
        // = 11.
        return Controller->GetCurColorSets()[4 * tile.ColorSet[0] + tile.Pixels[y * 32 + x]];
    }
    TColor Selected(const TGBTile& tile, int32_t x, int32_t y) const
    {
        return Controller->GetCurSelColorSets()[4 * tile.ColorSet[0] + tile.Pixels[y * 32 + x]];
    }

    platform::TSurface Shot;
    platform::TBitmap Device;
    // Declared after Device, whose canvas handle it was given, so it is destroyed first.
    std::unique_ptr<TGBColorController> Controller;
    ExpectedTiles Tiles;
    // Must stay above Layout, which is initialised from it.
    const tile_editor::TSizeChoice& Choice = tile_editor::SizeChoices[2];
    const tile_editor::TEditorLayout Layout =
        tile_editor::LayoutFor(Choice, platform::GetSystemMetrics(platform::SM_CXVSCROLL));
    // The client area, where the layout places the views, starts below the menu bar.
    const int32_t MenuBar = platform::GetSystemMetrics(platform::SM_CYMENU);
};

TEST_F(TileEditorScreenshot, WindowHasTheLayoutOf16x16Tiles)
{
    // The other tests write 16 into their loops and offsets, so they rest on this choice.
    ASSERT_EQ(Choice.Size, gbts16x16);
    EXPECT_EQ(Shot.Width, Layout.ClientSize.X);
    EXPECT_EQ(Shot.Height, MenuBar + Layout.ClientSize.Y);
}

TEST_F(TileEditorScreenshot, GridShowsTheSelectedTile)
{
    const TGBTile& ball = Tiles.Tile(0);
    const int32_t ps = Choice.PixelSize;
    // Samples the centre of each square, away from its edges: with squares of 12 pixels, column 3
    // would be read at 3 * 12 + 6 = 42.
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            ASSERT_EQ(At(Layout.Grid.Left + x * ps + ps / 2, Layout.Grid.Top + y * ps + ps / 2), Plain(ball, x, y))
                << "grid square (" << x << ", " << y << ")";
}

TEST_F(TileEditorScreenshot, TileListShowsEveryTileInItsRow)
{
    ASSERT_EQ(Tiles.Count(), 4);
    // A row is the tile at double size plus one pixel, 33 in all, so row 2 starts at 66.
    const int32_t rowHeight = 2 * 16 + 1;
    for (int32_t k = 0; k < Choice.ListRows; ++k)
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x) {
                // Reads one screen pixel of each doubled tile pixel: row 1, y = 15 is read at 33 +
                // 1 + 30 = 64 below the list's top.
                const TColor shown = At(Layout.List.Left + 23 + 2 * x, Layout.List.Top + k * rowHeight + 1 + 2 * y);
                // Rows past the last tile must show the bare background, and row 0, the selected
                // one, takes its colours from the selection table.
                const TColor expected = k >= Tiles.Count() ? platform::ColorToRGB(platform::clBtnFace)
                                        : k == 0           ? Selected(Tiles.Tile(k), x, y)
                                                           : Plain(Tiles.Tile(k), x, y);
                ASSERT_EQ(shown, expected) << "row " << k << ", tile pixel (" << x << ", " << y << ")";
            }
}

TEST_F(TileEditorScreenshot, BookmarksMarkTheEditedTiles)
{
    // Tile 1 holds bookmark 0 (digit 1, whose stem is column 2), tile 0 bookmark 1 (digit 2,
    // whose top is row 1).
    const TColor ink = platform::ColorToRGB(platform::clHighlightText);
    const TColor back = platform::ColorToRGB(platform::clHighlight);
    const int32_t rowHeight = 2 * 16 + 1;
    struct Probe {
        int32_t row, x, y;
        TColor colour;
    };
    // Each digit is probed on a stroke and beside it, so neither a missing glyph nor a solid block
    // passes. The first probe reads 2 + 2 = 4 right of the list's left edge and 33 + 2 + 3 = 38
    // below its top.
    const Probe probes[] = {{1, 2, 3, ink}, {1, 4, 3, back}, {1, 0, 0, back}, {0, 1, 1, ink}, {0, 3, 1, back}};
    for (const Probe& p : probes)
        EXPECT_EQ(At(Layout.List.Left + 2 + p.x, Layout.List.Top + p.row * rowHeight + 2 + p.y), p.colour)
            << "glyph of row " << p.row << " at (" << p.x << ", " << p.y << ")";
}

TEST_F(TileEditorScreenshot, ShowcaseRepeatsTheSelectedTile)
{
    const TGBTile& ball = Tiles.Tile(0);
    // Copies are drawn at three times the size, hence 16 * 3 = 48 apart, and the + 1 hits the
    // middle of each 3 x 3 square: pixel 5 of copy 1 is read at 48 + 15 + 1 = 64.
    for (int32_t j = 0; j < Choice.ShowCopies; ++j)
        for (int32_t i = 0; i < Choice.ShowCopies; ++i)
            for (int32_t y = 0; y < 16; ++y)
                for (int32_t x = 0; x < 16; ++x)
                    ASSERT_EQ(At(Layout.Show.Left + 48 * i + 3 * x + 1, Layout.Show.Top + 48 * j + 3 * y + 1),
                              Plain(ball, x, y))
                        << "copy (" << i << ", " << j << "), tile pixel (" << x << ", " << y << ")";
}

} // namespace
