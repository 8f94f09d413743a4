/*
 * Tests the enlarged tile editor grid: its size, its painting, and the way mouse input becomes
 * pixel clicks. Expected pictures are computed from geometry by a function of (x, y) and compared
 * with what the control drew. The fixture's two callbacks log clicks and finished paints, and the
 * click callback also hands back the redraw mode that a test has chosen. Setters and invalidation
 * queue a paint that needs the message loop to run, whereas DrawPixel draws at once, so tests
 * clear the logs and pump at chosen points.
 */
#include <pixlark/gbpgrd.h>

#include "ViewHarness.h"

#include <vector>

using namespace pixlark;
using namespace viewtest;
using namespace platform::testing;
using platform::TMouseButton, platform::mbLeft, platform::mbRight, platform::mbMiddle, platform::ssLeft,
    platform::ssRight;

namespace {

struct GridState {
    TGBTileSize size;
    int32_t pixelSize;
    bool gridLines;
    bool markers;
};

// What a painted grid shows, from the documented geometry: the frame, grid lines on the last
// column and row of each square, and blue crosses every four tile pixels, drawn last.
Picture GridPicture(const GridState& s, const TGBTile& tile)
{
    int32_t tw, th;
    DetermineTileSize(s.size, tw, th);
    // The extra column and row are the left and top frame lines: 8 pixels at size 10 give 81.
    const int32_t ps = s.pixelSize, w = tw * ps + 1, h = th * ps + 1;
    return [=](int32_t x, int32_t y) -> TColor {
        // Crosses are drawn last, so they are tested first and win over frame, lines and squares.
        // The bounds are inclusive, which puts crosses on the frame too: for 8 pixels at size 10
        // the centres are 0, 40 and 80.
        if (s.markers)
            for (int32_t a = 0; a <= tw / 4; ++a)
                for (int32_t b = 0; b <= th / 4; ++b) {
                    const int32_t dx = x - 4 * a * ps, dy = y - 4 * b * ps;
                    // A cross is five dots, the centre and one arm in each direction. Those on the
                    // frame are cut off by the control's edge.
                    if ((dy == 0 && dx >= -1 && dx <= 1) || (dx == 0 && dy >= -1 && dy <= 1))
                        return 0xFF0000;
                }
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
            return 0x000000;
        if (s.gridLines && (x % ps == 0 || y % ps == 0))
            return 0x000000;
        // Column 0 is frame, so tile pixel 0 covers columns 1 to 10 at size 10. With grid lines
        // on, column 10 has already been answered as a line.
        return TileColour(tile, (x - 1) / ps, (y - 1) / ps);
    };
}

// Covers the four tile sizes with lines and markers on and off. At pixel size 2 with lines, just
// one dot of each square is left to show its colour.
const GridState States[] = {
    {gbts8x8, 10, false, false}, {gbts8x8, 10, true, true},  {gbts8x16, 10, true, true},   {gbts8x16, 3, false, true},
    {gbts16x16, 5, true, false}, {gbts32x32, 2, true, true}, {gbts32x32, 4, false, false},
};

std::string Describe(const GridState& s)
{
    return "size " + std::to_string(s.size) + " ps " + std::to_string(s.pixelSize) + (s.gridLines ? " lines" : "") +
           (s.markers ? " markers" : "");
}

class PixelGridTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        NewGrid();
    }
    // Replaces the control as well as creating it the first time, when Grid is null and the delete
    // does nothing. A new grid has no memory of earlier drags.
    void NewGrid()
    {
        delete Grid;
        Grid = new TGBPixelGrid(Form.get());
        Grid->SetParent(Form.get());
        Grid->SetBounds(30, 20, 10, 10);
        Grid->TileData = &Tile;
        Grid->OnPixelClick = [this](int32_t x, int32_t y, TMouseButton b, TGBUpdateMode& update) {
            Clicks.push_back({x, y, b});
            // The grid reads this answer back through the reference and redraws one pixel or
            // everything accordingly.
            update = ClickAnswer;
        };
        Grid->AfterPaint = [this](int32_t x, int32_t y, TGBUpdateMode u) { Paints.push_back({x, y, u}); };
    }
    void Apply(const GridState& s)
    {
        Grid->SetTileSize(s.size);
        Grid->SetPixelSize(s.pixelSize);
        Grid->SetGridLines(s.gridLines);
        Grid->SetNibbleMarkers(s.markers);
        int32_t tw, th;
        DetermineTileSize(s.size, tw, th);
        // The grid holds a pointer to Tile, so refilling it in place is enough. The setters above
        // leave a paint pending, and callers pump before they compare pictures.
        Tile = PatternTile(tw, th, 5, 2);
    }

    struct Click {
        int32_t x, y;
        TMouseButton button;
        // Equality is needed for comparing whole logs, so an extra, missing or reordered call
        // fails the test.
        bool operator==(const Click&) const = default;
    };
    struct AfterPaintCall {
        int32_t x, y;
        TGBUpdateMode update;
        bool operator==(const AfterPaintCall&) const = default;
    };

    TGBTile Tile = PatternTile(8, 8, 5, 2);
    TGBPixelGrid* Grid = nullptr;
    TGBUpdateMode ClickAnswer = gbumPixel;
    std::vector<Click> Clicks;
    std::vector<AfterPaintCall> Paints;
};

} // namespace

TEST_F(PixelGridTest, SizeFollowsTileSizeAndPixelSize)
{
    struct Case {
        TGBTileSize size;
        int32_t pixelSize, storedPixelSize, width, height;
    };
    // Pixel sizes below 2 are stored as 2: with 1, a 32-pixel tile measures 32 * 2 + 1 = 65. The
    // position (30, 20) must survive each resize.
    const Case cases[] = {
        {gbts8x8, 10, 10, 81, 81}, {gbts8x16, 10, 10, 81, 161}, {gbts16x16, 3, 3, 49, 49},
        {gbts32x32, 1, 2, 65, 65}, {gbts8x8, 0, 2, 17, 17},     {gbts8x16, -5, 2, 17, 33},
    };
    for (const Case& c : cases) {
        Grid->SetTileSize(c.size);
        Grid->SetPixelSize(c.pixelSize);
        EXPECT_EQ(Grid->GetPixelSize(), c.storedPixelSize);
        EXPECT_EQ(Grid->GetBoundsRect(), platform::Bounds(30, 20, c.width, c.height)) << c.size << " " << c.pixelSize;
    }
}

TEST_F(PixelGridTest, PaintShowsSquaresFrameGridLinesAndMarkers)
{
    for (const GridState& s : States) {
        Apply(s);
        Paints.clear();
        PumpUntilIdle();
        ExpectPicture(*Grid, GridPicture(s, Tile), Describe(s));
        // Four setters ran, yet one full paint is expected: the pending requests merge into one.
        EXPECT_EQ(Paints, (std::vector<AfterPaintCall>{{0, 0, gbumTotal}})) << Describe(s);
    }
}

// Redrawing one edited pixel must leave exactly the picture a full paint of the edited tile
// shows: the square, and the grid lines, frame and markers around it.
TEST_F(PixelGridTest, DrawPixelMatchesAFullPaintOfTheEditedTile)
{
    for (const GridState& s : States) {
        Apply(s);
        PumpUntilIdle();
        int32_t tw, th;
        DetermineTileSize(s.size, tw, th);
        // The corners touch the frame, and the others touch crosses: at size 10, pixel (3, 3) ends
        // on the cross centre at (40, 40), and (4, 7) holds an arm of the one at (40, 80).
        const std::pair<int32_t, int32_t> edits[] = {{0, 0}, {3, 3},      {tw - 1, th - 1},
                                                     {4, 7}, {tw - 1, 0}, {1, th - 1}};
        for (auto [x, y] : edits) {
            // Rows are 32 entries apart even for narrower tiles. Adding 1 modulo 4 guarantees a
            // different value, so a skipped redraw cannot go unnoticed.
            Tile.Pixels[y * 32 + x] = (Tile.Pixels[y * 32 + x] + 1) % 4;
            Paints.clear();
            Grid->DrawPixel(x, y);
            EXPECT_EQ(Paints, (std::vector<AfterPaintCall>{{x, y, gbumPixel}}));
        }
        ExpectPicture(*Grid, GridPicture(s, Tile), Describe(s));
    }
}

TEST_F(PixelGridTest, ColoursFollowSlotAndStayInsideTheTables)
{
    Apply({gbts8x8, 4, false, false});
    Tile.ColorSet[1] = 6;
    Tile.ColorSet[0] = 200; // outside the model: shown as colour set 7
    Tile.Pixels[0] = 9; // shown as pixel value 3
    PumpUntilIdle();
    // At size 4 the first two squares cover columns 1 to 4 and 5 to 8, so x = 1 and x = 5 sample
    // tile pixels 0 and 1.
    EXPECT_EQ(PixelOf(*Grid, 1, 1), SetColour(7, 3));
    EXPECT_EQ(PixelOf(*Grid, 5, 1), SetColour(7, Tile.Pixels[1]));
    Controller->ColorSetSlot = 1;
    // Changing the slot on the controller repaints nothing here by itself, so the test asks for
    // the paint.
    Grid->Invalidate();
    PumpUntilIdle();
    EXPECT_EQ(PixelOf(*Grid, 1, 1), SetColour(6, 3));
    EXPECT_EQ(PixelOf(*Grid, 5, 1), SetColour(6, Tile.Pixels[1]));
}

TEST_F(PixelGridTest, FreezedStopsPaintButNotDrawPixel)
{
    Apply({gbts8x8, 4, true, false});
    PumpUntilIdle();
    Tile.Pixels[0] = (Tile.Pixels[0] + 1) % 4;
    const TColor edited = TileColour(Tile, 0, 0);
    Grid->Freezed = true;
    Paints.clear();
    Grid->Invalidate();
    PumpUntilIdle();
    EXPECT_TRUE(Paints.empty());
    // The old colour must still be visible, which shows that the queued paint was dropped. Point
    // (2, 2) lies inside the first square, clear of the line at 4.
    EXPECT_NE(PixelOf(*Grid, 2, 2), edited);
    Grid->DrawPixel(0, 0);
    EXPECT_EQ(PixelOf(*Grid, 2, 2), edited);
    EXPECT_EQ(Paints, (std::vector<AfterPaintCall>{{0, 0, gbumPixel}}));
}

// Presses and drags through the form's mouse routing; PixelSize 10, so client point
// (10x + 5, 10y + 5) is the middle of tile pixel (x, y).
TEST_F(PixelGridTest, PressesAndDragsReportPixels)
{
    // Steps are replayed in order. The button counts for presses and releases; a move carries just
    // the held state.
    enum Kind { press, release, move };
    struct Step {
        Kind kind;
        int32_t x, y;
        TMouseButton button;
        platform::TShiftState held;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<Click> clicks;
    };
    // A press does not set the drag memory, so the first move repeats the pressed pixel and later
    // moves report only on a change of pixel. A middle press counts while left is held, and a
    // right press with left held counts twice. Mouse positions are divided by the pixel size: x =
    // 80 gives column 8, outside the tile, although that line is painted as part of column 7.
    const Case cases[] = {
        {"left press", {{press, 25, 35, mbLeft, 0}}, {{2, 3, mbLeft}}},
        {"right press", {{press, 5, 75, mbRight, 0}}, {{0, 7, mbRight}}},
        {"middle press alone", {{press, 25, 35, mbMiddle, 0}}, {}},
        {"middle press with left held",
         {{press, 25, 35, mbLeft, 0}, {press, 25, 35, mbMiddle, ssLeft}},
         {{2, 3, mbLeft}, {2, 3, mbMiddle}}},
        {"right press with left held",
         {{press, 25, 35, mbLeft, 0}, {press, 25, 35, mbRight, ssLeft}},
         {{2, 3, mbLeft}, {2, 3, mbRight}, {2, 3, mbRight}}},
        {"press on the right frame line", {{press, 80, 35, mbLeft, 0}}, {}},
        {"press on the bottom frame line", {{press, 35, 80, mbLeft, 0}}, {}},
        {"move without buttons", {{move, 25, 35, mbLeft, 0}, {move, 45, 35, mbLeft, 0}}, {}},
        {"press then a move within the pixel",
         {{press, 25, 35, mbLeft, 0}, {move, 27, 36, mbLeft, ssLeft}, {move, 28, 36, mbLeft, ssLeft}},
         {{2, 3, mbLeft}, {2, 3, mbLeft}}},
        {"drag across a boundary and back",
         {{press, 25, 35, mbLeft, 0},
          {move, 26, 35, mbLeft, ssLeft},
          {move, 31, 35, mbLeft, ssLeft},
          {move, 34, 35, mbLeft, ssLeft},
          {move, 29, 35, mbLeft, ssLeft},
          {release, 29, 35, mbLeft, ssLeft}},
         {{2, 3, mbLeft}, {2, 3, mbLeft}, {3, 3, mbLeft}, {2, 3, mbLeft}}},
        {"right drag",
         {{press, 5, 5, mbRight, 0}, {move, 15, 5, mbRight, ssRight}, {move, 15, 15, mbRight, ssRight}},
         {{0, 0, mbRight}, {1, 0, mbRight}, {1, 1, mbRight}}},
        {"drag leaving the grid",
         {{press, 5, 5, mbLeft, 0},
          {move, -9, 5, mbLeft, ssLeft},
          {move, -10, 15, mbLeft, ssLeft},
          {move, 95, 15, mbLeft, ssLeft},
          {move, 15, -3, mbLeft, ssLeft}},
         {{0, 0, mbLeft}, {0, 0, mbLeft}, {1, 0, mbLeft}}},
    };
    for (const Case& c : cases) {
        NewGrid(); // the drag memory is never reset
        Apply({gbts8x8, 10, false, false});
        for (const Step& s : c.steps) {
            if (s.kind == press)
                MouseDown(*Grid, {s.x, s.y}, s.button, s.held);
            else if (s.kind == release)
                MouseUp(*Grid, {s.x, s.y}, s.button, s.held);
            else
                MouseMove(*Grid, {s.x, s.y}, s.held);
        }
        EXPECT_EQ(Clicks, c.clicks) << c.what;
        Clicks.clear();
    }
}

TEST_F(PixelGridTest, DragMemoryOutlivesTheDrag)
{
    Apply({gbts8x8, 10, false, false});
    MouseDown(*Grid, {25, 35}, mbLeft);
    MouseMove(*Grid, {45, 35}, ssLeft);
    MouseUp(*Grid, {45, 35}, mbLeft, ssLeft);
    Clicks.clear();
    // The earlier drag ended on (4, 3) and is still remembered after the release. The press
    // reports that pixel as usual, but the move inside it stays silent, leaving one click where a
    // new grid would give two.
    MouseDown(*Grid, {46, 36}, mbLeft);
    MouseMove(*Grid, {47, 37}, ssLeft);
    EXPECT_EQ(Clicks, (std::vector<Click>{{4, 3, mbLeft}})) << "a press on the last dragged pixel, then a move in it";
}

TEST_F(PixelGridTest, UpdateChoosesTheRedraw)
{
    Apply({gbts8x8, 10, true, true});
    PumpUntilIdle();
    // The click callback does not edit the tile, so the change is made beforehand and the press
    // merely triggers the redraw.
    Tile.Pixels[3 * 32 + 2] = (Tile.Pixels[3 * 32 + 2] + 1) % 4;
    Paints.clear();
    ClickAnswer = gbumPixel;
    MouseDown(*Grid, {25, 35}, mbLeft);
    EXPECT_EQ(Paints, (std::vector<AfterPaintCall>{{2, 3, gbumPixel}}));
    // A single-pixel redraw happens directly and must not queue a full paint as well.
    EXPECT_FALSE(Form->PaintPending());
    ExpectPicture(*Grid, GridPicture({gbts8x8, 10, true, true}, Tile), "pixel redraw");

    MouseUp(*Grid, {25, 35}, mbLeft, ssLeft);

    const std::pair<TGBUpdateMode, int32_t> answers[] = {{gbumTotal, 4}, {gbumMap, 5}};
    for (auto [answer, x] : answers) {
        ClickAnswer = answer;
        Paints.clear();
        // Calling PixelClick directly bypasses the mouse path, so the queued paint can be observed
        // before the message loop runs it.
        Grid->PixelClick(mbLeft, x, 3);
        EXPECT_TRUE(Paints.empty()) << "a full redraw is queued, not done at once";
        EXPECT_TRUE(Form->PaintPending());
        PumpUntilIdle();
        EXPECT_EQ(Paints, (std::vector<AfterPaintCall>{{0, 0, gbumTotal}})) << answer;
    }
    ClickAnswer = gbumTotal;
    Paints.clear();
    MouseDown(*Grid, {65, 35}, mbLeft);
    // With a real press the full paint has already run when MouseDown returns; there is no pump in
    // between.
    EXPECT_EQ(Paints, (std::vector<AfterPaintCall>{{0, 0, gbumTotal}}));
}

TEST_F(PixelGridTest, MouseMovesDoNotReachOnMouseMove)
{
    Apply({gbts8x8, 10, false, false});
    bool moved = false;
    Grid->OnMouseMove = [&](platform::TObject*, platform::TShiftState, int32_t, int32_t) { moved = true; };
    MouseMove(*Grid, {15, 15}, 0);
    MouseDown(*Grid, {15, 15}, mbLeft);
    MouseMove(*Grid, {25, 15}, ssLeft);
    // The grid handles moves itself without calling the general handler, even for the first move,
    // which has no button down and reports no pixel.
    EXPECT_FALSE(moved);
    EXPECT_EQ(Clicks, (std::vector<Click>{{1, 1, mbLeft}, {2, 1, mbLeft}}));
}

// The pixels asked for lie outside the tile, some even outside its record, which sits alone on
// the heap here so that a sanitizer build catches any read past it.
TEST_F(PixelGridTest, DrawPixelOutsideTheTileDrawsNothing)
{
    const GridState state{gbts8x16, 4, true, true};
    Apply(state);
    // The copy is taken after Apply has filled Tile, and Tile stays as the source of the expected
    // picture.
    auto record = std::make_unique<TGBTile>(Tile);
    Grid->TileData = record.get();
    PumpUntilIdle();
    Paints.clear();
    // With rows 32 apart, (8, 0) and (0, 16) are inside the record but outside the 8 x 16 tile,
    // and (-1, 3) would land on entry 95. (2, -1) gives -30, and (0, 40) and (31, 32) give 1280
    // and 1055, past the 1024 pixels.
    for (auto [x, y] : {std::pair{8, 0}, {0, 16}, {-1, 3}, {2, -1}, {0, 40}, {31, 32}})
        Grid->DrawPixel(x, y);
    EXPECT_TRUE(Paints.empty());
    ExpectPicture(*Grid, GridPicture(state, Tile), "after pixels outside the tile");
}
