/*
 * Tests a preview that repeats one tile in a square arrangement of copies at three times its size.
 * The expected picture is computed from the tile and compared with what was painted, after full
 * paints and after single-pixel redraws. Drawing a pixel must update it in all copies, and
 * freezing stops both kinds of drawing.
 */
#include <pixlark/gbshow.h>

#include "ViewHarness.h"

using namespace pixlark;
using namespace viewtest;
using namespace platform::testing;

namespace {

// Every copy shows tile pixel (x, y) as the 3 x 3 block at (3x, 3y) of the copy.
Picture ShowCasePicture(TGBTileSize size, const TGBTile& tile)
{
    int32_t tw, th;
    DetermineTileSize(size, tw, th);
    // The remainder finds the place within a copy, and dividing by 3 finds the tile pixel. For an
    // 8-wide tile, x = 30 leaves 6 and shows pixel 2 of the second copy.
    return [=](int32_t x, int32_t y) { return TileColour(tile, (x % (3 * tw)) / 3, (y % (3 * th)) / 3); };
}

class ShowCaseTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        Show = new TGBShowCase(Form.get());
        Show->SetParent(Form.get());
        Show->SetBounds(11, 6, 1, 1);
        Show->TileData = &Tile;
    }
    void Apply(TGBTileSize size, int32_t count)
    {
        Show->SetTileSize(size);
        Show->SetTileCount(count);
        int32_t tw, th;
        DetermineTileSize(size, tw, th);
        // The control keeps its pointer to Tile, so the new contents count from the next paint,
        // which callers request themselves.
        Tile = PatternTile(tw, th, 3, 1);
    }

    TGBTile Tile = PatternTile(8, 8, 3, 1);
    TGBShowCase* Show = nullptr;
};

struct Layout {
    TGBTileSize size;
    int32_t count, storedCount, width, height;
};
// The count applies in both directions: 3 copies of 16 pixels at scale 3 measure 144 each way. A
// count of 0 is stored as 1.
const Layout Layouts[] = {
    {gbts16x16, 3, 3, 144, 144}, {gbts8x16, 2, 2, 48, 96},    {gbts8x8, 0, 1, 24, 24},
    {gbts8x8, 1, 1, 24, 24},     {gbts32x32, 2, 2, 192, 192}, {gbts8x16, 4, 4, 96, 192},
};

} // namespace

TEST_F(ShowCaseTest, LayoutAndCopies)
{
    for (const Layout& l : Layouts) {
        Apply(l.size, l.count);
        EXPECT_EQ(Show->GetTileCount(), l.storedCount);
        EXPECT_EQ(Show->GetBoundsRect(), platform::Bounds(11, 6, l.width, l.height));
        Show->Invalidate();
        PumpUntilIdle();
        ExpectPicture(*Show, ShowCasePicture(l.size, Tile), std::to_string(l.size) + " x" + std::to_string(l.count));
    }
}

TEST_F(ShowCaseTest, DrawPixelUpdatesEveryCopy)
{
    for (const Layout& l : Layouts) {
        Apply(l.size, l.count);
        Show->Invalidate();
        PumpUntilIdle();
        int32_t tw, th;
        DetermineTileSize(l.size, tw, th);
        const std::pair<int32_t, int32_t> edits[] = {{0, 0}, {tw - 1, th - 1}, {5, 6}};
        for (auto [x, y] : edits) {
            // Adding 2 modulo 4 always changes the value, so a copy that was not redrawn differs
            // from the expected picture.
            Tile.Pixels[y * 32 + x] = (Tile.Pixels[y * 32 + x] + 2) % 4;
            Show->DrawPixel(x, y);
        }
        ExpectPicture(*Show, ShowCasePicture(l.size, Tile), std::to_string(l.size) + " x" + std::to_string(l.count));
    }
}

TEST_F(ShowCaseTest, ColoursFollowSlotAndStayInsideTheTables)
{
    Apply(gbts8x8, 2);
    Tile.ColorSet[0] = 8;
    Tile.Pixels[1 * 32 + 2] = 4;
    Show->Invalidate();
    PumpUntilIdle();
    // Tile pixel (2, 1) covers columns 6 to 8 and rows 3 to 5, so (7, 4) is its middle. The next
    // copy lies 24 further on. Set 8 shows as 7 and pixel value 4 as 3.
    EXPECT_EQ(PixelOf(*Show, 7, 4), SetColour(7, 3));
    EXPECT_EQ(PixelOf(*Show, 24 + 7, 24 + 4), SetColour(7, 3));
    Controller->ColorSetSlot = 1;
    Show->DrawPixel(2, 1);
    // No full paint follows the slot change, so this colour can come just from DrawPixel, which
    // reads the slot anew.
    EXPECT_EQ(PixelOf(*Show, 24 + 7, 4), SetColour(1, 3));
}

TEST_F(ShowCaseTest, FreezedDrawsNothing)
{
    Apply(gbts8x8, 2);
    Show->Invalidate();
    PumpUntilIdle();
    Tile.Pixels[0] = (Tile.Pixels[0] + 1) % 4;
    const TColor edited = TileColour(Tile, 0, 0);
    Show->Freezed = true;
    // Unlike the pixel grid, this control ignores DrawPixel as well while it is frozen.
    Show->DrawPixel(0, 0);
    EXPECT_NE(PixelOf(*Show, 1, 1), edited);
    Show->Invalidate();
    PumpUntilIdle();
    EXPECT_NE(PixelOf(*Show, 1, 1), edited);
    EXPECT_NE(PixelOf(*Show, 25, 1), edited);
}

// The pixels asked for lie outside the tile, some even outside its record, which sits alone on
// the heap here so that a sanitizer build catches any read past it.
TEST_F(ShowCaseTest, DrawPixelOutsideTheTileDrawsNothing)
{
    Apply(gbts8x16, 2);
    auto record = std::make_unique<TGBTile>(Tile);
    Show->TileData = record.get();
    Show->Invalidate();
    PumpUntilIdle();
    // The entries are beyond the 8 x 16 tile on each side; the last two would index 1280 and 1055,
    // past the 1024 pixels.
    for (auto [x, y] : {std::pair{8, 0}, {0, 16}, {-1, 3}, {2, -1}, {0, 40}, {31, 32}})
        Show->DrawPixel(x, y);
    ExpectPicture(*Show, ShowCasePicture(gbts8x16, Tile), "after pixels outside the tile");
}
