/*
 * Checks a scrolling tile map view by working out independently what it should show and comparing
 * the pixels. The fixture owns a tile set and a map, hands the grid pointers to both, and refills
 * them through Configure, which keeps sizes, tiles and map in step. AreaPixel turns a pixel back
 * into a map cell and a tile pixel, and GridPicture adds the frame around it; both read the grid's
 * bars, zone and zoom when they are called. Selection is followed through recorded before and
 * after events. Further classes test the store of cell pictures and the number strips.
 */
#include <pixlark/MapGrid.h>

#include "ViewHarness.h"

#include <pixlark/ColorController.h>
#include <pixlark/MapGridArea.h>
#include <platform/base/List.h>
#include <platform/ui/Application.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace pixlark;
using namespace viewtest;
using platform::TColor;
using platform::TPoint;

namespace {

// Expected pictures are compared with plain RGB pixels, so system colours have to be resolved
// first.
TColor Sys(TColor c) { return platform::ColorToRGB(c); }

// The form's own colour: what a pixel the grid never paints shows.
const TColor FormColour = platform::RGB(250, 0, 250);
// The colour of the double markers' crosses; black below is that of the grid lines.
const TColor Red = platform::RGB(255, 0, 0);
const TColor Black = platform::RGB(0, 0, 0);

// Tile n of a test set: pixel values differ between neighbours, between rows and between tiles
// (so that a mirrored or shifted tile shows), the colour sets between tiles; bytes outside the
// tile's W x H hold values outside the model.
TGBTile NumberedTile(int32_t n, int32_t w, int32_t h)
{
    TGBTile tile = PatternTile(w, h, static_cast<uint8_t>(n % 8), static_cast<uint8_t>((n + 3) % 8));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            tile.Pixels[y * 32 + x] = static_cast<uint8_t>((x + 3 * y + x * y / 3 + n) % 4);
    return tile;
}

// What the cells of a test map hold.
enum CellKind : uint8_t {
    ckPlain, // tiles of the set only, no flags, no override, group 0
    ckVaried, // every byte varied, also beyond the model: missing tiles, group 3, override 15
};

// A selection event as the tests record it.
struct Event {
    std::string Kind; // "before" or "after"
    int32_t x = 0, y = 0;
    platform::TMouseButton Button = platform::mbLeft;
    // Filled in by After alone, just as the cell and button are by Before; the unused fields keep
    // their defaults so that whole events can be compared.
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0; // the zone after the event
    bool operator==(const Event&) const = default;
};

// Lets a failed comparison print events readably. It has to sit in the namespace of Event for the
// test library to find it.
std::ostream& operator<<(std::ostream& os, const Event& e)
{
    return os << e.Kind << " (" << e.x << ", " << e.y << ") button " << int(e.Button) << " zone (" << e.Left << ", "
              << e.Top << ")-(" << e.Right << ", " << e.Bottom << ")";
}

// Moves a point by a few pixels, for moves that must stay within one cell.
TPoint Shifted(TPoint p, int32_t dx, int32_t dy) { return {p.X + dx, p.Y + dy}; }

Event Before(int32_t x, int32_t y, platform::TMouseButton button) { return {"before", x, y, button}; }
Event After(int32_t l, int32_t t, int32_t r, int32_t b) { return {"after", 0, 0, platform::mbLeft, l, t, r, b}; }

// The pictures of one paint: each key finds its own picture again, until they are forgotten;
// when no new one fits the lookup says so, but a row of cells (the least asked for) always fits.
TEST(CellPictures, FindEachKeyAgainUntilForgotten)
{
    TCellPictures pictures;
    // Pictures of 64 x 65 pixels, with room for 3 at the least.
    pictures.Start(64, 65, 3);
    std::map<uint64_t, uint32_t*> found;
    bool fresh = false;
    for (uint64_t key = 0;; ++key) {
        // Bounds the loop, which otherwise ends just when no new picture fits.
        ASSERT_LT(key, 100000u) << "never full";
        // Shifting the key fills its higher bits and leaves the low 16 at zero, so a lookup that
        // looked at the low bits alone would mix all keys up.
        uint32_t* picture = pictures.Find(key << 16, fresh);
        if (!picture)
            break;
        EXPECT_TRUE(fresh) << key;
        found[key << 16] = picture;
    }
    EXPECT_GE(found.size(), 3u);
    std::set<uint32_t*> places;
    // A second pass over a full store: each key must lead to its first picture and not be reported
    // as fresh, since the caller would then draw it again.
    for (const auto& [key, picture] : found) {
        EXPECT_EQ(pictures.Find(key, fresh), picture) << key;
        EXPECT_FALSE(fresh) << key;
        places.insert(picture);
    }
    ASSERT_EQ(places.size(), found.size());
    // The set is ordered by address, so checking neighbours is enough. Each picture takes 64 * 65
    // = 4160 values, and the next may not start earlier.
    for (auto p = places.begin(); std::next(p) != places.end(); ++p)
        EXPECT_GE(*std::next(p) - *p, 64 * 65) << "pictures overlap";
    pictures.Forget();
    // A key not asked for before, because the earlier ones all have zero low bits. The store was
    // full a moment ago, so a picture for it shows that Forget made room.
    EXPECT_NE(pictures.Find(found.rbegin()->first + 1, fresh), nullptr);
    EXPECT_TRUE(fresh);

    // The same object is started again with larger pictures, and the promised number of 9 has to
    // fit.
    pictures.Start(256, 257, 9);
    for (uint64_t key = 0; key < 9; ++key)
        EXPECT_NE(pictures.Find(key, fresh), nullptr) << key;
}

class MapGridTest : public ViewTest {
protected:
    // The base class comes first, as it provides the form used below. The tile list is handed over
    // while still empty; Configure then fills the same list, so the pointer held by the grid stays
    // good.
    void SetUp() override
    {
        ViewTest::SetUp();
        Form->SetBounds(0, 0, 360, 300);
        Form->SetColor(FormColour);
        Grid = new TMapGrid(Form.get());
        Grid->SetParent(Form.get());
        Grid->SetBounds(Left, Top, 200, 150);
        // Called by hand because the grid is created in code; it sets the font in which the notice
        // is drawn.
        Grid->Loaded();
        Grid->SetTileData(&Set);
        Configure(8, 8, 12, 10, 8, ckVaried);
        Grid->SetZoomFactor(2);
        platform::testing::PumpUntilIdle();
    }

    // A fresh tile set of `count` tiles of tw x th and a map of w x h cells of `kind`, laid out.
    void Configure(int32_t tw, int32_t th, int32_t count, int32_t w, int32_t h, CellKind kind)
    {
        TW = tw;
        TH = th;
        MakeTiles(count);
        Grid->SetTileBounds(tw, th);
        FillMap(w, h, kind);
        Grid->SetMapData(&Map);
    }
    void MakeTiles(int32_t count)
    {
        // The list holds bare pointers into Tiles, so it is emptied before the tiles are
        // destroyed. The grid must not be painted until it has been refilled.
        Set.Clear();
        Tiles.clear();
        for (int32_t n = 0; n < count; ++n) {
            Tiles.push_back(std::make_unique<TGBTile>(NumberedTile(n, TW, TH)));
            Set.Add(Tiles.back().get());
        }
    }
    void FillMap(int32_t w, int32_t h, CellKind kind)
    {
        Map.SetBounds(w, h, false);
        const int32_t count = Set.GetCount();
        for (int32_t r = 0; r < h; ++r)
            for (int32_t c = 0; c < w; ++c) {
                TGBMapCell& cell = Map.Cells[r * w + c];
                // Without tiles the modulo would divide by zero, so tile 0 is used; it then lies
                // past the set and counts as missing.
                if (kind == ckPlain) {
                    cell = {static_cast<uint16_t>(count ? (c * 7 + r * 3) % count : 0), 0, 0, 0};
                    continue;
                }
                // With 12 tiles the numbers run from 0 to 13, and 12 and 13 have no tile.
                cell.Tile = static_cast<uint16_t>((c * 7 + r * 3) % (count + 2)); // 1 in 7 missing
                // Groups run from 0 to 3, and 3 is one more than the colour tables hold.
                cell.ColorGroup = static_cast<uint8_t>((c + 2 * r) % 4);
                // Gives 0x00, 0x10, 0x20 or 0x30, that is each combination of the two mirror bits.
                cell.Flags = static_cast<uint8_t>(((c * 5 + r) % 4) << 4);
                // Two overrides share the field: bits 0 to 3 for the CGB modes and bits 8 to 10
                // for the others. Cell (1, 2) gets 7 and 5, stored as 0x0507.
                cell.Palette = static_cast<uint16_t>((c + 3 * r) % 16 | ((c * 3 + r) % 8) << 8);
            }
    }
    // Lays the grid out at a new size (through WM_SIZE) and lets it paint.
    void Resize(int32_t w, int32_t h)
    {
        Grid->SetBounds(Left, Top, w, h);
        // Asks for a paint even if the new size should equal the old one.
        Grid->Invalidate();
        platform::testing::PumpUntilIdle();
    }

    // The cell size and the layout as the tests work them out from the zoom and the bars.
    int32_t Zoom() const { return Grid->GetZoomFactor(); }
    // Zoom 0 means half size, rounded down: a tile 13 wide gives cells of 6 pixels, and at zoom 2
    // cells of 26.
    int32_t ZW() const { return Zoom() > 0 ? Zoom() * TW : TW / 2; }
    int32_t ZH() const { return Zoom() > 0 ? Zoom() * TH : TH / 2; }
    // The column that closes the tile area on the right; the area ends before it. Without a bar it
    // is the control's last column, 199 at a width of 200; with one it is the column just left of
    // the bar.
    int32_t R() const
    {
        return Grid->GetVertBar().GetVisible() ? Grid->GetVertBar().GetLeft() - 1 : Grid->GetWidth() - 1;
    }
    int32_t B() const
    {
        return Grid->GetHorzBar().GetVisible() ? Grid->GetHorzBar().GetTop() - 1 : Grid->GetHeight() - 1;
    }
    // The area starts at 28, after 1 column of frame, 26 of row numbers and 1 of inner edge;
    // downwards it is 1 + 16 + 1 = 18. A width of 200 without a bar leaves 199 - 28 = 171 columns.
    int32_t SW() const { return R() - 28; }
    int32_t SH() const { return B() - 18; }
    int32_t HP() { return Grid->GetHorzBar().GetPosition(); }
    int32_t VP() { return Grid->GetVertBar().GetPosition(); }
    // The client point in the middle of map cell (c, r) as the view stands.
    TPoint CellPoint(int32_t c, int32_t r)
    {
        // With 16-pixel cells and no scrolling, cell (2, 3) gives (28 + 32 + 8, 18 + 48 + 8) =
        // (68, 74). The result depends on the bars, so it must be taken again after scrolling.
        return {28 + (c - HP()) * ZW() + ZW() / 2, 18 + (r - VP()) * ZH() + ZH() / 2};
    }

    bool InZone(int32_t c, int32_t r) const
    {
        // Both ends belong to the zone, so a single cell has equal left and right bounds.
        return c >= Grid->GetSelZoneLeft() && c <= Grid->GetSelZoneRight() && r >= Grid->GetSelZoneTop() &&
               r <= Grid->GetSelZoneBottom();
    }

    // What tile-area pixel (ax, ay) shows, worked out pixel by pixel from the map and the tiles
    // (grid lines and markers aside).
    TColor AreaPixel(int32_t ax, int32_t ay)
    {
        // The bars count whole cells, so the view starts at a cell's edge and the division alone
        // finds the cell.
        const int32_t c = HP() + ax / ZW(), r = VP() + ay / ZH();
        if (c >= Map.Width || r >= Map.Height)
            return Sys(platform::clBtnFace);
        const TGBMapCell& cell = Map.Cells[r * Map.Width + c];
        // A cell without a tile shows plain face, even within the selected zone.
        if (cell.Tile >= Set.GetCount())
            return Sys(platform::clBtnFace);
        const TGBTile& tile = *Tiles[cell.Tile];
        const bool cgb = Controller->GetCGBSelected();
        // Values beyond the tables are pulled to the last entry: group 3 reads as 2, set 200 as 7,
        // and a pixel value of 9 as 3 further down.
        const int32_t group = Grid->PropColors ? std::min<int32_t>(cell.ColorGroup, 2) : 0;
        int32_t set = std::min<int32_t>(tile.ColorSet[Controller->ColorSetSlot], 7);
        int32_t lx = ax % ZW(), ly = ay % ZH(), tx = 0, ty = 0;
        if (Zoom() > 0) {
            // The override counts from 1, with 0 meaning the tile's own set. An override of 3
            // selects set 2, and 15 would be 14 and is cut to 7. It has no effect at half size,
            // where this branch is not taken.
            const int32_t p = cgb ? cell.Palette & 0x0F : (cell.Palette >> 8) & 0x07;
            if (p != 0)
                set = std::min(p - 1, 7);
            tx = lx / Zoom();
            ty = ly / Zoom();
            // Mirroring is worked out on the tile's pixels after the zoom is divided away, so
            // enlarged pixels stay whole. It applies to the CGB modes alone.
            if (cgb && (cell.Flags & 0x10))
                tx = TW - 1 - tx;
            if (cgb && (cell.Flags & 0x20))
                ty = TH - 1 - ty;
        } else { // every second pixel of every second row; the flags swapped
            // Mirroring happens among the half-size pixels, before doubling. In a tile 8 wide,
            // mirrored column 0 becomes 3 and reads tile pixel 6, not 7.
            if (cgb && (cell.Flags & 0x20))
                lx = TW / 2 - 1 - lx;
            if (cgb && (cell.Flags & 0x10))
                ly = TH / 2 - 1 - ly;
            tx = 2 * lx;
            ty = 2 * ly;
        }
        const int32_t value = std::min<int32_t>(tile.Pixels[ty * 32 + tx], 3);
        const TColor* table = InZone(c, r) ? Controller->GetCurSelColorSets() : Controller->GetCurColorSets();
        // A table holds 3 groups of 8 sets of 4 colours, hence the steps of 32 and 4.
        return table[group * 32 + set * 4 + value];
    }

    // The whole control: frame, corner box, inner edge, the tile area from `area`, the square
    // between two bars, the form's colour where the grid paints nothing. The number strips and
    // the bars read as they are.
    Picture GridPicture(const std::function<TColor(int32_t, int32_t)>& area)
    {
        // The area function is copied into the result because the picture outlives this call.
        // Layout values are read again at each pixel, so the picture fits the grid as it stands
        // when compared. The tests run from the outside inwards and the first match wins, which
        // settles the corners.
        return [this, area](int32_t x, int32_t y) {
            const int32_t w = Grid->GetWidth(), h = Grid->GetHeight(), r = R(), b = B(), sw = SW(), sh = SH();
            // The top right pixel is left to the next test and counts as highlight.
            if (x == 0 || (y == 0 && x < w - 1))
                return Sys(platform::clBtnShadow);
            if (x == w - 1 || y == h - 1)
                return Sys(platform::clBtnHighlight);
            if (x >= 1 && x <= 26 && y >= 1 && y <= 16) {
                // Dark edges are tried before light ones, so (1, 16) is shadow; (26, 1) is
                // highlight because the dark column starts one row lower.
                if (y == 16 || (x == 26 && y >= 2))
                    return Sys(platform::clBtnShadow);
                if (y == 1 || x == 1)
                    return Sys(platform::clBtnHighlight);
                return Sys(platform::clBtnFace);
            }
            if ((x == 27 && y >= 17 && y <= sh + 17) || (y == 17 && x >= 27 && x <= sw + 26))
                return Sys(platform::cl3DDkShadow);
            const bool strips =
                (x >= 27 && x <= sw + 27 && y >= 1 && y <= 16) || (x >= 1 && x <= 26 && y >= 17 && y <= sh + 17);
            // Returns what is on screen, so these parts match by definition. The numbers are
            // checked separately by the strip tests.
            if (strips || InBar(Grid->GetVertBar(), x, y) || InBar(Grid->GetHorzBar(), x, y))
                return PixelOf(*Grid, x, y);
            if (x >= 28 && x < r && y >= 18 && y < b)
                return area(x - 28, y - 18);
            const bool vertical = Grid->GetVertBar().GetVisible(), horizontal = Grid->GetHorzBar().GetVisible();
            // The square at the bottom right that neither of two visible bars covers.
            if (vertical && horizontal && x > r && y > b)
                return Sys(platform::clBtnFace);
            // The lines beside the bars and the end of the inner edge.
            if ((vertical && x == r) || (horizontal && y == b) || (x == r - 1 && y == 17))
                return Sys(platform::clBtnFace);
            return FormColour;
        };
    }
    Picture MapPicture()
    {
        return GridPicture([this](int32_t ax, int32_t ay) { return AreaPixel(ax, ay); });
    }
    static bool InBar(platform::TScrollBar& bar, int32_t x, int32_t y)
    {
        return bar.GetVisible() && bar.GetBoundsRect().Contains({x, y});
    }

    // A snapshot of the tile area, for comparing the screen before and after an action without
    // saying what it shows.
    std::vector<TColor> AreaPixels()
    {
        std::vector<TColor> pixels;
        for (int32_t y = 18; y < B(); ++y)
            for (int32_t x = 28; x < R(); ++x)
                pixels.push_back(PixelOf(*Grid, x, y));
        return pixels;
    }

    // Records every selection event with the zone it leaves.
    void Record()
    {
        Grid->OnBeforeSelect = [this](platform::TObject* sender, int32_t x, int32_t y, platform::TMouseButton button,
                                      bool& fullRefresh, bool& proceed) {
            EXPECT_EQ(sender, Grid);
            // The two flags are both input and output: they must arrive as no full refresh and go
            // ahead, and are then overwritten from the fixture's switches. The event is recorded
            // before that, so vetoed selections are listed too.
            EXPECT_FALSE(fullRefresh);
            EXPECT_TRUE(proceed);
            Events.push_back(Before(x, y, button));
            fullRefresh = AskFullRefresh;
            proceed = !Veto;
        };
        Grid->OnAfterSelect = [this](platform::TObject* sender) {
            EXPECT_EQ(sender, Grid);
            // Read at the time of the event, so each entry holds the zone as that step left it,
            // not the final one.
            Events.push_back(After(Grid->GetSelZoneLeft(), Grid->GetSelZoneTop(), Grid->GetSelZoneRight(),
                                   Grid->GetSelZoneBottom()));
        };
    }

    // The grid's place on the form is not (0, 0), so mixing up form and control coordinates would
    // change the results.
    static constexpr int32_t Left = 6, Top = 5;
    // Owns the tiles to which Set points; the grid in turn holds the addresses of Set and Map.
    std::vector<std::unique_ptr<TGBTile>> Tiles;
    platform::TList Set;
    TGBMapType Map;
    TMapGrid* Grid = nullptr;
    // Must agree with the tile size given to the grid, because all expected positions are computed
    // from these two.
    int32_t TW = 8, TH = 8;
    std::vector<Event> Events;
    // Both switches are read at each event, so a test may change them in mid-course.
    bool Veto = false;
    bool AskFullRefresh = false;
};

TEST_F(MapGridTest, StartsEmptyAndClampsItsProperties)
{
    TMapGrid fresh(nullptr);
    EXPECT_EQ(fresh.GetZoomFactor(), 0);
    EXPECT_EQ(fresh.GetTileWidth(), 0);
    EXPECT_EQ(fresh.GetTileHeight(), 0);
    EXPECT_EQ(fresh.GetMouseMode(), mmNone);
    EXPECT_FALSE(fresh.Freezed || fresh.Grid || fresh.DoubleMarkers || fresh.PropColors);
    EXPECT_EQ(fresh.GetMapData(), nullptr);
    EXPECT_EQ(fresh.GetTileData(), nullptr);
    // The bitwise or of the four bounds is 0 just when each of them is 0.
    EXPECT_EQ(fresh.GetSelZoneLeft() | fresh.GetSelZoneTop() | fresh.GetSelZoneRight() | fresh.GetSelZoneBottom(), 0);
    EXPECT_FALSE(fresh.GetHorzBar().GetVisible() || fresh.GetVertBar().GetVisible());
    EXPECT_EQ(fresh.GetVertBar().GetKind(), platform::sbVertical);
    EXPECT_FALSE(fresh.GetHorzBar().TabStop || fresh.GetVertBar().TabStop);
    EXPECT_EQ(MapGridNoTileset, "No tileset selected.");
    EXPECT_EQ(MapGridSelectTileset, "Goto File, Map properties to select a tileset.");

    struct Case {
        int32_t zoom, tileWidth, tileHeight;
        int32_t storedZoom, storedWidth, storedHeight, cellWidth, cellHeight;
    };
    // Zoom is held to 0 to 8 and tile sides to 8 to 32. The row {0, 7, 40} is stored as 8 x 32 and
    // halved to cells of 4 x 16.
    const Case cases[] = {
        {9, 8, 8, 8, 8, 8, 64, 64},       {-1, 8, 8, 0, 8, 8, 4, 4},    {0, 7, 40, 0, 8, 32, 4, 16},
        {2, 8, 16, 2, 8, 16, 16, 32},     {0, 16, 16, 0, 16, 16, 8, 8}, {1, 33, 5, 1, 32, 8, 32, 8},
        {8, 32, 32, 8, 32, 32, 256, 256},
    };
    for (const Case& c : cases) {
        Grid->SetTileBounds(c.tileWidth, c.tileHeight);
        Grid->SetZoomFactor(c.zoom);
        const std::string what = "zoom " + std::to_string(c.zoom) + ", tiles " + std::to_string(c.tileWidth) + "x" +
                                 std::to_string(c.tileHeight);
        EXPECT_EQ(Grid->GetZoomFactor(), c.storedZoom) << what;
        EXPECT_EQ(Grid->GetTileWidth(), c.storedWidth) << what;
        EXPECT_EQ(Grid->GetTileHeight(), c.storedHeight) << what;
        // The cell size shows where a point lands: the last pixel of cell 0 and the first of cell 1.
        int32_t column = -9, row = -9;
        // Takes the last pixel of one cell and the first of the next, which together fix the cell
        // size exactly. The bar positions are subtracted because PointToCell returns map cells.
        ASSERT_TRUE(Grid->PointToCell(28 + c.cellWidth - 1, 18 + c.cellHeight - 1, column, row));
        EXPECT_EQ(column - HP(), 0) << what;
        EXPECT_EQ(row - VP(), 0) << what;
        Grid->PointToCell(28 + c.cellWidth, 18 + c.cellHeight, column, row);
        EXPECT_EQ(column - HP(), 1) << what;
        EXPECT_EQ(row - VP(), 1) << what;
    }
}

TEST_F(MapGridTest, LayoutPlacesBarsStripsAndTileAreaForEveryClientSize)
{
    // Bar thickness is read from the grid, not assumed. The checks below need it equal in both
    // directions.
    const int32_t t = Grid->GetVertBar().GetWidth(), u = Grid->GetHorzBar().GetHeight();
    ASSERT_GT(t, 0);
    ASSERT_EQ(u, t);
    struct Case {
        int32_t width, height, mapWidth, mapHeight, zoom, tileWidth, tileHeight;
        bool horizontal, vertical;
        const char* what;
    };
    // 16-pixel cells unless said otherwise; a map needs cells x 16 + 29 client columns.
    const Case cases[] = {
        {200, 150, 4, 3, 2, 8, 8, false, false, "the map fits"},
        {200, 150, 4, 20, 2, 8, 8, false, true, "only the height overflows"},
        {200, 150, 10, 20, 2, 8, 8, true, true, "the height overflows, then the width no longer fits"},
        {200, 150, 20, 3, 2, 8, 8, true, false, "only the width overflows"},
        {200, 150, 20, 8, 2, 8, 8, true, true, "the width overflows, then the height no longer fits"},
        {93, 150, 4, 3, 2, 8, 8, true, false, "the area exactly as wide as the map shows a bar"},
        {94, 150, 4, 3, 2, 8, 8, false, false, "one pixel wider than the map needs none"},
        {200, 150, 38, 40, 0, 8, 8, false, true, "4 x 4 cells at half size"},
        {300, 220, 12, 7, 2, 8, 16, false, true, "16 x 32 cells"},
        {250, 200, 3, 2, 8, 32, 32, true, true, "256-pixel cells"},
        {200, 150, 0, 0, 2, 8, 8, false, false, "a map without cells"},
    };
    for (const Case& c : cases) {
        Grid->SetTileBounds(c.tileWidth, c.tileHeight);
        // The fixture's copies are set before the tiles are made, since MakeTiles works from them.
        TW = c.tileWidth;
        TH = c.tileHeight;
        MakeTiles(12);
        FillMap(c.mapWidth, c.mapHeight, ckVaried);
        Grid->SetBounds(Left, Top, c.width, c.height);
        Grid->SetMapData(&Map);
        Grid->SetZoomFactor(c.zoom);
        platform::testing::PumpUntilIdle();
        // A visible bar costs its thickness and one line beside it. The values are worked out from
        // the expected flags, not through R and B, which ask the grid itself.
        const int32_t r = c.width - 1 - (c.vertical ? t + 1 : 0), b = c.height - 1 - (c.horizontal ? u + 1 : 0);
        EXPECT_EQ(Grid->GetHorzBar().GetVisible(), c.horizontal) << c.what;
        EXPECT_EQ(Grid->GetVertBar().GetVisible(), c.vertical) << c.what;
        if (c.vertical) {
            EXPECT_EQ(Grid->GetVertBar().GetBoundsRect(), platform::Bounds(r + 1, 1, t, b - 1)) << c.what;
            // A page is the number of whole rows in view, so paging skips none.
            EXPECT_EQ(Grid->GetVertBar().LargeChange, (b - 18) / ZH()) << c.what;
        }
        if (c.horizontal) {
            EXPECT_EQ(Grid->GetHorzBar().GetBoundsRect(), platform::Bounds(1, b + 1, r - 1, u)) << c.what;
            EXPECT_EQ(Grid->GetHorzBar().LargeChange, (r - 28) / ZW()) << c.what;
        }
        // The last position puts the map's last column at the left edge. An empty map gives 0 and
        // not -1.
        EXPECT_EQ(Grid->GetHorzBar().GetMax(), std::max(c.mapWidth - 1, 0)) << c.what;
        EXPECT_EQ(Grid->GetVertBar().GetMax(), std::max(c.mapHeight - 1, 0)) << c.what;
        EXPECT_EQ(Grid->GetColCount(), (r - 28) / ZW()) << c.what;
        EXPECT_EQ(Grid->GetRowCount(), (b - 18) / ZH()) << c.what;
        ExpectPicture(*Grid, MapPicture(), c.what);
    }
}

TEST_F(MapGridTest, AClientTooSmallForCellsStillLaysOutAndPaints)
{
    // At these sizes the area has no columns or rows left, or fewer than none; the counts must
    // come out as 0 and not negative.
    for (const auto& [w, h] : {std::pair{20, 15}, {28, 18}, {29, 19}, {1, 1}, {0, 0}}) {
        Resize(w, h);
        EXPECT_EQ(Grid->GetColCount(), 0) << w << " x " << h;
        EXPECT_EQ(Grid->GetRowCount(), 0) << w << " x " << h;
        Grid->Paint();
        // Clicks the last pixel of the client, or (-1, -1) when there is none.
        platform::testing::Click(*Grid, {std::min(w, 30) - 1, std::min(h, 20) - 1}, platform::mbRight);
    }
    Resize(200, 150);
    ExpectPicture(*Grid, MapPicture(), "back at 200 x 150");
}

TEST_F(MapGridTest, ASmallerMapBringsTheViewBackIntoIt)
{
    Configure(8, 8, 12, 40, 40, ckVaried);
    Grid->GetHorzBar().SetPosition(30);
    Grid->GetVertBar().SetPosition(35);
    EXPECT_EQ(HP(), 30);
    FillMap(6, 5, ckVaried);
    Grid->SetMapData(&Map);
    // Six columns and five rows fit without bars, so the old positions 30 and 35 must not linger
    // behind hidden bars.
    EXPECT_EQ(HP(), 0); // the bars are hidden again: the whole map is in view
    EXPECT_EQ(VP(), 0);
    Configure(8, 8, 12, 40, 40, ckVaried);
    Grid->GetHorzBar().SetPosition(30);
    FillMap(20, 40, ckVaried);
    Grid->SetMapData(&Map);
    // Position 30 no longer exists among 20 columns and is drawn back to the last one, 19.
    EXPECT_EQ(HP(), 19);
    Grid->Paint();
    ExpectPicture(*Grid, MapPicture(), "scrolled to the last column of a narrower map");
}

TEST_F(MapGridTest, ScrollUpMovesTheViewTwoRowsDownTheMap)
{
    ASSERT_FALSE(Grid->GetVertBar().GetVisible()); // 10 x 8 cells of 16 pixels fit
    // Without a vertical bar the call has no effect.
    Grid->ScrollUp();
    EXPECT_EQ(VP(), 0);
    Configure(8, 8, 12, 10, 30, ckVaried);
    ASSERT_TRUE(Grid->GetVertBar().GetVisible());
    Grid->ScrollUp();
    EXPECT_EQ(VP(), 2);
    ExpectPicture(*Grid, MapPicture(), "after ScrollUp");
    // Goes from 2 to 4 and back, so both calls move by the same two rows.
    Grid->ScrollUp();
    Grid->ScrollDown();
    EXPECT_EQ(VP(), 2);
    // The last position for 30 rows; there is no room for two more, so the view stays. Scrolling
    // back from 1 likewise ends at 0.
    Grid->GetVertBar().SetPosition(29);
    Grid->ScrollUp();
    EXPECT_EQ(VP(), 29);
    Grid->GetVertBar().SetPosition(1);
    Grid->ScrollDown();
    EXPECT_EQ(VP(), 0);
}

TEST_F(MapGridTest, LeftDragSelectsAZoneEventByEvent)
{
    Record();
    int32_t platformEvents = 0;
    Grid->OnMouseDown = [&](platform::TObject*, platform::TMouseButton, platform::TShiftState, int32_t, int32_t) {
        ++platformEvents;
    };
    Grid->OnMouseMove = [&](platform::TObject*, platform::TShiftState, int32_t, int32_t) { ++platformEvents; };
    // The same counter serves for releases, so one number covers all three ordinary mouse events,
    // and it must stay 0.
    Grid->OnMouseUp = Grid->OnMouseDown;
    platform::testing::MouseDown(*Grid, CellPoint(2, 3));
    EXPECT_EQ(Grid->GetMouseMode(), mmSelecting);
    EXPECT_EQ(platform::GetCaptureControl(), Grid);
    platform::testing::MouseMove(*Grid, Shifted(CellPoint(2, 3), 3, 2), platform::ssLeft); // same cell
    platform::testing::MouseMove(*Grid, CellPoint(3, 2), platform::ssLeft);
    ExpectPicture(*Grid, MapPicture(), "zone (2, 2)-(3, 3)");
    platform::testing::MouseMove(*Grid, CellPoint(4, 1), platform::ssLeft);
    platform::testing::MouseUp(*Grid, CellPoint(4, 1));
    EXPECT_EQ(Grid->GetMouseMode(), mmNone);
    EXPECT_EQ(platform::GetCaptureControl(), nullptr);
    // The anchor (2, 3) stays in the zone while the pointer moves: at (3, 2) the zone is (2,
    // 2)-(3, 3), at (4, 1) it is (2, 1)-(4, 3). The release in the same cell adds no event.
    const std::vector<Event> expected = {
        Before(2, 3, platform::mbLeft), After(2, 3, 2, 3), Before(2, 3, platform::mbLeft), After(2, 3, 2, 3),
        Before(3, 2, platform::mbLeft), After(2, 2, 3, 3), Before(4, 1, platform::mbLeft), After(2, 1, 4, 3),
    };
    // The first move reports the press's cell again: the last dragged cell was (0, 0).
    EXPECT_EQ(Events, expected);
    EXPECT_EQ(platformEvents, 0);
    ExpectPicture(*Grid, MapPicture(), "zone (2, 1)-(4, 3)");

    // Left of and above the anchor the pointer's cell becomes the lower bound.
    Events.clear();
    // Two steps pass through a cell in between, so the final zone is checked and not the number of
    // events.
    platform::testing::Drag(*Grid, CellPoint(5, 4), CellPoint(1, 2), 2);
    EXPECT_EQ(Events.back(), After(1, 2, 5, 4));
    // A new press does not forget the last dragged cell: moving there raises nothing.
    Events.clear();
    platform::testing::MouseDown(*Grid, CellPoint(1, 2));
    platform::testing::MouseMove(*Grid, CellPoint(1, 2), platform::ssLeft);
    platform::testing::MouseUp(*Grid, CellPoint(1, 2));
    EXPECT_EQ(Events, (std::vector<Event>{Before(1, 2, platform::mbLeft), After(1, 2, 1, 2)}));
}

TEST_F(MapGridTest, PressesLeftOfTheTileAreaTruncateTowardZero)
{
    struct Case {
        TPoint at;
        int32_t column, row;
    };
    // 16-pixel cells, both positions 0.
    const Case cases[] = {{{28, 18}, 0, 0}, {{27, 18}, 0, 0}, {{13, 18}, 0, 0}, {{5, 18}, -1, 0}, {{40, 2}, 0, -1}};
    for (const Case& c : cases) {
        platform::testing::Click(*Grid, c.at);
        EXPECT_EQ(Grid->GetSelZoneLeft(), c.column) << c.at.X << ", " << c.at.Y;
        EXPECT_EQ(Grid->GetSelZoneTop(), c.row) << c.at.X << ", " << c.at.Y;
    }
    Grid->Paint(); // a zone that starts outside the map draws like any other
    ExpectPicture(*Grid, MapPicture(), "zone from row -1");
}

TEST_F(MapGridTest, DraggingOutsideScrollsOneCellPerMove)
{
    Configure(8, 8, 12, 40, 30, ckVaried);
    Record();
    const int32_t w = Grid->GetWidth(), h = Grid->GetHeight();
    platform::testing::MouseDown(*Grid, CellPoint(3, 3));
    // Repeated moves to the same point outside must each scroll by one column, which is how the
    // view travels while the pointer rests out there.
    for (int32_t i = 0; i < 3; ++i)
        platform::testing::MouseMove(*Grid, {w + 20, 60}, platform::ssLeft);
    EXPECT_EQ(HP(), 3);
    // The pointer's x counts as the control's last column, past the vertical bar.
    const int32_t lastColumn = (w - 1 - 28) / ZW() + 3;
    EXPECT_EQ(Grid->GetSelZoneRight(), lastColumn);
    // One move can scroll both ways at once, here one column back and one row on.
    platform::testing::MouseMove(*Grid, {10, h + 5}, platform::ssLeft); // left of the area and below
    EXPECT_EQ(HP(), 2);
    EXPECT_EQ(VP(), 1);
    EXPECT_EQ(Grid->GetSelZoneLeft(), 2);
    EXPECT_EQ(Grid->GetSelZoneBottom(), (h - 1 - 18) / ZH() + 1);
    platform::testing::MouseMove(*Grid, {60, -30}, platform::ssLeft);
    EXPECT_EQ(VP(), 0);
    platform::testing::MouseUp(*Grid, {60, -30});
    ExpectPicture(*Grid, MapPicture(), "after scrolling by dragging");
    // A move with the left button but no drag in progress does nothing.
    Events.clear();
    // The button state alone must not count as dragging: the zone drag ended with the release
    // above.
    platform::testing::MouseMove(*Grid, {w + 20, 60}, platform::ssLeft);
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(HP(), 2);
}

TEST_F(MapGridTest, RightAndMiddleButtonsSelectOneCell)
{
    Record();
    platform::testing::MouseDown(*Grid, CellPoint(1, 1), platform::mbRight);
    // Still the cell of the press, so no event follows; each later move into a new cell selects
    // that cell alone rather than widening a zone.
    platform::testing::MouseMove(*Grid, Shifted(CellPoint(1, 1), 4, 4), platform::ssRight);
    platform::testing::MouseMove(*Grid, CellPoint(2, 1), platform::ssRight);
    platform::testing::MouseMove(*Grid, CellPoint(3, 1), platform::ssRight);
    EXPECT_EQ(platform::GetCaptureControl(), nullptr); // no capture for this drag
    platform::testing::MouseUp(*Grid, CellPoint(3, 1), platform::mbRight);
    platform::testing::Click(*Grid, CellPoint(5, 6), platform::mbMiddle);
    const std::vector<Event> expected = {
        Before(1, 1, platform::mbRight), After(1, 1, 1, 1), Before(2, 1, platform::mbRight),  After(2, 1, 2, 1),
        Before(3, 1, platform::mbRight), After(3, 1, 3, 1), Before(5, 6, platform::mbMiddle), After(5, 6, 5, 6),
    };
    EXPECT_EQ(Events, expected);
    EXPECT_EQ(Grid->GetMouseMode(), mmNone);

    // Clamped into the map: a 20 x 18 map.
    Configure(8, 8, 12, 20, 18, ckVaried);
    Events.clear();
    // The limits are applied before the events are raised, so the handler already sees (19, 0) and
    // not (50, -3).
    Grid->SetSelectedTile(50, -3, platform::mbRight);
    EXPECT_EQ(Events, (std::vector<Event>{Before(19, 0, platform::mbRight), After(19, 0, 19, 0)}));
    // With no map there is no size to clamp to, and the selection goes to (0, 0).
    Grid->SetMapData(nullptr);
    Grid->SetSelectedTile(7, 7, platform::mbRight);
    EXPECT_EQ(Grid->GetSelZoneLeft(), 0);
    EXPECT_EQ(Grid->GetSelZoneTop(), 0);
}

TEST_F(MapGridTest, AVetoKeepsZonePicturesAndAfterEventsAway)
{
    Grid->SetSelectedTile(3, 3, platform::mbRight);
    platform::testing::PumpUntilIdle();
    // Taken after pumping, so the selection at (3, 3) is already painted and later differences
    // could come from the vetoed actions alone.
    const std::vector<TColor> before = AreaPixels();
    Record();
    Veto = true;
    platform::testing::Drag(*Grid, CellPoint(1, 1), CellPoint(4, 5));
    platform::testing::Click(*Grid, CellPoint(6, 2), platform::mbRight);
    // The calls made from code ask the handler just as the mouse does and must respect its answer.
    Grid->SetSelZone(2, 2);
    Grid->AddSelZone(5, 5);
    Grid->SetSelectedTile(0, 0, platform::mbMiddle);
    for (const Event& e : Events)
        EXPECT_EQ(e.Kind, "before") << e;
    EXPECT_EQ(Events.size(), 9u); // the press, four moves into new cells, the click, three calls
    EXPECT_EQ(Grid->GetSelZoneLeft(), 3);
    EXPECT_EQ(Grid->GetSelZoneBottom(), 3);
    EXPECT_EQ(AreaPixels(), before);
}

TEST_F(MapGridTest, ZoneBoundsAreClampedButNotTheAnchor)
{
    Configure(8, 8, 12, 20, 18, ckVaried);
    Grid->SetSelZone(25, 4);
    // Column 25 lies past the last column 19, so both bounds come out as 19.
    EXPECT_EQ(Grid->GetSelZoneLeft(), 19);
    EXPECT_EQ(Grid->GetSelZoneRight(), 19);
    EXPECT_EQ(Grid->GetSelZoneTop(), 4);
    Grid->AddSelZone(10, 4);
    EXPECT_EQ(Grid->GetSelZoneLeft(), 10);
    EXPECT_EQ(Grid->GetSelZoneRight(), 19);
    Grid->AddSelZone(-2, 30);
    // The lower side is not cut: -2 stays, whereas row 30 at the other end is held to 17, the last
    // of 18 rows.
    EXPECT_EQ(Grid->GetSelZoneLeft(), -2);
    EXPECT_EQ(Grid->GetSelZoneTop(), 4);
    EXPECT_EQ(Grid->GetSelZoneBottom(), 17);
}

TEST_F(MapGridTest, OneCellSelectionRedrawsOnlyTheOldAndTheNewCell)
{
    Configure(8, 8, 12, 10, 8, ckPlain);
    Grid->SetSelectedTile(2, 2, platform::mbRight);
    Grid->Paint();
    // A cell changed behind the grid's back stays as drawn until the tile area is redrawn.
    Map.Cells[5 * 10 + 7].Tile = 11;
    const TColor stale = PixelOf(*Grid, CellPoint(7, 5).X, CellPoint(7, 5).Y);
    Grid->SetSelectedTile(4, 1, platform::mbRight);
    EXPECT_EQ(PixelOf(*Grid, CellPoint(7, 5).X, CellPoint(7, 5).Y), stale);
    // Puts tile 4 back so that the expected picture, which reads the map, agrees again with the
    // cell left undrawn.
    Map.Cells[5 * 10 + 7].Tile = static_cast<uint16_t>((7 * 7 + 5 * 3) % 12);
    ExpectPicture(*Grid, MapPicture(), "after moving the selection from (2, 2) to (4, 1)");

    // A full refresh on request, and after a zone.
    Record();
    // This time the change is kept: the full refresh has to bring the new tile to the screen.
    Map.Cells[5 * 10 + 7].Tile = 11;
    AskFullRefresh = true;
    Grid->SetSelectedTile(4, 2, platform::mbRight);
    ExpectPicture(*Grid, MapPicture(), "after a full refresh");
    AskFullRefresh = false;
    Grid->SetSelZone(1, 1);
    Grid->AddSelZone(3, 3);
    // Changed after the zone was drawn, so it can reach the screen just through the next
    // selection. Leaving a zone of several cells has to redraw the whole area.
    Map.Cells[5 * 10 + 7].Tile = 3;
    Grid->SetSelectedTile(8, 6, platform::mbRight);
    ExpectPicture(*Grid, MapPicture(), "after leaving a zone");
}

TEST_F(MapGridTest, FreezedSuppressesPaintButNotOneCellSelection)
{
    const std::vector<TColor> before = AreaPixels();
    Grid->Freezed = true;
    Grid->SetSelZone(3, 3);
    Grid->AddSelZone(5, 4);
    // The zoom is stored while painting is held back, and is set to 2 again below before the
    // expected picture is compared.
    Grid->SetZoomFactor(1);
    Grid->Paint();
    EXPECT_EQ(AreaPixels(), before);
    // The zone itself moves on while frozen; what waits is the drawing.
    EXPECT_EQ(Grid->GetSelZoneRight(), 5);
    Grid->SetZoomFactor(2);
    Grid->SetSelectedTile(1, 1, platform::mbRight); // was a zone: the whole area is redrawn
    Grid->Freezed = false;
    ExpectPicture(*Grid, MapPicture(), "one-cell selection while frozen");

    // SetTileBounds freezes only for its own duration.
    Grid->SetTileBounds(16, 16);
    EXPECT_FALSE(Grid->Freezed);
    Grid->Freezed = true;
    Grid->SetTileBounds(8, 8);
    // The previous value has to be restored, not simply cleared, or a caller's own freeze would
    // end too early.
    EXPECT_TRUE(Grid->Freezed);
}

TEST_F(MapGridTest, CellsShowTheirTilesAtEveryZoom)
{
    struct Case {
        int32_t zoom, tileWidth, tileHeight;
        TGBColorMode mode;
        bool propColors;
        int32_t slot;
    };
    // Covers half size and enlargement, square and oblong tiles, both colour slots and several
    // colour modes. The odd sizes test the rounding: 13 x 9 at half size gives cells of 6 x 4,
    // which leave out the tile's last columns.
    const Case cases[] = {
        {0, 8, 8, gbcmGBC, false, 0},
        {0, 16, 16, gbcmGBC, true, 0},
        {0, 32, 8, gbcmGBCFiltered, false, 1},
        {1, 8, 8, gbcmGBC, true, 0},
        {2, 8, 16, gbcmGBC, false, 1},
        {3, 16, 8, gbcmSGB, true, 0},
        {2, 8, 8, gbcmPocket, false, 0},
        {1, 32, 32, gbcmGameBoy, true, 1},
        {5, 8, 8, gbcmGBC, true, 0},
        {0, 16, 16, gbcmSGB, false, 0},
        // Tiles may be any size from 8 to 32: cells of odd widths and heights.
        {2, 9, 11, gbcmGBC, true, 0},
        {0, 13, 9, gbcmGBC, false, 0},
        {3, 31, 17, gbcmGBCFiltered, true, 1},
    };
    // Varied cells, and plain ones, whose rows repeat the same few looks.
    for (const CellKind kind : {ckVaried, ckPlain})
        for (const Case& c : cases) {
            Controller->ColorMode = c.mode;
            Controller->ColorSetSlot = c.slot;
            Grid->PropColors = c.propColors;
            Configure(c.tileWidth, c.tileHeight, 12, 30, 30, kind);
            Grid->SetZoomFactor(c.zoom);
            // Asks for a view that does not start at cell 0, so a mix-up of screen and map columns
            // shows wherever the map can scroll.
            Grid->GetHorzBar().SetPosition(1);
            Grid->SetSelZone(2, 1);
            // The zone covers parts of the view alone, so ordinary and selection colours are both
            // compared.
            Grid->AddSelZone(4, 3);
            ExpectPicture(*Grid, MapPicture(),
                          "zoom " + std::to_string(c.zoom) + ", " + std::to_string(c.tileWidth) + "x" +
                              std::to_string(c.tileHeight) + " tiles, mode " + std::to_string(c.mode) + ", cells " +
                              std::to_string(kind));
        }
}

// At zoom 8 with 32 x 32 tiles a 2000 x 1100 grid shows more distinct cells than one paint's
// cell pictures hold at once: they are forgotten and drawn again on the way.
TEST_F(MapGridTest, MoreDistinctCellsThanOnePaintsPicturesHold)
{
    // The form has to grow first, so that the enlarged grid lies within it.
    Form->SetBounds(0, 0, 2100, 1200);
    Controller->ColorMode = gbcmGBC;
    Grid->PropColors = true;
    Grid->Grid = true;
    Configure(32, 32, 12, 30, 30, ckVaried);
    Grid->SetZoomFactor(8);
    Resize(2000, 1100);
    Grid->SetSelZone(1, 1);
    Grid->AddSelZone(2, 3);
    ExpectPicture(*Grid, GridPicture([&](int32_t ax, int32_t ay) {
        // Lines take the last column and row of each cell and replace the tile's pixels there. No
        // check for the map's edge is needed, as 30 cells of 256 pixels go far beyond the view.
        return ax % ZW() == ZW() - 1 || ay % ZH() == ZH() - 1 ? Black : AreaPixel(ax, ay);
    }),
                  "40 cells of 256 x 256 pixels");
}

// A row of alike cells that ends exactly at the surface's right edge: the last cell's pixels
// stay in their own row, whatever the tile's width.
TEST_F(MapGridTest, CellsEndingAtTheSurfacesEdgeStayInTheirRow)
{
    const int32_t bar = Grid->GetVertBar().GetWidth();
    for (const int32_t tileWidth : {9, 10, 13, 8}) {
        Configure(tileWidth, 8, 1, 30, 30, ckPlain); // one tile: every cell is alike
        for (const int32_t zoom : {1, 2, 3}) {
            Grid->SetZoomFactor(zoom);
            // Both bars show: the area is 7 cells wide.
            Resize(28 + 7 * zoom * tileWidth + bar + 2, 150);
            ASSERT_EQ(SW(), 7 * ZW());
            ExpectPicture(*Grid, MapPicture(),
                          std::to_string(tileWidth) + "-pixel tiles at zoom " + std::to_string(zoom));
        }
    }
}

// Flags and overrides case by case, cell (0, 0) at zoom 1: which set and which way it shows.
TEST_F(MapGridTest, MirroringAndOverrideFollowTheColourMode)
{
    struct Case {
        TGBColorMode mode;
        int32_t zoom;
        uint8_t flags;
        uint16_t palette;
        bool flipX, flipY;
        int32_t set;
    };
    const int32_t own = 5; // tile 5's colour set
    // An override of 3 picks set 2, and one of 5 in the upper bits picks set 4 under SGB. Of
    // 0x000F, 15 - 1 = 14 is cut to 7. The half-size rows swap the mirror bits and ignore the
    // override.
    const Case cases[] = {
        {gbcmGBC, 1, 0x10, 0, true, false, own},     {gbcmGBC, 1, 0x20, 0, false, true, own},
        {gbcmGBC, 0, 0x10, 0, false, true, own},     {gbcmGBC, 0, 0x20, 0, true, false, own},
        {gbcmPocket, 1, 0x30, 0, false, false, own}, {gbcmSGB, 0, 0x30, 0, false, false, own},
        {gbcmGBC, 1, 0, 0x0003, false, false, 2},    {gbcmGBC, 0, 0, 0x0003, false, false, own},
        {gbcmGBC, 1, 0, 0x0500, false, false, own},  {gbcmSGB, 1, 0, 0x0503, false, false, 4},
        {gbcmGBC, 1, 0, 0x000F, false, false, 7},    {gbcmGBCFiltered, 1, 0x30, 0x0009, true, true, 7},
    };
    Configure(8, 8, 12, 4, 4, ckPlain);
    for (const Case& c : cases) {
        Controller->ColorMode = c.mode;
        Map.Cells[0] = {5, 0, c.flags, c.palette};
        Grid->SetZoomFactor(c.zoom);
        // Takes the selection away from cell (0, 0), whose colours are then looked up in the
        // ordinary table. The redraw that follows is needed because the map was changed directly.
        Grid->SetSelectedTile(3, 3, platform::mbRight);
        Grid->PaintSelected();
        const int32_t half = c.zoom == 0 ? 2 : 1, cells = c.zoom == 0 ? 4 : 8;
        for (int32_t y = 0; y < cells; ++y)
            for (int32_t x = 0; x < cells; ++x) {
                // At half size 4 pixels stand for 8: mirrored, x = 0 reads (4 - 1 - 0) * 2 = 6.
                const int32_t tx = (c.flipX ? cells - 1 - x : x) * half, ty = (c.flipY ? cells - 1 - y : y) * half;
                const TColor expected = Controller->GetCurColorSets()[c.set * 4 + Tiles[5]->Pixels[ty * 32 + tx]];
                ASSERT_EQ(PixelOf(*Grid, 28 + x, 18 + y), expected)
                    << "mode " << int(c.mode) << ", zoom " << c.zoom << ", flags " << int(c.flags) << ", palette "
                    << c.palette << ", pixel (" << x << ", " << y << ")";
            }
    }
}

TEST_F(MapGridTest, OutsideCellValuesStayInsideTheSetAndTheTables)
{
    Configure(8, 8, 4, 3, 1, ckPlain);
    Grid->PropColors = true;
    Tiles[1]->ColorSet[0] = 200; // a damaged record: read as set 7
    Tiles[1]->Pixels[0] = 9; // read as value 3
    Map.Cells[0] = {1, 3, 0, 0}; // group 3 reads as group 2
    Map.Cells[1] = {4, 0, 0, 0}; // past the set: an empty cell
    // All fields at their largest at once; the missing tile decides and the cell stays empty.
    Map.Cells[2] = {65535, 255, 0xFF, 0xFFFF};
    for (const int32_t zoom : {0, 1, 3}) {
        Grid->SetZoomFactor(zoom);
        // The zone is cut to the last cell, (2, 0), so cell 0 shows ordinary colours. Its first
        // pixel then reads entry 2 * 32 + 7 * 4 + 3 = 95, the last one of the table.
        Grid->SetSelZone(9, 9);
        EXPECT_EQ(PixelOf(*Grid, 28, 18), Controller->GetCurColorSets()[2 * 32 + 7 * 4 + 3]) << "zoom " << zoom;
        ExpectPicture(*Grid, MapPicture(), "zoom " + std::to_string(zoom));
        // The one-cell path reads the cells the same way.
        for (int32_t c = 0; c < 3; ++c)
            Grid->SetSelectedTile(c, 0, platform::mbRight);
        ExpectPicture(*Grid, MapPicture(), "one cell at a time, zoom " + std::to_string(zoom));
    }
}

TEST_F(MapGridTest, GridLinesEndAtTheMapsEdge)
{
    Configure(8, 8, 12, 4, 3, ckPlain);
    Grid->Grid = true;
    // A zone outside the map at the low end is not clamped, so no cell of the map is drawn as
    // selected.
    Grid->SetSelZone(-1, -1);
    // The last pixel of each 16-pixel cell. The lines stop with the map at 64 x 48, and beyond it
    // the plain face goes on.
    const std::set<int32_t> columns{15, 31, 47, 63}, rows{15, 31, 47};
    ExpectPicture(*Grid, GridPicture([&](int32_t ax, int32_t ay) {
        const bool inside = ax < 64 && ay < 48;
        if (inside && (columns.count(ax) || rows.count(ay)))
            return Black;
        return AreaPixel(ax, ay);
    }),
                  "4 x 3 cells of 16 pixels");

    // A map larger than the view: lines across the whole area, cut at its edge.
    Configure(8, 8, 12, 40, 30, ckPlain);
    Grid->SetZoomFactor(1);
    ExpectPicture(*Grid, GridPicture([&](int32_t ax, int32_t ay) {
        return ax % 8 == 7 || ay % 8 == 7 ? Black : AreaPixel(ax, ay);
    }),
                  "a map past the area");
}

TEST_F(MapGridTest, DoubleMarkersCrossEverySecondCellCorner)
{
    Configure(8, 8, 12, 5, 5, ckPlain);
    Grid->DoubleMarkers = true;
    struct Case {
        int32_t zoom, position;
        std::vector<TPoint> centres;
    };
    // Scrolling needs bars: the grid is made narrow enough for 5 columns to overflow.
    const Case cases[] = {
        {1, 0, {{15, 15}, {31, 15}, {15, 31}, {31, 31}}},
        {1, 1, {{7, 15}, {7, 31}}},
        {0, 0, {{7, 7}, {15, 7}, {7, 15}, {15, 15}}},
        {2, 1, {{15, 31}, {15, 63}}},
    };
    for (const Case& c : cases) {
        // Leaves the area 3 pixels short of five columns: at zoom 1 the width is 66 and the area
        // 37, where 40 are needed. Otherwise no bar would show and the position could not be set.
        Resize(28 + 5 * 8 * std::max(c.zoom, 1) / (c.zoom == 0 ? 2 : 1) - 2, 150);
        Grid->SetZoomFactor(c.zoom);
        Grid->GetHorzBar().SetPosition(c.position);
        ASSERT_EQ(HP(), c.position);
        // A cross is its centre and the four pixels around it. The loop inserts the centre twice,
        // which the set absorbs.
        std::set<std::pair<int32_t, int32_t>> red;
        for (const TPoint p : c.centres)
            for (int32_t d = -1; d <= 1; ++d) {
                red.insert({p.X + d, p.Y});
                red.insert({p.X, p.Y + d});
            }
        ExpectPicture(*Grid, GridPicture([&](int32_t ax, int32_t ay) {
            return red.count({ax, ay}) ? Red : AreaPixel(ax, ay);
        }),
                      "zoom " + std::to_string(c.zoom) + ", scrolled " + std::to_string(c.position));
    }
}

// The one-cell path must leave the screen as a full repaint would: crosses and lines, mirrored
// cells, palette overrides, colour groups and missing tiles included, whichever cell of the
// pattern of crosses it redraws, the old selection as well as the new one.
TEST_F(MapGridTest, OneCellRedrawMatchesAFullRepaint)
{
    Configure(8, 8, 12, 30, 30, ckVaried);
    Grid->Grid = true;
    Grid->DoubleMarkers = true;
    Grid->PropColors = true;
    for (const TGBColorMode mode : {gbcmGBC, gbcmSGB})
        for (const int32_t zoom : {0, 1, 3})
            for (const int32_t position : {0, 1}) {
                Controller->ColorMode = mode;
                Grid->SetZoomFactor(zoom);
                Grid->GetHorzBar().SetPosition(position);
                Grid->GetVertBar().SetPosition(position);
                // Starts from a single selected cell in view, since leaving a larger zone would
                // redraw everything and bypass the path under test.
                Grid->SetSelectedTile(position, position, platform::mbRight);
                for (const TPoint cell : {TPoint{1, 1}, TPoint{2, 1}, TPoint{2, 2}, TPoint{3, 4}, TPoint{0, 5}}) {
                    Grid->SetSelectedTile(position + cell.X, position + cell.Y, platform::mbRight);
                    // The screen is kept as the one-cell path left it; PaintSelected then redraws
                    // the area, and nothing may change.
                    const std::vector<TColor> oneCell = AreaPixels();
                    Grid->PaintSelected();
                    ASSERT_EQ(oneCell, AreaPixels()) << "mode " << int(mode) << ", zoom " << zoom << ", scrolled "
                                                     << position << ", cell (" << cell.X << ", " << cell.Y << ")";
                }
            }
}

TEST_F(MapGridTest, WithoutATileSetTheAreaShowsTheNotice)
{
    platform::TList empty;
    Grid->SetTileData(&empty);
    Grid->Paint();
    // The notice in the font Loaded set, compared with the same text drawn on its own.
    platform::TBitmap reference;
    // The font is set before measuring and the bitmap sized afterwards, so that both lines fit.
    // They are stacked without a gap here, the second starting at first.cy, and are looked up
    // there separately.
    platform::TCanvas& canvas = reference.GetCanvas();
    canvas.Font.SetHeight(-11);
    canvas.Font.SetPitch(platform::fpFixed);
    canvas.Font.SetName("MS Sans Serif");
    canvas.Font.SetColor(Grid->GetFont().GetColor());
    const platform::TSize first = canvas.TextExtent(MapGridNoTileset), second = canvas.TextExtent(MapGridSelectTileset);
    reference.SetSize(std::max(first.cx, second.cx), first.cy + second.cy);
    canvas.Brush.Color = platform::clBtnFace;
    canvas.TextOut(0, 0, MapGridNoTileset);
    canvas.TextOut(0, first.cy, MapGridSelectTileset);
    // Each line is centred on its own in the area's width. The second follows the first with a gap
    // of 4 pixels.
    const int32_t sw = SW(), x1 = 27 + (sw - first.cx) / 2, x2 = 27 + (sw - second.cx) / 2, y1 = 37,
                  y2 = 37 + second.cy + 4;
    bool inked = false;
    ExpectPicture(*Grid, GridPicture([&](int32_t ax, int32_t ay) {
        const int32_t x = ax + 28, y = ay + 18;
        if (y >= y1 && y < y1 + first.cy && x >= x1 && x < x1 + first.cx)
            return canvas.GetPixels(x - x1, y - y1);
        if (y >= y2 && y < y2 + second.cy && x >= x2 && x < x2 + second.cx)
            return canvas.GetPixels(x - x2, first.cy + y - y2);
        return Sys(platform::clBtnFace);
    }),
                  "the notice");
    for (int32_t x = 0; x < first.cx; ++x)
        inked |= canvas.GetPixels(x, first.cy / 2) != Sys(platform::clBtnFace);
    // If no font drew anything, reference and screen would both be blank and the comparison would
    // prove nothing.
    EXPECT_TRUE(inked) << "no installed face renders the notice";

    // No colour controller: the notice too. No tile list at all: nothing is painted.
    Grid->SetTileData(&Set);
    // The controller is a global that the other parts read as well, so it is put back as soon as
    // this one check is done.
    GBColorController = nullptr;
    Grid->Paint();
    EXPECT_EQ(PixelOf(*Grid, x1 - 1, y1), Sys(platform::clBtnFace));
    GBColorController = Controller.get();
    Grid->SetTileData(nullptr);
    Grid->SetSelectedTile(1, 1, platform::mbRight);
    Grid->SetSelZone(2, 2);
    Grid->PaintSelected();
    // The area is compared with itself here, so this call checks the frame and the edges around
    // it, which have to be intact after the calls without a tile list.
    ExpectPicture(*Grid, GridPicture([&](int32_t ax, int32_t ay) { return PixelOf(*Grid, ax + 28, ay + 18); }),
                  "the notice stays");
}

// What a number of a strip looks like in the strip's font, cut from a bitmap of its own.
class StripText {
public:
    TColor Pixel(const std::string& text, int32_t dx, int32_t dy)
    {
        platform::TBitmap& bitmap = Rendered[text];
        // An entry just created by the lookup is still empty, so each text is drawn once and then
        // reused. Offsets must lie inside Box(text), because the bitmap is no larger than that.
        if (bitmap.GetEmpty()) {
            const platform::TSize box = Box(text);
            bitmap.SetSize(box.cx, box.cy);
            bitmap.GetCanvas().Brush.Color = platform::clBtnFace;
            bitmap.GetCanvas().TextOut(0, 0, text);
        }
        return bitmap.GetCanvas().GetPixels(dx, dy);
    }
    platform::TSize Box(const std::string& text) const { return Probe.GetCanvas().TextExtent(text); }

private:
    platform::TBitmap Probe; // the default font, as the strips keep it
    std::map<std::string, platform::TBitmap> Rendered;
};

class MapGridStripTest : public MapGridTest {
protected:
    // Checks the column numbers on screen: a dark separator where each visible column starts,
    // its number centred in the cell (or, at half size, an empty raised box).
    void ExpectColumnNumbers(const std::string& what)
    {
        // A cell's number has the cell's width less 5 pixels to be centred in. With 16-pixel cells
        // that is 11, and a text 6 wide starts at x + 2 + (12 - 6) / 2 = x + 5. One that does not
        // fit starts at x + 2 and is cut off.
        const int32_t sw = SW(), zw = ZW(), limit = zw - 5;
        // Runs one step past the last column, so the separator that closes the map is checked as
        // well.
        for (int32_t k = HP(); k <= Map.Width && 27 + (k - HP()) * zw <= sw + 27; ++k) {
            const int32_t x = 27 + (k - HP()) * zw;
            for (int32_t y = 1; y <= 16; ++y)
                ASSERT_EQ(PixelOf(*Grid, x, y), Sys(platform::cl3DDkShadow)) << what << ": separator of column " << k;
            // No number is expected after the map's end, and one in a cell cut by the edge of the
            // view is not compared.
            if (k >= Map.Width || x + zw > sw + 27)
                continue;
            const std::string text = std::to_string(k);
            const platform::TSize box = Text.Box(text);
            const int32_t tx = box.cx < limit ? x + 2 + (limit + 1 - box.cx) / 2 : x + 2;
            for (int32_t y = 2; y <= 15; ++y)
                for (int32_t px = x + 2; px < x + zw - 1; ++px) {
                    // The text's top is strip row 1, screen row 2.
                    const bool onText = Zoom() > 0 && px >= tx && px < tx + box.cx && y - 2 < box.cy;
                    const TColor expected = onText ? Text.Pixel(text, px - tx, y - 2) : Sys(platform::clBtnFace);
                    ASSERT_EQ(PixelOf(*Grid, px, y), expected)
                        << what << ": column " << k << " at (" << px << ", " << y << ")";
                }
        }
    }
    void ExpectRowNumbers(const std::string& what)
    {
        const int32_t sh = SH(), zh = ZH();
        for (int32_t k = VP(); k <= Map.Height && 17 + (k - VP()) * zh <= sh + 17; ++k) {
            const int32_t y = 17 + (k - VP()) * zh;
            for (int32_t x = 1; x <= 26; ++x)
                ASSERT_EQ(PixelOf(*Grid, x, y), Sys(platform::cl3DDkShadow)) << what << ": separator of row " << k;
            if (k >= Map.Height || y + zh > sh + 17)
                continue;
            const std::string text = std::to_string(k);
            const platform::TSize box = Text.Box(text);
            // Across, the text is centred in 23 pixels: one 6 wide starts at 8 + 2 = 10. Down, it
            // starts 6 pixels above the cell's middle, so in row 1 of 16-pixel cells at 16 + 8 - 6
            // = 18.
            const int32_t tx = box.cx < 23 ? (23 - box.cx) / 2 + 2 : 2, ty = zh / 2 + (y - 17) - 6;
            for (int32_t py = y + 2; py < y + zh - 1; ++py)
                for (int32_t x = 3; x <= 24; ++x) {
                    // The strip begins at (1, 17) of the control, so these offsets lead to its own
                    // coordinates, in which tx and ty are given.
                    const int32_t sx = x - 1, sy = py - 17; // strip pixels
                    const bool onText = Zoom() > 0 && sx >= tx && sx < tx + box.cx && sy >= ty && sy < ty + box.cy;
                    const TColor expected = onText ? Text.Pixel(text, sx - tx, sy - ty) : Sys(platform::clBtnFace);
                    ASSERT_EQ(PixelOf(*Grid, x, py), expected)
                        << what << ": row " << k << " at (" << x << ", " << py << ")";
                }
        }
    }
    StripText Text;
};

TEST_F(MapGridStripTest, NumbersLineUpWithTheCells)
{
    bool inked = false;
    // Makes sure that the reference text has ink in it; otherwise blank strips would pass.
    for (int32_t x = 0; x < Text.Box("8").cx; ++x)
        for (int32_t y = 0; y < Text.Box("8").cy; ++y)
            inked |= Text.Pixel("8", x, y) != Sys(platform::clBtnFace);
    ASSERT_TRUE(inked) << "no installed face renders the numbers";
    struct Case {
        int32_t zoom, tileWidth, tileHeight, mapWidth, mapHeight, column, row;
    };
    // In the large cases the numbers would need more than 8192 pixels: 600 columns of 16 make
    // 9600, and 3000 of 4 make 12000. Positions near the end show whether the numbers still match
    // their cells there.
    const Case cases[] = {
        {2, 8, 8, 10, 8, 0, 0},        {2, 8, 8, 40, 30, 7, 11},          {1, 8, 8, 40, 30, 33, 29},
        {0, 8, 8, 80, 60, 21, 5},      {3, 8, 16, 20, 20, 2, 3},          {1, 32, 32, 12, 12, 11, 10},
        {2, 8, 8, 600, 600, 583, 590}, // past the 8192-pixel strip: built for the visible part
        {2, 8, 8, 600, 600, 599, 599}, {0, 8, 8, 3000, 3000, 2999, 1234}, {1, 8, 8, 1200, 1, 1024, 0},
    };
    Resize(300, 220);
    for (const Case& c : cases) {
        Configure(c.tileWidth, c.tileHeight, 12, c.mapWidth, c.mapHeight, ckPlain);
        Grid->SetZoomFactor(c.zoom);
        Grid->GetHorzBar().SetPosition(c.column);
        Grid->GetVertBar().SetPosition(c.row);
        const std::string what = "zoom " + std::to_string(c.zoom) + ", map " + std::to_string(c.mapWidth) + "x" +
                                 std::to_string(c.mapHeight) + " from (" + std::to_string(c.column) + ", " +
                                 std::to_string(c.row) + ")";
        ExpectColumnNumbers(what);
        ExpectRowNumbers(what);
        ExpectPicture(*Grid, MapPicture(), what);
    }
}

TEST_F(MapGridTest, HugeMapsAndZonesDrawInsideTheSurface)
{
    struct Case {
        int32_t mapWidth, mapHeight, zoom, tileWidth, tileHeight;
    };
    // The counts of 70000 do not fit into 16 bits, and the zooms run from half size to the largest
    // cells of 256 pixels.
    const Case cases[] = {{2000, 2000, 0, 8, 8}, {70000, 2, 1, 8, 8}, {1, 70000, 8, 32, 32}, {3, 3, 8, 32, 32}};
    for (const Case& c : cases) {
        Configure(c.tileWidth, c.tileHeight, 12, c.mapWidth, c.mapHeight, ckVaried);
        Grid->Grid = Grid->DoubleMarkers = Grid->PropColors = true;
        Grid->SetZoomFactor(c.zoom);
        // One past the last valid position, so the bars have to limit it themselves.
        Grid->GetHorzBar().SetPosition(c.mapWidth);
        Grid->GetVertBar().SetPosition(c.mapHeight);
        Grid->SetSelZone(-5, -5);
        Grid->AddSelZone(c.mapWidth + 5, c.mapHeight + 5);
        Grid->SetSelectedTile(c.mapWidth, c.mapHeight, platform::mbRight);
        // Ends outside the control, so the drag scrolls and selects at the far end. The checks
        // below then expect the zone to stop at the last column and row.
        platform::testing::Drag(*Grid, {40, 40}, {Grid->GetWidth() + 50, Grid->GetHeight() + 50});
        const std::string what = std::to_string(c.mapWidth) + " x " + std::to_string(c.mapHeight);
        EXPECT_EQ(Grid->GetSelZoneRight(), c.mapWidth - 1) << what;
        EXPECT_EQ(Grid->GetSelZoneBottom(), c.mapHeight - 1) << what;
    }
}

TEST_F(MapGridTest, WithoutTileDimensionsOrCellsNothingFails)
{
    TMapGrid* bare = new TMapGrid(Form.get());
    bare->SetParent(Form.get());
    bare->SetBounds(220, 150, 100, 80);
    bare->SetTileData(&Set);
    bare->SetMapData(&Map);
    // No tile size was ever set for this grid, so its cells have no width or height by which a
    // point could be divided.
    bare->SetZoomFactor(3);
    Record();
    // The copied handler records into the same list and expects Grid as the sender, so any event
    // from this grid would be noticed twice over.
    bare->OnBeforeSelect = Grid->OnBeforeSelect;
    platform::testing::Click(*bare, {50, 40});
    platform::testing::Drag(*bare, {50, 40}, {10, 10});
    platform::testing::Click(*bare, {50, 40}, platform::mbRight);
    bare->Paint();
    EXPECT_TRUE(Events.empty()); // no cell size: the mouse is ignored
    EXPECT_EQ(bare->GetColCount(), 0);

    // A map without cells: the selection has no cell to land on.
    Map.SetBounds(0, 0, false);
    Grid->SetMapData(&Map);
    Grid->SetSelectedTile(3, 3, platform::mbRight);
    // The last valid index of an empty map is 0 - 1 = -1, and the clamped selection ends up there.
    EXPECT_EQ(Grid->GetSelZoneLeft(), -1);
    EXPECT_EQ(Grid->GetSelZoneTop(), -1);
    platform::testing::Drag(*Grid, CellPoint(0, 0), CellPoint(3, 3));
    Grid->Paint();
    ExpectPicture(*Grid, MapPicture(), "a map without cells");
}

} // namespace
