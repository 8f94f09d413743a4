/*
 * Tests a scrolling list that shows one tile per row with its number, selection and bookmarks. A
 * small model in the fixture recomputes the colour of a point from the top tile, the selection and
 * the bookmarks, and whole pictures are compared against it. The fixture owns the tiles while the
 * list sees them through a set of pointers, so a test that changes the set must tell the list
 * afterwards. Other tests follow the window of visible rows, the scroll bar and the selection
 * events, and take pixel snapshots where nothing may change.
 */
#include <pixlark/gbtlst.h>

#include "ViewHarness.h"

#include <platform/base/List.h>
#include <platform/ui/Application.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace pixlark;
using namespace viewtest;
using platform::TColor;

namespace {

constexpr int32_t Number = 23; // width of the number column

// Pixels read back are plain RGB, so symbolic system colours must be resolved before they are
// compared.
TColor Sys(TColor c) { return platform::ColorToRGB(c); }

// The selection look: red and green halved, blue doubled.
TColor SelectionLook(TColor c)
{
    // Dividing before multiplying is part of the expected result: red 255 gives 63 * 2 = 126, not
    // 127. Blue 100 gives 200, and blue 255 would give 508 and is capped at 255.
    const int32_t r = platform::GetRValue(c), g = platform::GetGValue(c), b = platform::GetBValue(c);
    return platform::RGB(static_cast<uint8_t>(r / 4 * 2), static_cast<uint8_t>(g / 4 * 2),
                         static_cast<uint8_t>(std::min(255, b / 2 * 4)));
}

// Tile n of a test set: pixel values differ between neighbours and between tiles, and the
// colour sets between tiles.
TGBTile NumberedTile(int32_t n, int32_t w, int32_t h)
{
    // The remainders keep both colour sets within 0 to 7, and the offset of 5 keeps the two slots
    // of a tile different.
    TGBTile tile = PatternTile(w, h, static_cast<uint8_t>(n % 8), static_cast<uint8_t>((n + 5) % 8));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            tile.Pixels[y * 32 + x] = static_cast<uint8_t>((x + 2 * y + x * y + n) % 4);
    return tile;
}

// Ink of the bookmark digits 1, 2 and 3 on their 5 x 7 glyph.
const std::vector<platform::TPoint> GlyphInk[3] = {
    {{1, 2}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {1, 5}, {3, 5}},
    {{1, 1}, {2, 1}, {3, 2}, {2, 3}, {1, 4}, {1, 5}, {2, 5}, {3, 5}},
    {{1, 1}, {2, 1}, {3, 2}, {2, 3}, {3, 4}, {1, 5}, {2, 5}},
};

// What a number looks like in the list's font on the button face, cut out of a bitmap of its
// own: (dx, dy) is relative to the top-left of the text's box.
class NumberRenderer {
public:
    TColor Pixel(const std::string& text, int32_t dx, int32_t dy)
    {
        platform::TBitmap& bitmap = Rendered[text];
        // The lookup creates an empty bitmap for a new text, which is then drawn once and reused.
        // Whole pictures ask for these pixels many times.
        if (bitmap.GetEmpty()) {
            // The font must be set before the text is measured, since the bitmap's size depends on
            // it.
            Setup(bitmap.GetCanvas());
            const platform::TSize box = bitmap.GetCanvas().TextExtent(text);
            bitmap.SetSize(box.cx + 2 * Pad, box.cy + 2 * Pad);
            bitmap.GetCanvas().Brush.Color = platform::clBtnFace;
            bitmap.GetCanvas().FillRect(platform::Rect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
            bitmap.GetCanvas().TextOut(Pad, Pad, text);
        }
        return bitmap.GetCanvas().GetPixels(Pad + dx, Pad + dy);
    }
    // Measures on a bitmap of its own, so asking for the size adds nothing to the cache.
    platform::TSize Box(const std::string& text)
    {
        platform::TBitmap probe;
        Setup(probe.GetCanvas());
        return probe.GetCanvas().TextExtent(text);
    }

private:
    static constexpr int32_t Pad = 4;
    // Measuring and drawing share these settings. They must agree with the font the list uses, or
    // the number pixels will not match.
    static void Setup(platform::TCanvas& canvas)
    {
        canvas.Font.SetName("Arial");
        canvas.Font.SetPitch(platform::fpFixed);
        canvas.Font.SetSize(8);
    }
    std::map<std::string, platform::TBitmap> Rendered;
};

// The state a picture of the list is expected from.
struct ListState {
    int32_t TopTile;
    int32_t SelTile;
    // Indexed by slot and holding tile numbers; -1 stands for no bookmark.
    int32_t Bookmarks[3] = {-1, -1, -1};
};

class TileListTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        List = new TGBTileList(Form.get());
        List->SetParent(Form.get());
        List->SetBounds(5, 4, 1, 1);
        Configure(gbts8x8, 10, 20);
    }

    // Lays the list out for `rows` rows of `size` tiles over a fresh set of `count` tiles.
    void Configure(TGBTileSize size, int32_t rows, int32_t count)
    {
        List->SetTileSize(size);
        List->SetTileCount(rows);
        // TW and TH must be known before Fill, which builds the tiles with them. The data is
        // handed over before the refresh, so the refresh works on the new set.
        DetermineTileSize(size, TW, TH);
        Fill(count);
        List->SetTileData(&Set);
        List->RefreshList();
    }
    void Fill(int32_t count)
    {
        // The pointer set is emptied before the tiles are destroyed, so it does not refer to freed
        // ones. The list is not informed here; callers follow with SetTileData or RefreshList.
        Set.Clear();
        Tiles.clear();
        for (int32_t n = 0; n < count; ++n) {
            Tiles.push_back(std::make_unique<TGBTile>(NumberedTile(n, TW, TH)));
            Set.Add(Tiles.back().get());
        }
    }
    // A tile pixel is a 2 x 2 block, and one separator line is added per row: 17, 33 or 65 for
    // tiles 8, 16 or 32 high.
    int32_t RH() const { return 2 * TH + 1; }
    int32_t TileRight() const { return Number + 2 * TW; }

    // The list as its geometry says it must look in state `s`; columns right of the tiles
    // (the gap and the scroll bar) are not part of it and read as they are.
    Picture ListPicture(const ListState& s)
    {
        return [this, s](int32_t x, int32_t y) {
            // Returning the actual colour makes the comparison succeed for columns outside the
            // model.
            if (x >= TileRight())
                return PixelOf(*List, x, y);
            return x >= Number ? TilePixel(s, x - Number, y) : NumberPixel(s, x, y);
        };
    }

    TColor TilePixel(const ListState& s, int32_t x, int32_t y) const
    {
        // The top and bottom lines are also multiples of the row height, so they are answered
        // before the general separator test.
        const int32_t bottom = List->GetTileCount() * RH();
        if (y == 0)
            return Sys(platform::clBtnShadow);
        if (y == bottom)
            return Sys(platform::clBtnHighlight);
        if (y % RH() == 0)
            return Sys(platform::cl3DDkShadow);
        const int32_t n = s.TopTile + y / RH();
        // Rows past the last tile are plain, but they still have their separator lines, which were
        // answered above.
        if (n >= Set.GetCount())
            return Sys(platform::clBtnFace);
        const TGBTile& tile = *Tiles[n];
        const TColor plain = TileColour(tile, x / 2, (y % RH() - 1) / 2);
        return n == s.SelTile ? SelectionLook(plain) : plain;
    }

    TColor NumberPixel(const ListState& s, int32_t x, int32_t y)
    {
        const int32_t k = y / RH(), n = s.TopTile + k, y0 = k * RH();
        // On the bottom line k equals the row count, and the first test keeps a number from being
        // expected there.
        if (k < List->GetTileCount() && n < Set.GetCount()) {
            // The 5 x 7 bookmark box lies over the number, so it is tested first. It starts 2 dots
            // in from the row's left and top.
            if (const int32_t b = BookmarkOf(s, n); b >= 0 && x >= 2 && x < 7 && y >= y0 + 2 && y < y0 + 9) {
                const platform::TPoint p{x - 2, y - y0 - 2};
                const bool ink = std::find(GlyphInk[b].begin(), GlyphInk[b].end(), p) != GlyphInk[b].end();
                return Sys(ink ? platform::clHighlightText : platform::clHighlight);
            }
            const std::string text = std::to_string(n);
            // The text is centred by assuming 7 dots per digit: one digit starts at 9, two at 5.
            // Four digits give -7 / 2 = -3 and start at -1, so their left edge is cut off.
            const int32_t tx = (21 - 7 * static_cast<int32_t>(text.size())) / 2 + 2;
            const int32_t ty = y0 + (2 * TH - 8) / 2 - 2;
            const platform::TSize box = Numbers.Box(text);
            // The whole text box counts, not just the ink, because its background covers whatever
            // frame lies beneath.
            if (x >= tx && x < tx + box.cx && y >= ty && y < ty + box.cy)
                return Numbers.Pixel(text, x - tx, y - ty);
        }
        return FramePixel(x, y);
    }

    // The raised number cells: shadow outline, highlight top and left, dark right and bottom.
    TColor FramePixel(int32_t x, int32_t y) const
    {
        const TColor shadow = Sys(platform::clBtnShadow), light = Sys(platform::clBtnHighlight),
                     dark = Sys(platform::cl3DDkShadow), face = Sys(platform::clBtnFace);
        const int32_t bottom = List->GetTileCount() * RH(), dy = y % RH();
        // The order of these tests decides the corners. The bottom line has dy = 0 and would
        // otherwise be taken for a dark separator, and its first column belongs to the shadow
        // outline.
        if (y == 0 || (y == bottom && x == 0))
            return shadow;
        if (y == bottom)
            return light;
        if (x == 0)
            return shadow;
        if (dy == 0)
            return dark;
        if (x == 22)
            return dark;
        if (dy == RH() - 1)
            return shadow;
        if (dy == 1 || x == 1)
            return light;
        return x == 21 ? shadow : face;
    }

    static int32_t BookmarkOf(const ListState& s, int32_t n)
    {
        // Searching upwards makes the lower slot win when two bookmarks name the same tile.
        for (int32_t b = 0; b < 3; ++b)
            if (s.Bookmarks[b] == n)
                return b;
        return -1;
    }

    // Every pixel of the list's own area, to compare before and after something that must not
    // change the picture.
    std::vector<TColor> Pixels() const
    {
        std::vector<TColor> pixels;
        for (int32_t y = 0; y < List->GetHeight(); ++y)
            for (int32_t x = 0; x < List->GetWidth(); ++x)
                pixels.push_back(PixelOf(*List, x, y));
        return pixels;
    }

    std::vector<std::unique_ptr<TGBTile>> Tiles;
    // Holds raw pointers into Tiles and does not own them.
    platform::TList Set;
    TGBTileList* List = nullptr;
    int32_t TW = 0, TH = 0;
    NumberRenderer Numbers;
};

TEST_F(TileListTest, LayoutFollowsTileSizeAndCount)
{
    struct Case {
        TGBTileSize size;
        int32_t rows, storedRows, tiles, width, height, maxPosition;
    };
    const int32_t sb = List->GetScrollBar().GetWidth();
    // The width adds 23 for the numbers, twice the tile width, the scroll bar and one column on
    // either side of it. Ten rows of 17 and the closing line make a height of 171. The highest
    // position is the last tile's index, or 0 for an empty set, and a row count of 0 is stored as
    // 1.
    const Case cases[] = {
        {gbts8x8, 10, 10, 20, 23 + 16 + sb + 2, 171, 19}, {gbts8x8, 0, 1, 20, 23 + 16 + sb + 2, 18, 19},
        {gbts8x16, 4, 4, 1, 23 + 16 + sb + 2, 133, 0},    {gbts16x16, 3, 3, 0, 23 + 32 + sb + 2, 100, 0},
        {gbts32x32, 2, 2, 7, 23 + 64 + sb + 2, 131, 6},
    };
    for (const Case& c : cases) {
        Configure(c.size, c.rows, c.tiles);
        const std::string what = "size " + std::to_string(c.size) + ", rows " + std::to_string(c.rows);
        EXPECT_EQ(List->GetTileCount(), c.storedRows) << what;
        EXPECT_EQ(List->GetBoundsRect(), platform::Bounds(5, 4, c.width, c.height)) << what;
        platform::TScrollBar& bar = List->GetScrollBar();
        EXPECT_EQ(bar.GetBoundsRect(), platform::Bounds(24 + 2 * TW, 1, sb, c.height - 2)) << what;
        EXPECT_EQ(bar.GetMin(), 0) << what;
        EXPECT_EQ(bar.GetMax(), c.maxPosition) << what;
        EXPECT_EQ(bar.SmallChange, 1) << what;
        EXPECT_EQ(bar.LargeChange, c.storedRows + 1) << what;
        EXPECT_FALSE(bar.TabStop) << what;
    }
    // Paint covers the numbers and tiles itself, so the platform never clears the list first:
    // the column between the tiles and the scroll bar keeps what the form painted there.
    List->Invalidate();
    platform::testing::PumpUntilIdle();
    EXPECT_EQ(PixelOf(*List, TileRight(), 5), Sys(Form->GetColor()));
    EXPECT_FALSE(List->TabStop);
}

TEST_F(TileListTest, RowsShowTilesNumbersAndTheSelection)
{
    struct Case {
        TGBTileSize size;
        int32_t rows, tiles, select, topTile;
    };
    // The list scrolls just far enough to show the selection as its last row: tile 15 in 10 rows
    // gives 15 - 10 + 1 = 6 as the top tile.
    const Case cases[] = {
        {gbts8x8, 10, 20, 3, 0}, // the first rows
        {gbts8x8, 10, 20, 15, 6}, // scrolled so the selection is the last row
        {gbts8x16, 4, 3, 1, 0}, // rows beyond the last tile stay button face
        {gbts16x16, 3, 12, 11, 9},     {gbts32x32, 2, 5, 4, 3},
        {gbts8x8, 2, 1001, 1000, 999}, // four digits start left of the column and are cut
    };
    // The numbers are compared with the font's own rendering, which must have ink.
    bool inked = false;
    for (int32_t y = 0; y < Numbers.Box("8").cy; ++y)
        for (int32_t x = 0; x < Numbers.Box("8").cx; ++x)
            inked |= Numbers.Pixel("8", x, y) != Sys(platform::clBtnFace);
    ASSERT_TRUE(inked) << "no installed face renders the tile numbers";
    for (const Case& c : cases) {
        Configure(c.size, c.rows, c.tiles);
        List->SetSelTile(c.select);
        EXPECT_EQ(List->GetTopTile(), c.topTile);
        ExpectPicture(*List, ListPicture({c.topTile, c.select}),
                      "size " + std::to_string(c.size) + ", select " + std::to_string(c.select));
    }
}

TEST_F(TileListTest, BookmarksShowTheirDigitLowerSlotFirst)
{
    List->SetSelTile(0);
    List->SetBookmark(0, 2);
    List->SetBookmark(1, 4);
    List->SetBookmark(2, 2); // tile 2 is also bookmark 0, whose digit wins
    ExpectPicture(*List, ListPicture({0, 0, {2, 4, 2}}), "bookmarks 2, 4, 2");
    // Moving slot 2 away must redraw tile 9 and leave slot 0's digit on tile 2.
    List->SetBookmark(2, 9);
    ExpectPicture(*List, ListPicture({0, 0, {2, 4, 9}}), "bookmarks 2, 4, 9");
}

TEST_F(TileListTest, BookmarksOnlyHoldTilesOfTheSet)
{
    struct Step {
        int32_t slot, tile;
        int32_t expected[3];
    };
    // An unknown slot changes nothing, whereas a tile outside the set clears the slot that was
    // named.
    const Step steps[] = {
        {0, 5, {5, -1, -1}},  {2, 19, {5, -1, 19}}, {3, 5, {5, -1, 19}}, // no slot 3
        {-1, 7, {5, -1, 19}}, {1, 3, {5, 3, 19}},   {0, 99, {-1, 3, 19}}, // 99 is past the set
        {2, -4, {-1, 3, -1}},
    };
    for (const Step& s : steps) {
        List->SetBookmark(s.slot, s.tile);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(List->GetBookmark(i), s.expected[i]) << "after SetBookmark(" << s.slot << ", " << s.tile << ")";
    }

    List->SetBookmark(0, 4);
    List->SetBookmark(1, 5);
    List->SetBookmark(2, 12);
    // With five tiles, numbers 0 to 4 remain. Bookmark 4 survives, and 5 and 12 are cleared when
    // the data is handed over again.
    Fill(5);
    List->SetTileData(&Set);
    EXPECT_EQ(List->GetBookmark(0), 4);
    EXPECT_EQ(List->GetBookmark(1), -1);
    EXPECT_EQ(List->GetBookmark(2), -1);
}

TEST_F(TileListTest, SelectionIsClampedAndAlwaysNotified)
{
    std::vector<std::string> events;
    List->OnBeforeSelect = [&](platform::TObject* sender, bool& proceed) {
        EXPECT_EQ(sender, List);
        // The flag arrives as true, so a handler that leaves it alone permits the selection.
        EXPECT_TRUE(proceed);
        events.push_back("before");
    };
    List->OnAfterSelect = [&](platform::TObject* sender) {
        EXPECT_EQ(sender, List);
        // Recording the selection inside the handler shows that it had already changed when the
        // event came.
        events.push_back("after " + std::to_string(List->GetSelTile()));
    };
    struct Case {
        int32_t tiles, index, selected;
    };
    // Choosing tile 7 twice raises the events twice. In an empty set a high index is clamped to
    // count - 1, which is -1, while a negative index becomes 0.
    const Case cases[] = {{20, 7, 7}, {20, 7, 7}, {20, 500, 19}, {20, -3, 0}, {1, 0, 0}, {0, 4, -1}, {0, -2, 0}};
    for (const Case& c : cases) {
        Fill(c.tiles);
        List->SetTileData(&Set);
        events.clear();
        List->SetSelTile(c.index);
        EXPECT_EQ(List->GetSelTile(), c.selected) << c.tiles << " tiles, index " << c.index;
        EXPECT_EQ(events, (std::vector<std::string>{"before", "after " + std::to_string(c.selected)}));
    }

    // Without any data the selection becomes 0, not the -1 that an empty set gives for a high
    // index.
    List->SetTileData(nullptr);
    List->SetSelTile(3);
    EXPECT_EQ(List->GetSelTile(), 0);
}

TEST_F(TileListTest, AVetoChangesNothing)
{
    List->SetSelTile(2);
    // Pending paints are finished first, so they cannot alter the picture after the snapshot.
    platform::testing::PumpUntilIdle();
    const std::vector<TColor> before = Pixels();
    int32_t afterEvents = 0;
    List->OnBeforeSelect = [](platform::TObject*, bool& proceed) { proceed = false; };
    List->OnAfterSelect = [&](platform::TObject*) { ++afterEvents; };

    List->SetSelTile(15);
    platform::testing::Click(*List, {30, 5 * RH() + 3});

    EXPECT_EQ(List->GetSelTile(), 2);
    // The scroll bar position follows the selected tile, so a vetoed selection must leave it at 2.
    EXPECT_EQ(List->GetScrollBar().GetPosition(), 2);
    EXPECT_EQ(afterEvents, 0);
    EXPECT_EQ(Pixels(), before);
}

TEST_F(TileListTest, APressSelectsTheTileOfItsRow)
{
    int32_t platformEvents = 0;
    List->OnMouseDown = [&](platform::TObject*, platform::TMouseButton, platform::TShiftState, int32_t, int32_t) {
        ++platformEvents;
    };
    struct Case {
        int32_t tiles, x, y;
        platform::TMouseButton button;
        int32_t selected;
    };
    const int32_t bottom = 10 * 17;
    // The row is y divided by 17, so a separator belongs to the row below it: 102 gives row 6. The
    // bottom line at 170 gives row 10, which selects tile 10 in a set of 20 although it was not
    // visible, and is clamped to 7 in a set of 8.
    const Case cases[] = {
        {20, 30, 4 * 17 + 5, platform::mbLeft, 4}, {20, 3, 6 * 17, platform::mbRight, 6}, // number column too
        {20, 24, 17 + 16, platform::mbMiddle, 1},  {20, 30, bottom, platform::mbLeft, 10}, // bottom line
        {8, 30, bottom, platform::mbLeft, 7},      {8, 30, 9 * 17 + 2, platform::mbLeft, 7},
    };
    for (const Case& c : cases) {
        Fill(c.tiles);
        List->SetTileData(&Set);
        List->RefreshList();
        // Selecting tile 0 brings the window back to the top, where row and tile numbers agree.
        List->SetSelTile(0);
        platform::testing::Click(*List, {c.x, c.y}, c.button);
        EXPECT_EQ(List->GetSelTile(), c.selected) << "press at (" << c.x << ", " << c.y << ")";
    }
    // The list handles presses itself, for each of the three buttons, without passing them to the
    // general handler.
    EXPECT_EQ(platformEvents, 0);
}

TEST_F(TileListTest, ScrollingMovesTheWindowOfTiles)
{
    platform::TScrollBar& bar = List->GetScrollBar();
    const int32_t w = bar.GetWidth(), h = bar.GetHeight();
    auto clickBar = [&](int32_t y) { platform::testing::Click(bar, {w / 2, y}); };
    List->SetSelTile(0);
    clickBar(h - 2); // the down arrow: one row further
    EXPECT_EQ(List->GetTopTile(), 1);
    clickBar(h - 2);
    EXPECT_EQ(List->GetTopTile(), 2);
    // The arrows move the window but not the selection: tile 0 stays selected while it is out of
    // view.
    ExpectPicture(*List, ListPicture({2, 0}), "after two line steps down");
    clickBar(1); // the up arrow
    clickBar(1);
    clickBar(1); // already at the top
    EXPECT_EQ(List->GetTopTile(), 0);
    EXPECT_EQ(bar.GetPosition(), 0);

    List->SetTileCount(9);
    List->SetSelTile(10); // rows 2 to 10
    // ScrollUp goes towards higher numbers: a third of nine rows takes the position from 10 to 13,
    // and the top tile becomes 13 - 9 + 1 = 5.
    List->ScrollUp(); // three rows on
    EXPECT_EQ(bar.GetPosition(), 13);
    EXPECT_EQ(List->GetTopTile(), 5);
    List->ScrollDown();
    List->ScrollDown();
    EXPECT_EQ(bar.GetPosition(), 7);
    // Position 7 still lies within rows 5 to 13, so the window stays. The next step, to 4, leaves
    // it, and 4 becomes the top tile.
    EXPECT_EQ(List->GetTopTile(), 5);
    List->ScrollDown();
    EXPECT_EQ(List->GetTopTile(), 4);
    ExpectPicture(*List, ListPicture({4, 10}), "after scrolling by thirds");
}

TEST_F(TileListTest, EditsRedrawOneTileOrOnePixel)
{
    List->SetSelTile(3);
    Tiles[5]->Pixels[2 * 32 + 6] = static_cast<uint8_t>((Tiles[5]->Pixels[2 * 32 + 6] + 1) % 4);
    Tiles[5]->Pixels[7 * 32 + 0] = static_cast<uint8_t>((Tiles[5]->Pixels[7 * 32 + 0] + 2) % 4);
    List->PaintTile(5);
    // DrawPixel takes no tile number and works on the selected tile, which is why tile 3 is edited
    // here. Tile 5 needs PaintTile.
    Tiles[3]->Pixels[4 * 32 + 4] = static_cast<uint8_t>((Tiles[3]->Pixels[4 * 32 + 4] + 3) % 4);
    List->DrawPixel(4, 4);
    ExpectPicture(*List, ListPicture({0, 3}), "after PaintTile(5) and DrawPixel(4, 4)");

    const std::vector<TColor> before = Pixels();
    // The tile is changed first, so painting it by mistake would not go unnoticed merely because
    // the data was the same.
    Tiles[15]->Pixels[0] = static_cast<uint8_t>((Tiles[15]->Pixels[0] + 1) % 4);
    List->PaintTile(15); // not visible
    List->PaintTile(20); // not a tile
    List->PaintTile(-1);
    List->DrawPixel(8, 0); // outside the tile
    List->DrawPixel(0, -1);
    EXPECT_EQ(Pixels(), before);

    List->Freezed = true;
    Tiles[3]->Pixels[0] = static_cast<uint8_t>((Tiles[3]->Pixels[0] + 1) % 4);
    List->DrawPixel(0, 0);
    List->PaintTile(3);
    // Freezing stops the drawing but not the state: the selection moves to 4 while the pixels stay
    // as they were.
    List->SetSelTile(4);
    EXPECT_EQ(Pixels(), before);
    EXPECT_EQ(List->GetSelTile(), 4);
}

TEST_F(TileListTest, NothingIsPaintedWhileFrozenOrWithoutController)
{
    List->SetSelTile(1);
    const std::vector<TColor> before = Pixels();
    List->Freezed = true;
    List->SetSelTile(6);
    List->SetBookmark(0, 2);
    List->Paint();
    EXPECT_EQ(Pixels(), before);

    List->Freezed = false;
    // The controller is a shared global that the painting relies on. While it is null the list
    // must draw nothing and still accept a selection.
    GBColorController = nullptr;
    List->SetSelTile(7);
    List->PaintTile(7);
    EXPECT_EQ(Pixels(), before);
    GBColorController = Controller.get();
    List->Paint();
    // The bookmark set while frozen and the selection made without a controller both appear now.
    ExpectPicture(*List, ListPicture({0, 7, {2, -1, -1}}), "after thawing");
}

TEST_F(TileListTest, OutsideValuesShowTheNearestValidEntry)
{
    struct Case {
        uint8_t set0, set1, pixel;
        int32_t slot;
        uint8_t shownSet, shownValue;
    };
    // Colour sets are limited to 7 and pixel values to 3. Slots are limited to 0 and 1: slot 5
    // uses the second set, and slot -1 the first.
    const Case cases[] = {{200, 0, 9, 0, 7, 3}, {8, 2, 4, 0, 7, 3}, {1, 2, 255, 5, 2, 3}, {3, 250, 1, -1, 3, 1}};
    for (const Case& c : cases) {
        TGBTile& tile = *Tiles[1];
        tile = NumberedTile(1, TW, TH);
        tile.ColorSet[0] = c.set0;
        tile.ColorSet[1] = c.set1;
        tile.Pixels[3 * 32 + 2] = c.pixel;
        Controller->ColorSetSlot = c.slot;
        // Selecting repaints the list, and choosing tile 0 keeps tile 1 free of the selection
        // look, so its plain colour can be read.
        List->SetSelTile(0);
        // Block (2, 3) of row 1.
        EXPECT_EQ(PixelOf(*List, Number + 4, RH() + 1 + 6), SetColour(c.shownSet, c.shownValue))
            << "sets " << int(c.set0) << "/" << int(c.set1) << ", pixel " << int(c.pixel) << ", slot " << c.slot;
    }
    Controller->ColorSetSlot = 0;
}

TEST_F(TileListTest, RefreshListFollowsAddedAndRemovedTiles)
{
    List->SetSelTile(19);
    EXPECT_EQ(List->GetTopTile(), 10);
    Fill(30);
    List->RefreshList(); // rows 10 to 19 of 30 tiles stay
    EXPECT_EQ(List->GetScrollBar().GetMax(), 29);
    EXPECT_EQ(List->GetTopTile(), 10);
    EXPECT_EQ(List->GetSelTile(), 19);

    Fill(12);
    // Selecting the clamped tile 11 then moves the ten-row window down again, to 11 - 10 + 1 = 2.
    List->RefreshList(); // the window reaches past the set: back to the top, selection clamped
    EXPECT_EQ(List->GetScrollBar().GetMax(), 11);
    EXPECT_EQ(List->GetSelTile(), 11);
    EXPECT_EQ(List->GetTopTile(), 2);
    ExpectPicture(*List, ListPicture({2, 11}), "after shrinking to 12 tiles");
}

} // namespace
