/*
 * Draws a scrolling column of numbered tiles and tracks the selected one. Selecting, scrolling and
 * bookmark changes alter state and then call Paint, which first lets FollowScrollBar derive
 * TopTile from the scroll bar's position, then composes the numbers in NumberBitmap and the tiles
 * in TileSurface and copies both to the canvas. PaintTile and DrawPixel refresh a single tile or
 * pixel using the TopTile already settled. Size changes pass through SetControlSize, which fits
 * both off-screen images to the rows and the scroll bar's range to the tile set.
 */
#include <pixlark/gbtlst.h>

#include <corvane/ShadowCanvas.h>
#include <pixlark/ColorController.h>
#include <platform/base/List.h>
#include <platform/graphics/Surface.h>

#include <algorithm>
#include <string>

namespace pixlark {

using platform::TColor;

const platform::TClassInfo TGBTileList::ClassInfo = platform::MakeClassInfo<TGBTileList>(
    "TGBTileList", &platform::TWinControl::ClassInfo,
    {
        platform::TPublished<TGBTileList>::Enumeration("TileSize", GBTileSizeNames, &TGBTileList::GetTileSize,
                                                       &TGBTileList::SetTileSize),
        platform::TPublished<TGBTileList>::Integer("TileCount", &TGBTileList::GetTileCount, &TGBTileList::SetTileCount),
        platform::TPublished<TGBTileList>::Integer("SelTile", &TGBTileList::GetSelTile, &TGBTileList::SetSelTile),
        platform::TPublished<TGBTileList>::Boolean("Freezed", &TGBTileList::Freezed, &TGBTileList::Freezed),
        platform::TPublished<TGBTileList>::Boolean("TabStop", &TGBTileList::TabStop, &TGBTileList::TabStop, false),
        platform::TPublished<TGBTileList>::Integer("TabOrder", &TGBTileList::GetTabOrder, &TGBTileList::SetTabOrder,
                                                   -1),
    });

namespace {

constexpr int32_t GlyphWidth = 5;
constexpr int32_t GlyphHeight = 7;

// The bookmark digits 1 to 3, '#' in the highlight text colour on the highlight colour.
using GlyphRows = std::array<const char*, GlyphHeight>;
// Entry i is the mark of bookmark i. DrawBookmarkGlyph reads GlyphWidth characters from each of
// the GlyphHeight rows, so a shorter string would be read past its end.
constexpr std::array<GlyphRows, TGBTileList::BookmarkCount> BookmarkGlyphs{{
    {".....", "..#..", ".##..", "..#..", "..#..", ".###.", "....."},
    {".....", ".##..", "...#.", "..#..", ".#...", ".###.", "....."},
    {".....", ".##..", "...#.", "..#..", "...#.", ".##..", "....."},
}};

} // namespace

TGBTileList::TGBTileList(platform::TComponent* AOwner)
    : platform::TCustomControl(AOwner), TileSurface(std::make_unique<corvane::TShadowCanvas>(1, 1)),
      GlyphSurface(std::make_unique<corvane::TShadowCanvas>(GlyphWidth, GlyphHeight)),
      ScrollBar(new platform::TScrollBar(this))
{
    TabStop = false;
    // DrawNumbers reckons with digits of equal width, hence the fixed pitch, and reads the font
    // size back to place the text vertically.
    platform::TFont& font = NumberBitmap.GetCanvas().Font;
    font.SetName("Arial");
    font.SetPitch(platform::fpFixed);
    font.SetSize(8);
    NumberBitmap.SetWidth(NumberWidth);

    ScrollBar->SetKind(platform::sbVertical);
    ScrollBar->SetParent(this);
    ScrollBar->SmallChange = 1;
    ScrollBar->SetParams(SelTile, 0, 0);
    ScrollBar->TabStop = false;
    ScrollBar->OnScroll = [this](platform::TObject* Sender, platform::TScrollCode Code, int32_t& Pos) {
        ScrollEvent(Sender, Code, Pos);
    };
}

TGBTileList::~TGBTileList()
{
    // The scroll bar is a child and an owned component; free it while the list is still whole.
    delete ScrollBar;
}

void TGBTileList::SetTileSize(TGBTileSize Value)
{
    // RowHeight() still uses the old TH here, so the row height is worked out from the new th. The
    // check comes before the first assignment, which leaves the list unchanged if it throws.
    int32_t tw, th;
    DetermineTileSize(Value, tw, th);
    platform::CheckSurfaceExtent(int64_t{TileCount} * (2 * th + 1) + 1);
    TileSize = Value;
    DetermineTileSize(Value, TW, TH);
    SetControlSize();
}

void TGBTileList::SetTileCount(int32_t Value)
{
    platform::CheckSurfaceExtent(int64_t{std::max(Value, 1)} * RowHeight() + 1);
    TileCount = std::max(Value, 1);
    SetControlSize();
}

int32_t TGBTileList::TilesAvailable() const { return TileData ? TileData->GetCount() : 0; }

bool TGBTileList::IsVisibleTile(int32_t n) const
{
    // TopTile is the value the last unfrozen Paint settled on, so this describes the rows as last
    // drawn, not where the scroll bar may have moved since.
    return n >= 0 && n < TilesAvailable() && n >= TopTile && n < TopTile + TileCount;
}

// The caller must make sure that TileData is set and n is below TilesAvailable(); neither is
// checked here.
const TGBTile& TGBTileList::Tile(int32_t n) const { return *static_cast<const TGBTile*>(TileData->Get(n)); }

void TGBTileList::SetControlSize()
{
    const int32_t height = TileCount * RowHeight() + 1;
    NumberBitmap.SetHeight(height);
    // Before TileSize is first assigned the tiles are 0 pixels wide; the surface still needs a
    // column, as a surface cannot be empty.
    TileSurface.reset();
    TileSurface = std::make_unique<corvane::TShadowCanvas>(std::max(2 * TW, 1), height);
    const int32_t tileWidth = 2 * TW;
    // The 2 spare pixels are one column on each side of the scroll bar: with TW = 8 the tiles fill
    // x = 23 to 38, column 39 stays free and the bar starts at 40.
    SetBounds(GetLeft(), GetTop(), NumberWidth + tileWidth + ScrollBar->GetWidth() + 2, height);
    ScrollBar->SetParams(SelTile, 0, std::max(TilesAvailable() - 1, 0));
    ScrollBar->SetBounds(NumberWidth + tileWidth + 1, 1, ScrollBar->GetWidth(), height - 2);
    ScrollBar->LargeChange = TileCount + 1;
    ScrollBar->TabStop = false;
}

void TGBTileList::SetSelTile(int32_t Index)
{
    bool proceed = true;
    if (OnBeforeSelect)
        OnBeforeSelect(this, proceed);
    if (!proceed)
        return;
    // Counted after the handler has run, so a handler that changes the tile set is allowed for.
    // With 10 tiles an Index of 12 becomes 9.
    const int32_t count = TilesAvailable();
    if (Index < 0 || !TileData)
        SelTile = 0;
    else if (Index > count - 1)
        SelTile = count - 1;
    else
        SelTile = Index;
    ScrollBar->SetPosition(SelTile);
    Paint();
    if (OnAfterSelect)
        OnAfterSelect(this);
}

void TGBTileList::SetTileData(platform::TList* List)
{
    TileData = List;
    if (!TileData)
        return;
    // Only the bookmarks are fitted to the new list here; SelTile and the scroll bar's range stay
    // as they were, and RefreshList is what updates them.
    for (int32_t& mark : Bookmarks)
        if (mark >= TileData->GetCount())
            mark = -1;
    Paint();
}

int32_t TGBTileList::GetBookmark(int32_t i) const { return i >= 0 && i < BookmarkCount ? Bookmarks[i] : -1; }

void TGBTileList::SetBookmark(int32_t i, int32_t Tile)
{
    if (i < 0 || i >= BookmarkCount)
        return;
    Bookmarks[i] = Tile >= 0 && Tile < TilesAvailable() ? Tile : -1;
    Paint();
}

void TGBTileList::ScrollUp()
{
    // The window moves only if the new position leaves it: with 9 rows from tile 0, position 7 and
    // enough tiles, a step of 3 gives 10 and TopTile becomes 2.
    ScrollBar->SetPosition(ScrollBar->GetPosition() + TileCount / 3);
    Paint();
}

void TGBTileList::ScrollDown()
{
    ScrollBar->SetPosition(ScrollBar->GetPosition() - TileCount / 3);
    Paint();
}

void TGBTileList::RefreshList()
{
    SetControlSize();
    // A window reaching the end of the set restarts at 0, and the repaint then scrolls just far
    // enough for the selection: with 20 tiles, 8 rows, TopTile 12 and SelTile 15, TopTile goes to
    // 0 and then to 8.
    if (TileData && TopTile + TileCount >= TileData->GetCount() - 1)
        TopTile = 0;
    SetSelTile(SelTile);
}

void TGBTileList::MouseDown(platform::TMouseButton, platform::TShiftState, int32_t, int32_t Y)
{
    // With TH = 8 a row is 17 pixels, so Y = 40 is row 2; a press below the last tile selects the
    // last tile through the clamp in SetSelTile.
    SetSelTile(Y / RowHeight() + TopTile);
}

void TGBTileList::ScrollEvent(platform::TObject*, platform::TScrollCode ScrollCode, int32_t& ScrollPos)
{
    // A line step puts the position just outside the visible rows, so that following it moves
    // the window by exactly one row whichever tile the position held before.
    if (ScrollCode == platform::scLineUp)
        ScrollPos = TopTile - 1;
    else if (ScrollCode == platform::scLineDown)
        ScrollPos = TopTile + TileCount;
    // std::clamp needs an upper bound of at least 0, which SetControlSize ensures by never setting
    // a negative maximum. With TopTile 4 and 6 rows, a line down gives 10 and TopTile becomes 5.
    ScrollPos = std::clamp(ScrollPos, 0, ScrollBar->GetMax());
    // The scroll bar takes ScrollPos only after this returns; the repaint must see it now.
    ScrollBar->SetPosition(ScrollPos);
    Paint();
}

void TGBTileList::WMEraseBkgnd(platform::TMessage& Message) { Message.Result = 1; }

void TGBTileList::FollowScrollBar()
{
    // The window moves by the least amount that shows the position: with 5 rows from tile 2,
    // position 9 makes TopTile 5, while position 4 leaves it at 2.
    const int32_t position = ScrollBar->GetPosition();
    if (position < TopTile)
        TopTile = position;
    if (position >= TopTile + TileCount)
        TopTile = position - TileCount + 1;
    // An empty tile set selects -1; the first row still shows tile 0.
    TopTile = std::max(TopTile, 0);
}

void TGBTileList::Paint()
{
    if (Freezed || !GBColorController)
        return;
    FollowScrollBar();
    DrawNumberFrames();
    if (TileData) {
        DrawNumbers();
        DrawTileColumn();
    }
    platform::TCanvas& canvas = GetCanvas();
    canvas.Draw(0, 0, NumberBitmap);
    TileSurface->Draw(canvas.GetHandle(), NumberWidth, 0);
}

// Each row's number cell is a raised button face: a shadow outline, a highlight on its top and
// left inner edge and a dark shadow on its right and bottom edge, which is also the next row's
// top edge.
void TGBTileList::DrawNumberFrames()
{
    platform::TCanvas& canvas = NumberBitmap.GetCanvas();
    const int32_t rh = RowHeight();
    canvas.Brush.Color = platform::clBtnFace;
    canvas.Brush.Style = platform::bsSolid;
    canvas.Pen.Color = platform::clBtnShadow;
    for (int32_t k = 0; k < TileCount; ++k)
        canvas.Rectangle(0, k * rh, 22, k * rh + rh);
    // A second pass is needed because row k's dark bottom edge lies at (k + 1) * rh, where the
    // next row's rectangle would paint over it.
    for (int32_t k = 0; k < TileCount; ++k) {
        const int32_t y = k * rh + 1;
        canvas.Pen.Color = platform::clBtnHighlight;
        canvas.MoveTo(21, y);
        canvas.LineTo(1, y);
        canvas.LineTo(1, y + 2 * TH - 1);
        canvas.Pen.Color = platform::cl3DDkShadow;
        canvas.MoveTo(22, y - 1);
        canvas.LineTo(22, y + 2 * TH);
        canvas.LineTo(0, y + 2 * TH);
    }
    const int32_t bottom = NumberBitmap.GetHeight();
    canvas.Pen.Color = platform::clBtnHighlight;
    canvas.MoveTo(1, bottom - 1);
    canvas.LineTo(23, bottom - 1);
    canvas.SetPixels(0, bottom - 1, platform::clBtnShadow);
    canvas.SetPixels(22, 0, platform::clBtnShadow);
}

// Numbers are laid out for digits 7 pixels wide, centred in the 21 inner columns and roughly
// centred on the row; wider numbers are cut by the bitmap's edges.
void TGBTileList::DrawNumbers()
{
    platform::TCanvas& canvas = NumberBitmap.GetCanvas();
    canvas.Brush.Color = platform::clBtnFace;
    canvas.Brush.Style = platform::bsSolid;
    const int32_t rh = RowHeight();
    const int32_t fontSize = canvas.Font.GetSize();
    for (int32_t k = 0; k < TileCount; ++k) {
        const int32_t n = TopTile + k;
        if (n >= TilesAvailable())
            continue;
        const std::string text = std::to_string(n);
        const int32_t length = static_cast<int32_t>(text.size());
        // Two digits start at x = (21 - 14) / 2 + 2 = 5; with TH = 8 and font size 8 the text
        // starts (16 - 8) / 2 - 2 = 2 pixels below the row's top.
        canvas.TextOut((21 - 7 * length) / 2 + 2, k * rh + (2 * TH - fontSize) / 2 - 2, text);
        DrawBookmarkGlyph(n, k);
    }
}

void TGBTileList::DrawBookmarkGlyph(int32_t Tile, int32_t Row)
{
    // A tile with several bookmarks shows the lowest: Bookmarks of 4, 9, 4 give tile 4 the first
    // glyph. Unset entries of -1 match nothing, as Tile is never negative here.
    const auto mark = std::find(Bookmarks.begin(), Bookmarks.end(), Tile);
    if (mark == Bookmarks.end())
        return;
    const GlyphRows& glyph = BookmarkGlyphs[mark - Bookmarks.begin()];
    const uint32_t back = corvane::GetShadowColor(platform::clHighlight);
    const uint32_t ink = corvane::GetShadowColor(platform::clHighlightText);
    GlyphSurface->RectangleSized(0, 0, GlyphWidth, GlyphHeight, back);
    for (int32_t y = 0; y < GlyphHeight; ++y)
        for (int32_t x = 0; x < GlyphWidth; ++x)
            if (glyph[y][x] == '#')
                GlyphSurface->SetPixel(x, y, ink);
    GlyphSurface->Draw(NumberBitmap.GetCanvas().GetHandle(), 2, Row * RowHeight() + 2);
}

void TGBTileList::DrawTileColumn()
{
    corvane::TShadowCanvas& surface = *TileSurface;
    const int32_t width = 2 * TW;
    const uint32_t separator = corvane::GetShadowColor(platform::cl3DDkShadow);
    const uint32_t face = corvane::GetShadowColor(platform::clBtnFace);
    for (int32_t k = 0; k < TileCount; ++k) {
        const int32_t y = k * RowHeight() + 1;
        surface.HorLine(0, y - 1, width, separator);
        const int32_t n = TopTile + k;
        if (n < TilesAvailable())
            DrawTileBlocks(n, y);
        else
            surface.RectangleSized(0, y, width, 2 * TH, face);
    }
    // These two lines replace the first row's separator and close the column below the last row,
    // so they come after the loop.
    surface.HorLine(0, 0, width, corvane::GetShadowColor(platform::clBtnShadow));
    surface.HorLine(0, surface.GetHeight() - 1, width, corvane::GetShadowColor(platform::clBtnHighlight));
}

void TGBTileList::DrawTileBlocks(int32_t n, int32_t Top)
{
    const uint32_t* table =
        n == SelTile ? GBColorController->GetCurShadowSelColorSets() : GBColorController->GetCurShadowColorSets();
    const TGBTile& tile = Tile(n);
    for (int32_t y = 0; y < TH; ++y)
        for (int32_t x = 0; x < TW; ++x)
            TileSurface->RectangleSized(2 * x, Top + 2 * y, 2, 2, table[GBColorController->TileColorIndex(tile, x, y)]);
}

void TGBTileList::PaintTile(int32_t n)
{
    if (Freezed || !GBColorController || !IsVisibleTile(n))
        return;
    // The top of the surface serves as scratch space here, whatever row n is in; that leaves
    // TileSurface out of step with the screen until the next Paint composes it anew.
    DrawTileBlocks(n, 0);
    TileSurface->DrawPart(GetCanvas().GetHandle(), NumberWidth, (n - TopTile) * RowHeight() + 1, 2 * TW, 2 * TH);
}

void TGBTileList::DrawPixel(int32_t x, int32_t y)
{
    if (Freezed || !GBColorController || !IsVisibleTile(SelTile) || x < 0 || x >= TW || y < 0 || y >= TH)
        return;
    const TColor color =
        GBColorController->GetCurSelColorSets()[GBColorController->TileColorIndex(Tile(SelTile), x, y)];
    platform::TCanvas& canvas = GetCanvas();
    canvas.Pen.Color = color;
    const int32_t top = (SelTile - TopTile) * RowHeight() + 1;
    // The pen outline of a 2 x 2 rectangle covers all four pixels.
    canvas.Rectangle(NumberWidth + 2 * x, top + 2 * y, NumberWidth + 2 + 2 * x, top + 2 * y + 2);
}

} // namespace pixlark
