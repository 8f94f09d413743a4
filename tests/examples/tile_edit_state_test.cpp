/*
 * Takes a snapshot of three tiles and a colour controller, then makes one change at a time, asks
 * the snapshot whether it still matches, and takes the change back. The cases share the tiles and
 * the controller, so each undo must restore them exactly or the later cases would start from a
 * wrong state. The last check in the loop catches that.
 */
#include <examples/tile-editor/EditHistory.h>

#include <pixlark/ColorController.h>
#include <pixlark/GBTileSet.h>
#include <platform/base/List.h>
#include <platform/graphics/Bitmap.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace pixlark;
using tile_editor::TEditState;

namespace {

// A state matches exactly the tile set it was captured from: every pixel inside the tile size,
// both colour-set numbers, the number of tiles, the size, the palette and both colour tables.
TEST(TileEditState, MatchesWhatCaptureWouldEqual)
{
    platform::TBitmap device;
    TGBColorController colors(device.GetCanvas().GetHandle());
    std::vector<std::unique_ptr<TGBTile>> records;
    platform::TList tiles;
    for (int32_t n = 0; n < 3; ++n) {
        records.push_back(std::make_unique<TGBTile>());
        // The whole 32 x 32 buffer is filled, not just the 8 x 16 pixels in use, so the rows below
        // the tile also hold data that a match has to ignore.
        for (int32_t p = 0; p < 32 * 32; ++p)
            records.back()->Pixels[p] = static_cast<uint8_t>((p + n) % 4);
        tiles.Add(records.back().get());
    }
    const TEditState saved = TEditState::Capture(gbts8x16, tiles, colors);

    struct TCase {
        const char* Change;
        std::function<void()> Make;
        std::function<void()> Undo;
        TGBTileSize Size;
        bool Same;
    };
    TGBTile& middle = *records[1];
    TGBColorSets sets = colors.CGBSets;
    // Pixel rows are 32 apart whatever the tile size: 15 * 32 + 7 is the bottom-right pixel of an
    // 8 x 16 tile, while 20 * 32 + 3 lies in row 20, below its 16 rows.
    const TCase cases[] = {
        {"nothing", [] {}, [] {}, gbts8x16, true},
        {"a pixel of the last row", [&] { middle.Pixels[15 * 32 + 7] ^= 1; }, [&] { middle.Pixels[15 * 32 + 7] ^= 1; },
         gbts8x16, false},
        {"a pixel outside the tile size", [&] { middle.Pixels[20 * 32 + 3] ^= 1; },
         [&] { middle.Pixels[20 * 32 + 3] ^= 1; }, gbts8x16, true},
        {"the second colour-set number", [&] { ++middle.ColorSet[1]; }, [&] { --middle.ColorSet[1]; }, gbts8x16, false},
        {"one tile more", [&] { tiles.Add(records[0].get()); }, [&] { tiles.Delete(3); }, gbts8x16, false},
        {"the tile size", [] {}, [] {}, gbts16x16, false},
        {"the palette",
         [&] {
             colors.SetPalette({3, 2, 1, 0});
         },
         [&] { colors.SetPalette(saved.Palette); }, gbts8x16, false},
        {"a colour of a set",
         [&] {
             // With four colours to a set, entry 5 is colour 1 of set 1. The same XOR in the undo
             // restores it.
             sets[5] ^= 0x10;
             colors.SetCGBSets(sets);
         },
         [&] {
             sets[5] ^= 0x10;
             colors.SetCGBSets(sets);
         },
         gbts8x16, false},
    };
    for (const TCase& c : cases) {
        c.Make();
        EXPECT_EQ(saved.Matches(c.Size, tiles, colors), c.Same) << c.Change;
        // Ties the direct comparison to capturing afresh and comparing, so the two cannot drift
        // apart.
        EXPECT_EQ(saved.Matches(c.Size, tiles, colors), TEditState::Capture(c.Size, tiles, colors) == saved)
            << c.Change;
        c.Undo();
        EXPECT_TRUE(saved.Matches(gbts8x16, tiles, colors)) << "after undoing " << c.Change;
    }
}

} // namespace
