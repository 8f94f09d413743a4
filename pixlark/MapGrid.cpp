/*
 * Shows a map as a scrollable, zoomable grid of cells between numbered strips, and turns mouse
 * input into a selected cell or zone. A new map, zoom or control size goes through CalcScreen,
 * which chooses the scroll bars, makes a shadow surface the size of the tile area and rebuilds the
 * strips. Paint then draws the frame, the cells by way of the shadow, and the strips. The bars
 * alone hold the scroll position, which drawing and hit-testing both read. Selections ask
 * BeforeSelect first, which may refuse them, and end in AfterSelect. FillZmDim must have set the
 * cell size before CalcScreen runs.
 */
#include <pixlark/MapGrid.h>

#include <corvane/ShadowCanvas.h>
#include <pixlark/ColorController.h>
#include <pixlark/MapGridArea.h>
#include <platform/base/List.h>
#include <platform/graphics/Gdi.h>
#include <platform/ui/Messages.h>

#include <algorithm>
#include <string>

namespace pixlark {

// ZoomFactor lays out and paints at once, while the tile sizes only recompute the cell size. The
// Boolean properties are plain fields: changing one repaints nothing, and clearing Freezed does
// not make up for a Paint that was skipped.
const platform::TClassInfo TMapGrid::ClassInfo = platform::MakeClassInfo<TMapGrid>(
    "TMapGrid", &platform::TWinControl::ClassInfo,
    {
        platform::TPublished<TMapGrid>::Boolean("Freezed", &TMapGrid::Freezed, &TMapGrid::Freezed),
        platform::TPublished<TMapGrid>::Integer("ZoomFactor", &TMapGrid::GetZoomFactor, &TMapGrid::SetZoomFactor),
        platform::TPublished<TMapGrid>::Integer("TileWidth", &TMapGrid::GetTileWidth, &TMapGrid::SetTileWidth),
        platform::TPublished<TMapGrid>::Integer("TileHeight", &TMapGrid::GetTileHeight, &TMapGrid::SetTileHeight),
        platform::TPublished<TMapGrid>::Boolean("Grid", &TMapGrid::Grid, &TMapGrid::Grid),
        platform::TPublished<TMapGrid>::Boolean("DoubleMarkers", &TMapGrid::DoubleMarkers, &TMapGrid::DoubleMarkers),
        platform::TPublished<TMapGrid>::Boolean("PropColors", &TMapGrid::PropColors, &TMapGrid::PropColors),
    });

using platform::TCanvas;
using platform::TColor;

const std::string MapGridNoTileset = "No tileset selected.";
const std::string MapGridSelectTileset = "Goto File, Map properties to select a tileset.";

namespace {

constexpr int32_t StripHeight = 16; // the column numbers' strip
constexpr int32_t StripWidth = 26; // the row numbers' strip
constexpr int32_t NoticeTop = 37;

// Leaves the pen colour and the current position at (x2, y2) behind; DrawFrame relies on both when
// it continues a line with a bare LineTo.
void Line(TCanvas& canvas, TColor color, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    canvas.Pen.Color = color;
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

// The raised edges between two column numbers, at strip column x; leaves the highlight pen.
void ColumnSeparator(TCanvas& canvas, int32_t x)
{
    Line(canvas, platform::cl3DDkShadow, x, 0, x, 17);
    Line(canvas, platform::clBtnShadow, x - 1, 1, x - 1, 16);
    Line(canvas, platform::clBtnHighlight, x + 1, 1, x + 1, 15);
}

// The raised edges between two row numbers, at strip row y; leaves the highlight pen.
void RowSeparator(TCanvas& canvas, int32_t y)
{
    Line(canvas, platform::cl3DDkShadow, 0, y, 27, y);
    Line(canvas, platform::clBtnShadow, 0, y - 1, 26, y - 1);
    Line(canvas, platform::clBtnHighlight, 1, y + 1, 26, y + 1);
}

} // namespace

// The 500 x 400 shadow is a placeholder until CalcScreen runs with a map and makes one that fits.
// Each strip gets its fixed dimension here; PrepareStrip sets its length.
TMapGrid::TMapGrid(platform::TComponent* AOwner)
    : platform::TCustomControl(AOwner), FHorzBar(new platform::TScrollBar(this)),
      FVertBar(new platform::TScrollBar(this)), FShadow(std::make_unique<corvane::TShadowCanvas>(500, 400)),
      FPictures(std::make_unique<TCellPictures>()), FFixedRow(std::make_unique<platform::TBitmap>()),
      FFixedCol(std::make_unique<platform::TBitmap>())
{
    // Only a left-button zone drag captures the mouse; a right-button drag does not.
    ControlStyle &= ~platform::csCaptureMouse;
    for (platform::TScrollBar* bar : {FHorzBar, FVertBar}) {
        bar->SetParent(this);
        bar->OnChange = [this](platform::TObject* Sender) { OnScrollChange(Sender); };
        bar->TabStop = false;
        // Nothing to scroll until a map is laid out.
        bar->SetVisible(false);
    }
    FVertBar->SetKind(platform::sbVertical);
    FFixedRow->SetHeight(StripHeight);
    FFixedCol->SetWidth(StripWidth);
}

TMapGrid::~TMapGrid()
{
    FFixedCol.reset();
    FFixedRow.reset();
    FShadow.reset();
    // The bars are children and owned components; free them while the grid is still whole.
    delete FVertBar;
    delete FHorzBar;
}

// Set after the inherited step, on the control's own canvas, which DrawNotice writes with; the
// strip numbers use the canvases of the strip bitmaps. A negative height asks GDI for a character
// height, without internal leading.
void TMapGrid::Loaded()
{
    platform::TCustomControl::Loaded();
    platform::TFont& font = GetCanvas().Font;
    font.SetHeight(-11);
    font.SetPitch(platform::fpFixed);
    font.SetName("MS Sans Serif");
}

// The grid keeps the pointer and its destructor does not free it, so the map must outlive its use
// here. The bars' ranges are set before the layout. Null leaves the previous layout standing, and
// the drawing methods test for it.
void TMapGrid::SetMapData(TGBMapType* Value)
{
    FMapData = Value;
    if (!FMapData)
        return;
    // A map without rows or columns keeps a range of one position.
    FVertBar->SetMax(std::max(FMapData->Height - 1, 0));
    FHorzBar->SetMax(std::max(FMapData->Width - 1, 0));
    CalcScreen(GetWidth(), GetHeight());
}

// Zoom 0 means half size. The three steps build on one another: the cell size decides the layout,
// and the layout makes the surface that Paint draws into.
void TMapGrid::SetZoomFactor(int32_t Value)
{
    ZoomFactor = std::clamp(Value, 0, MaxZoom);
    FillZmDim();
    CalcScreen(GetWidth(), GetHeight());
    Paint();
}

// Keeps the width within 8 to 32. Bars, shadow and strips stay as they were until the next
// CalcScreen, so a caller that changes the tile size has to bring one about.
void TMapGrid::SetTileWidth(int32_t Value)
{
    TileWidth = std::clamp(Value, 8, 32);
    FillZmDim();
}

void TMapGrid::SetTileHeight(int32_t Value)
{
    TileHeight = std::clamp(Value, 8, 32);
    FillZmDim();
}

// Paint returns at once while Freezed is set. The destructor of restore puts the earlier value
// back, even when a setter throws, so a grid that was already frozen stays frozen.
void TMapGrid::SetTileBounds(int32_t AWidth, int32_t AHeight)
{
    struct TRestoreFreezed {
        bool& Flag;
        const bool Value;
        ~TRestoreFreezed() { Flag = Value; }
    } restore{Freezed, Freezed};
    Freezed = true;
    SetTileWidth(AWidth);
    SetTileHeight(AHeight);
}

// A tile 8 wide makes cells of 16 at zoom 2 and of 4 at zoom 0. An odd size is rounded down at
// half size: 9 also gives 4.
void TMapGrid::FillZmDim()
{
    if (ZoomFactor > 0) {
        FZmWidth = ZoomFactor * TileWidth;
        FZmHeight = ZoomFactor * TileHeight;
    } else {
        FZmWidth = TileWidth / 2;
        FZmHeight = TileHeight / 2;
    }
}

// R and B are the last pixel column and row left for the tile area; each bar that is needed takes
// its thickness and one pixel more from them. Without a map the former layout stays.
void TMapGrid::CalcScreen(int32_t AWidth, int32_t AHeight)
{
    if (!FMapData)
        return;
    int32_t R = AWidth - 1, B = AHeight - 1;
    bool needH = false, needV = false;
    // Computed in 64 bits so that a large map at a high zoom cannot overflow. 32 columns of 16
    // pixels make 512 + 29 = 541.
    const int64_t fullW = static_cast<int64_t>(FMapData->Width) * FZmWidth + 29;
    const int64_t fullH = static_cast<int64_t>(FMapData->Height) * FZmHeight + 19;
    const int32_t barHeight = FHorzBar->GetHeight(), barWidth = FVertBar->GetWidth();
    if (R < fullW) {
        B -= barHeight + 1;
        needH = true;
    }
    if (B < fullH) {
        R -= barWidth + 1;
        needV = true;
        // The vertical bar narrows the area, so the width is tested again. With fullW at 541, R =
        // 549 is enough at first, but a bar 16 wide leaves 532 and the horizontal bar is needed
        // too. The height needs no second test, as its bar is already on.
        if (!needH && R < fullW) {
            B -= barHeight + 1;
            needH = true;
        }
    }
    // A bar that is not needed goes back to 0, since hit-testing and drawing add its position
    // whether it shows or not.
    if (needV)
        FVertBar->SetBounds(R + 1, 1, barWidth, B - 1);
    else
        FVertBar->SetPosition(0);
    if (needH)
        FHorzBar->SetBounds(1, B + 1, R - 1, barHeight);
    else
        FHorzBar->SetPosition(0);
    FVertBar->SetVisible(needV);
    FHorzBar->SetVisible(needH);
    FBothBars = needH && needV;
    // The strips take their length from the shadow and may take their first number from a bar, so
    // both are settled before the strips are built.
    ReplaceShadow(R - AreaLeft, B - AreaTop);
    FVertBar->LargeChange = FZmHeight > 0 ? (B - AreaTop) / FZmHeight : 0;
    FHorzBar->LargeChange = FZmWidth > 0 ? (R - AreaLeft) / FZmWidth : 0;
    BuildFixedRow();
    BuildFixedCol();
}

// A control smaller than its own borders asks for zero or fewer pixels; the surface then gets one
// pixel in that direction.
void TMapGrid::ReplaceShadow(int32_t AWidth, int32_t AHeight)
{
    // The new surface is made before the old one goes, so a failure leaves one to draw into.
    FShadow = std::make_unique<corvane::TShadowCanvas>(std::max(AWidth, 1), std::max(AHeight, 1));
}

// Counts whole cells only: a shadow 100 high with cells of 16 gives 6, and the 4 pixels left over
// are not counted.
int32_t TMapGrid::GetRowCount() const { return FZmHeight > 0 ? FShadow->GetHeight() / FZmHeight : 0; }
int32_t TMapGrid::GetColCount() const { return FZmWidth > 0 ? FShadow->GetWidth() / FZmWidth : 0; }

// Raises the position by 2, which brings higher row numbers into view; ScrollDown lowers it by 2.
void TMapGrid::ScrollUp()
{
    if (FVertBar->GetVisible())
        FVertBar->SetPosition(FVertBar->GetPosition() + 2);
}

void TMapGrid::ScrollDown()
{
    if (FVertBar->GetVisible())
        FVertBar->SetPosition(FVertBar->GetPosition() - 2);
}

// Paint is enough here: the layout does not depend on the position, and DrawFixed shifts or
// rebuilds the strips itself.
void TMapGrid::OnScrollChange(platform::TObject*) { Paint(); }

// With 16-pixel cells and the bar at 5, a point 40 pixels into the area gives 40 / 16 + 5 = column
// 7. The result may lie past the map's last cell; the selection methods limit it. HasCellSize is
// asked before the divisions.
bool TMapGrid::PointToCell(int32_t X, int32_t Y, int32_t& Column, int32_t& Row) const
{
    if (!HasCellSize())
        return false;
    // C++ division truncates toward zero: up to a cell left of or above the area gives 0.
    Column = (X - AreaLeft) / FZmWidth + FHorzBar->GetPosition();
    Row = (Y - AreaTop) / FZmHeight + FVertBar->GetPosition();
    return true;
}

// The left button starts a zone and captures the mouse, so the drag goes on outside the control.
// Any other button selects one cell and ends the selecting mode.
void TMapGrid::MouseDown(platform::TMouseButton Button, platform::TShiftState, int32_t X, int32_t Y)
{
    int32_t column = 0, row = 0;
    if (!PointToCell(X, Y, column, row))
        return;
    if (Button == platform::mbLeft) {
        FMouseMode = mmSelecting;
        platform::SetCapture(GetHandle());
        SetSelZone(column, row);
    } else {
        FMouseMode = mmNone;
        SetSelectedTile(column, row, Button);
    }
}

// Releasing another button during a left drag must not end it, hence the early return.
void TMapGrid::MouseUp(platform::TMouseButton Button, platform::TShiftState, int32_t, int32_t)
{
    if (Button != platform::mbLeft)
        return;
    FMouseMode = mmNone;
    platform::ReleaseCapture();
}

void TMapGrid::WMMouseMove(platform::TMessage& Message)
{
    const uint32_t keys = Message.WParam;
    platform::TPoint p = platform::LParamToPoint(Message.LParam);
    int32_t column = 0, row = 0;
    if ((keys & platform::MK_LBUTTON) && FMouseMode == mmSelecting) {
        // Outside the area to the left or top, or outside the control, the view follows the
        // pointer one cell per move.
        if (p.X < AreaLeft) {
            FHorzBar->SetPosition(FHorzBar->GetPosition() - 1);
            // Pulled back to the edge once the bar has moved, so PointToCell finds the cell that
            // has just come to stand there.
            p.X = AreaLeft;
        } else if (p.X > GetWidth() - 1) {
            FHorzBar->SetPosition(FHorzBar->GetPosition() + 1);
            p.X = GetWidth() - 1;
        }
        if (p.Y < AreaTop) {
            FVertBar->SetPosition(FVertBar->GetPosition() - 1);
            p.Y = AreaTop;
        } else if (p.Y > GetHeight() - 1) {
            FVertBar->SetPosition(FVertBar->GetPosition() + 1);
            p.Y = GetHeight() - 1;
        }
        // Moves within the cell handled last stop here, so the handlers and the full repaint run
        // once for each cell entered instead of for each mouse message.
        if (!PointToCell(p.X, p.Y, column, row) || (column == FLastCol && row == FLastRow))
            return;
        FLastCol = column;
        FLastRow = row;
        AddSelZone(column, row);
    } else if (keys & platform::MK_RBUTTON) {
        if (PointToCell(p.X, p.Y, column, row) && (column != SelZoneLeft || row != SelZoneTop))
            MouseDown(platform::mbRight, 0, p.X, p.Y);
    }
}

// LParam carries the new client size, the width in its low word. The layout is made from it before
// the inherited handling runs.
void TMapGrid::WMSize(platform::TMessage& Message)
{
    CalcScreen(platform::LoWord(Message.LParam), platform::HiWord(Message.LParam));
    platform::TCustomControl::WMSize(Message);
}

// A result of 1 tells Windows that the background is done. Erasing it first would make the control
// flicker, as the drawing steps fill it themselves.
void TMapGrid::WMEraseBkgnd(platform::TMessage& Message) { Message.Result = 1; }

// Without a handler both flags keep the caller's defaults: no full refresh, and go on.
void TMapGrid::BeforeSelect(int32_t x, int32_t y, platform::TMouseButton Button, bool& FullRefresh, bool& Continue)
{
    if (OnBeforeSelect)
        OnBeforeSelect(this, x, y, Button, FullRefresh, Continue);
}

void TMapGrid::AfterSelect()
{
    if (OnAfterSelect)
        OnAfterSelect(this);
}

// Starts a zone of one cell, which is also the anchor that AddSelZone stretches from. A refusal
// leaves zone and anchor untouched and raises no AfterSelect. The refresh flag is not used, since
// Paint redraws everything anyway.
void TMapGrid::SetSelZone(int32_t x, int32_t y)
{
    bool fullRefresh = false, proceed = true;
    BeforeSelect(x, y, platform::mbLeft, fullRefresh, proceed);
    if (!proceed)
        return;
    SelZoneLeft = SelZoneRight = x;
    SelZoneTop = SelZoneBottom = y;
    FAnchorCol = x;
    FAnchorRow = y;
    VerifySelBoundaries();
    Paint();
    AfterSelect();
}

// The anchor stays a corner whichever way the pointer goes: from anchor (5, 5) to (2, 7) the zone
// covers columns 2 to 5 and rows 5 to 7.
void TMapGrid::AddSelZone(int32_t x, int32_t y)
{
    bool fullRefresh = false, proceed = true;
    BeforeSelect(x, y, platform::mbLeft, fullRefresh, proceed);
    if (!proceed)
        return;
    SelZoneLeft = std::min(x, FAnchorCol);
    SelZoneRight = std::max(x, FAnchorCol);
    SelZoneTop = std::min(y, FAnchorRow);
    SelZoneBottom = std::max(y, FAnchorRow);
    VerifySelBoundaries();
    Paint();
    AfterSelect();
}

// Coordinates are limited before the handler sees them. The upper limit is applied last, so a map
// without columns gives x = -1, which DrawSelTile finds outside the view.
void TMapGrid::SetSelectedTile(int32_t x, int32_t y, platform::TMouseButton Button)
{
    if (FMapData) {
        x = std::min(std::max(x, 0), FMapData->Width - 1);
        y = std::min(std::max(y, 0), FMapData->Height - 1);
    } else {
        x = y = 0;
    }
    bool fullRefresh = false, proceed = true;
    BeforeSelect(x, y, Button, fullRefresh, proceed);
    if (!proceed)
        return;
    const bool wasZone = SelZoneLeft != SelZoneRight || SelZoneTop != SelZoneBottom;
    const bool moved = x != SelZoneLeft || y != SelZoneTop;
    // A former zone may cover many cells, so all tiles are redrawn. Otherwise only the cell left
    // and the cell entered change, and two small copies do.
    if (fullRefresh || wasZone) {
        SelZoneLeft = SelZoneRight = x;
        SelZoneTop = SelZoneBottom = y;
        if (FMapData)
            DrawTiles();
    } else {
        // DrawSelTile takes its cell from the SelZone fields, so the old cell has to be drawn
        // unselected before they move on.
        if (moved)
            DrawSelTile(false);
        SelZoneLeft = SelZoneRight = x;
        SelZoneTop = SelZoneBottom = y;
        DrawSelTile(true);
    }
    AfterSelect();
}

// Applies the upper limits only: in a map 20 wide, column 25 becomes 19.
void TMapGrid::VerifySelBoundaries()
{
    if (!FMapData)
        return;
    SelZoneLeft = std::min(SelZoneLeft, FMapData->Width - 1);
    SelZoneRight = std::min(SelZoneRight, FMapData->Width - 1);
    SelZoneTop = std::min(SelZoneTop, FMapData->Height - 1);
    SelZoneBottom = std::min(SelZoneBottom, FMapData->Height - 1);
}

// A tile list without entries counts as no tile set. The colour controller is required too,
// because AreaView dereferences it.
bool TMapGrid::HasTileSet() const { return FTileData && FTileData->GetCount() > 0 && GBColorController; }

// Dereferences the map, the tile list and the colour controller, so a caller must have checked
// FMapData and HasTileSet first.
TMapAreaView TMapGrid::AreaView() const
{
    return {*FMapData,
            *FTileData,
            *GBColorController,
            ZoomFactor,
            TileWidth,
            TileHeight,
            FHorzBar->GetPosition(),
            FVertBar->GetPosition(),
            {SelZoneLeft, SelZoneTop, SelZoneRight, SelZoneBottom},
            PropColors,
            Grid,
            DoubleMarkers};
}

// An empty tile list still gets the frame, the strips and the notice; with no list at all nothing
// is drawn.
void TMapGrid::Paint()
{
    if (Freezed || !FTileData || !FMapData || !HasCellSize())
        return;
    DrawFrame();
    DrawTiles();
    DrawFixed();
}

void TMapGrid::DrawFrame()
{
    TCanvas& canvas = GetCanvas();
    const platform::TCanvasStateSaver saved(canvas);
    const int32_t sw = FShadow->GetWidth(), sh = FShadow->GetHeight();
    const int32_t w = GetWidth(), h = GetHeight();
    canvas.Pen.Style = platform::psSolid;
    canvas.Brush.Style = platform::bsSolid;
    // The inner edge along the tile area, then the outer frame sunken, the corner box raised.
    Line(canvas, platform::cl3DDkShadow, 27, sh + 17, 27, 17);
    // A GDI line leaves out its end point, so the last pixel of this edge stays undrawn and is
    // filled with button face further down.
    canvas.LineTo(sw + 27, 17);
    Line(canvas, platform::clBtnShadow, 0, h - 1, 0, 0);
    canvas.LineTo(w - 1, 0);
    canvas.Pen.Color = platform::clBtnHighlight;
    canvas.LineTo(w - 1, h - 1);
    canvas.LineTo(0, h - 1);
    Line(canvas, platform::clBtnShadow, 1, 16, 26, 16);
    canvas.LineTo(26, 1);
    canvas.Pen.Color = platform::clBtnHighlight;
    canvas.LineTo(1, 1);
    canvas.LineTo(1, 16);
    canvas.Pen.Color = canvas.Brush.Color = platform::clBtnFace;
    canvas.Rectangle(2, 2, 26, 16);
    // Neither bar covers the square where the two meet, so it is filled here.
    if (FBothBars)
        canvas.Rectangle(FHorzBar->GetWidth() + 2, FVertBar->GetHeight() + 2, w - 1, h - 1);
    // What no other step covers, so that nothing stale shows there after a layout change: the
    // end of the inner edge, and the line of pixels left of the vertical bar and above the
    // horizontal one, across the whole control.
    const int32_t r = sw + AreaLeft, b = sh + AreaTop;
    canvas.FillRect(platform::Rect(r - 1, 17, r, 18));
    if (FVertBar->GetVisible())
        canvas.FillRect(platform::Rect(r, 1, r + 1, h - 1));
    if (FHorzBar->GetVisible())
        canvas.FillRect(platform::Rect(1, b, w - 1, b + 1));
}

// Cells are composed in the shadow and reach the screen in one copy, so a half-drawn state does
// not show.
void TMapGrid::DrawTiles()
{
    if (!HasTileSet()) {
        DrawNotice();
        return;
    }
    if (!FMapData || !HasCellSize())
        return;
    const TMapAreaView view = AreaView();
    TMapGridArea area(*FShadow, view);
    area.DrawCells(*FPictures); // and the grid lines and markers in the same pass
    FShadow->Draw(GetCanvas().GetHandle(), AreaLeft, AreaTop);
}

// Draws into the shadow only; nothing here copies the result to the screen.
void TMapGrid::DrawDoubleMarkers()
{
    if (!DoubleMarkers || !FMapData || !HasTileSet() || !HasCellSize())
        return;
    const TMapAreaView view = AreaView();
    TMapGridArea(*FShadow, view)
        .DrawDoubleMarkers(0, 0, platform::Rect(0, 0, FShadow->GetWidth(), FShadow->GetHeight()));
}

// Redraws a single cell, using the shadow's top-left corner as scratch space. Afterwards the
// shadow no longer matches the screen, so the whole of it may be shown only after a new DrawCells,
// as DrawTiles does.
void TMapGrid::DrawSelTile(bool Selected)
{
    if (!FMapData || !HasTileSet() || !HasCellSize())
        return;
    const int32_t column = SelZoneLeft, row = SelZoneTop;
    const int32_t left = FHorzBar->GetPosition(), top = FVertBar->GetPosition();
    const int32_t sw = FShadow->GetWidth(), sh = FShadow->GetHeight();
    // The upper bounds are inclusive to let in a cell that is cut off at the edge. With a shadow
    // 100 wide and cells of 16, 100 / 16 = 6, so the seventh visible column passes.
    if (column < left || column > left + sw / FZmWidth || row < top || row > top + sh / FZmHeight)
        return;
    const TMapAreaView view = AreaView();
    TMapGridArea area(*FShadow, view);
    area.DrawCellAtCorner(column, row, Selected);
    if (Grid) {
        FShadow->VerLine(FZmWidth - 1, 0, FZmHeight, 0);
        FShadow->HorLine(0, FZmHeight - 1, FZmWidth, 0);
    }
    const int32_t sx = (column - left) * FZmWidth, sy = (row - top) * FZmHeight;
    // That seventh column starts at 96 and keeps min(16, 100 - 96) = 4 pixels, so the copy does
    // not run over the bar. With a shadow 96 wide it passes the test above too, but w is 0.
    const int32_t w = std::min(FZmWidth, sw - sx), h = std::min(FZmHeight, sh - sy);
    // The crosses that fall on this cell where it stands in the view, not those of the corner.
    if (DoubleMarkers)
        area.DrawDoubleMarkers(sx, sy, platform::Rect(0, 0, w, h));
    FShadow->DrawPart(GetCanvas().GetHandle(), sx + AreaLeft, sy + AreaTop, w, h);
}

// Fills the tile area first, so that no earlier tiles remain around the text. Both lines are
// centred over the shadow's width, and each is confined to the area's rectangle.
void TMapGrid::DrawNotice()
{
    TCanvas& canvas = GetCanvas();
    const platform::TCanvasStateSaver saved(canvas);
    const int32_t sw = FShadow->GetWidth(), sh = FShadow->GetHeight();
    canvas.Pen.Style = platform::psSolid;
    canvas.Brush.Style = platform::bsSolid;
    canvas.Pen.Color = canvas.Brush.Color = platform::clBtnFace;
    canvas.Rectangle(AreaLeft, AreaTop, sw + AreaLeft, sh + AreaTop);
    int32_t y = NoticeTop;
    const platform::TSize first = canvas.TextExtent(MapGridNoTileset);
    canvas.TextRect(platform::Rect(AreaLeft, y, sw + AreaLeft, y + first.cy), 27 + (sw - first.cx) / 2, y,
                    MapGridNoTileset);
    const platform::TSize second = canvas.TextExtent(MapGridSelectTileset);
    y += second.cy + 4;
    canvas.TextRect(platform::Rect(AreaLeft, y, sw + AreaLeft, y + second.cy), 27 + (sw - second.cx) / 2, y,
                    MapGridSelectTileset);
}

// Clears a strip and tells the caller which numbers to draw. n is one less than their count,
// because the callers loop from First to First + n inclusive; a map without cells gives n = -1 and
// a blank strip.
int32_t TMapGrid::PrepareStrip(TStripAxis Axis, int32_t Cells, int32_t Position, int32_t Visible, int32_t CellSize,
                               bool& Whole, int32_t& First, int32_t& n) const
{
    // A strip within the limit holds every number, and scrolling merely copies from another
    // offset. A longer one holds just the visible stretch and is rebuilt by each DrawFixed.
    Whole = static_cast<int64_t>(Cells - 1) * CellSize < StripLimit;
    if (Whole) {
        First = 0;
        n = Cells - 1;
    } else {
        First = Position;
        n = Visible / CellSize + 1;
        // Near the end fewer cells are left than fit: with 100 cells, position 95 and room for n =
        // 7, n becomes 4 and the numbers run from 95 to 99.
        if (Cells < First + n)
            n = Cells - First - 1;
    }
    // Leaves a full view of pixels even at the last position. For 32 cells of 16 and 100 visible,
    // 100 + 31 * 16 = 596; at position 31 the copy starts at 496 and still finds its 100 pixels.
    const int32_t length = Visible + n * CellSize;
    // One pixel more than either the strip or the copy of it needs, so that every pixel
    // DrawFixed copies exists; the slack is button face.
    const int32_t pixels = std::max(length, Visible) + 1;
    const bool across = Axis == saColumns;
    platform::TBitmap& Strip = across ? *FFixedRow : *FFixedCol;
    Strip.SetSize(across ? pixels : StripWidth, across ? StripHeight : pixels);
    TCanvas& canvas = Strip.GetCanvas();
    canvas.Brush.Style = platform::bsSolid;
    canvas.Brush.Color = platform::clBtnFace;
    canvas.FillRect(platform::Rect(0, 0, Strip.GetWidth(), Strip.GetHeight()));
    return length;
}

void TMapGrid::BuildFixedRow()
{
    if (!FMapData || !HasCellSize())
        return;
    const int32_t zw = FZmWidth;
    int32_t first = 0, n = 0;
    const int32_t width = PrepareStrip(saColumns, FMapData->Width, FHorzBar->GetPosition(), FShadow->GetWidth(), zw,
                                       FFixedRowWhole, first, n);
    TCanvas& canvas = FFixedRow->GetCanvas();
    Line(canvas, platform::clBtnHighlight, 0, 0, width - 1, 0);
    Line(canvas, platform::clBtnShadow, 0, 15, width - 1, 15);
    const int32_t limit = zw - 5;
    int32_t x = 0;
    for (int32_t k = first; k <= first + n; ++k, x += zw) {
        ColumnSeparator(canvas, x);
        if (ZoomFactor > 0) {
            const std::string text = std::to_string(k);
            const int32_t tw = canvas.TextWidth(text);
            // In a column 32 wide the limit is 27, so a text 12 wide starts at x + 2 + (28 - 12) /
            // 2 = x + 10. A text too wide to centre starts at x + 2 and is clipped to its column.
            const int32_t tx = tw < limit ? x + 2 + (limit + 1 - tw) / 2 : x + 2;
            canvas.TextRect(platform::Rect(x + 2, 1, x + zw, 15), tx, 1, text);
        } else { // half size has no room for numbers: a raised box per column
            // The outline uses the highlight pen that ColumnSeparator left set, so no other pen
            // may be chosen in between.
            canvas.Rectangle(x + 1, 0, x + zw + 1, 16);
            Line(canvas, platform::clBtnShadow, x + 1, 15, x + zw, 15);
        }
    }
    // Closes the last cell, since the loop draws only the separator before each number.
    ColumnSeparator(canvas, x);
}

// Works as BuildFixedRow does, turned by a quarter, except that the width for the text is fixed by
// the strip and does not follow the zoom.
void TMapGrid::BuildFixedCol()
{
    if (!FMapData || !HasCellSize())
        return;
    const int32_t zh = FZmHeight;
    int32_t first = 0, n = 0;
    const int32_t height = PrepareStrip(saRows, FMapData->Height, FVertBar->GetPosition(), FShadow->GetHeight(), zh,
                                        FFixedColWhole, first, n);
    TCanvas& canvas = FFixedCol->GetCanvas();
    Line(canvas, platform::clBtnHighlight, 0, 0, 0, height);
    Line(canvas, platform::clBtnShadow, 25, 0, 25, height - 1);
    int32_t y = 0;
    for (int32_t k = first; k <= first + n; ++k, y += zh) {
        RowSeparator(canvas, y);
        if (ZoomFactor > 0) {
            const std::string text = std::to_string(k);
            const int32_t tw = canvas.TextWidth(text);
            // A number 13 pixels wide starts at (23 - 13) / 2 + 2 = 7; one of 23 or more starts at
            // 2.
            const int32_t tx = tw < 23 ? (23 - tw) / 2 + 2 : 2;
            // Centres a text about 12 pixels high on the row.
            canvas.TextRect(platform::Rect(1, y + 2, 25, y + zh), tx, zh / 2 + y - 6, text);
        } else {
            canvas.Rectangle(0, y + 1, 26, y + zh + 1);
            Line(canvas, platform::clBtnShadow, 25, y + 2, 25, y + zh);
        }
    }
    RowSeparator(canvas, y);
}

// GdiFlush makes GDI carry out the calls it still holds in its batch before the strips are copied.
// Source and target rectangles have equal sizes, so the numbers are copied without stretching.
void TMapGrid::DrawFixed()
{
    if (!FMapData || !HasCellSize())
        return;
    platform::GdiFlush();
    TCanvas& canvas = GetCanvas();
    const int32_t sw = FShadow->GetWidth(), sh = FShadow->GetHeight();
    int32_t x0 = 0;
    // A whole strip is shifted by the scrolled cells: position 5 with cells of 16 starts at pixel
    // 80. A partial one is rebuilt from the current position instead and copied from 0.
    if (FFixedRowWhole)
        x0 = FHorzBar->GetPosition() * FZmWidth;
    else
        BuildFixedRow();
    canvas.CopyRect(platform::Rect(27, 1, sw + 28, 17), FFixedRow->GetCanvas(),
                    platform::Rect(x0, 0, x0 + sw + 1, StripHeight));
    int32_t y0 = 0;
    if (FFixedColWhole)
        y0 = FVertBar->GetPosition() * FZmHeight;
    else
        BuildFixedCol();
    canvas.CopyRect(platform::Rect(1, 17, 27, sh + 18), FFixedCol->GetCanvas(),
                    platform::Rect(0, y0, StripWidth, y0 + sh + 1));
}

} // namespace pixlark
