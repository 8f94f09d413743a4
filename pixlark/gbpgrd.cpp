/*
 * Shows one tile as magnified squares and turns mouse presses and drags into tile-pixel events.
 * Tile size and pixel size fix the control's bounds, which in turn fix the size of the off-screen
 * bitmap. Input goes from client point to tile pixel to the handler, whose answer picks between a
 * full repaint through that bitmap and a single square drawn straight on the control. Colours come
 * from the global colour controller, which must exist before a tile is painted.
 */
#include <pixlark/gbpgrd.h>

#include <pixlark/ColorController.h>

#include <algorithm>

namespace pixlark {

using platform::TCanvas;

const platform::TClassInfo TGBPixelGrid::ClassInfo = platform::MakeClassInfo<TGBPixelGrid>(
    "TGBPixelGrid", &platform::TWinControl::ClassInfo,
    {
        platform::TPublished<TGBPixelGrid>::Enumeration("TileSize", GBTileSizeNames, &TGBPixelGrid::GetTileSize,
                                                        &TGBPixelGrid::SetTileSize),
        platform::TPublished<TGBPixelGrid>::Integer("PixelSize", &TGBPixelGrid::GetPixelSize,
                                                    &TGBPixelGrid::SetPixelSize),
        platform::TPublished<TGBPixelGrid>::Boolean("GridLines", &TGBPixelGrid::GetGridLines,
                                                    &TGBPixelGrid::SetGridLines),
        platform::TPublished<TGBPixelGrid>::Boolean("NibbleMarkers", &TGBPixelGrid::GetNibbleMarkers,
                                                    &TGBPixelGrid::SetNibbleMarkers),
        platform::TPublished<TGBPixelGrid>::Boolean("Freezed", &TGBPixelGrid::Freezed, &TGBPixelGrid::Freezed),
    });

namespace {
constexpr platform::TColor FrameColor = platform::clBlack;
constexpr platform::TColor MarkerColor = 0xFF0000; // pure blue
} // namespace

TGBPixelGrid::TGBPixelGrid(platform::TComponent* AOwner) : TCustomControl(AOwner) {}

TGBPixelGrid::~TGBPixelGrid() = default;

void TGBPixelGrid::SetTileSize(TGBTileSize Value)
{
    int32_t tw, th;
    DetermineTileSize(Value, tw, th);
    // Measured into locals and checked before any field changes, so a raise leaves the old
    // geometry whole. The 64-bit product cannot overflow; while PixelSize is 0 the extent is just
    // 1.
    platform::CheckSurfaceExtent(int64_t{std::max(tw, th)} * PixelSize + 1);
    TileSize = Value;
    DetermineTileSize(Value, TW, TH);
    SetControlSize();
}

void TGBPixelGrid::SetPixelSize(int32_t Value)
{
    // Checks the clamped value, the one that will be stored. With no tile size assigned yet, TW
    // and TH are 0 and SetTileSize makes the real check later.
    platform::CheckSurfaceExtent(int64_t{std::max(TW, TH)} * std::max(Value, 2) + 1);
    PixelSize = std::max(Value, 2);
    SetControlSize();
}

void TGBPixelGrid::SetGridLines(bool Value)
{
    GridLines = Value;
    Invalidate();
}

void TGBPixelGrid::SetNibbleMarkers(bool Value)
{
    NibbleMarkers = Value;
    Invalidate();
}

// The extra pixel holds the closing frame line: 8 tile pixels at PixelSize 16 give 129.
void TGBPixelGrid::SetControlSize() { SetBounds(GetLeft(), GetTop(), TW * PixelSize + 1, TH * PixelSize + 1); }

void TGBPixelGrid::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Reads the size back after the inherited call, so the bitmap matches the bounds actually in
    // force.
    Buffer.SetSize(GetWidth(), GetHeight());
}

void TGBPixelGrid::CalcPixel(int32_t X, int32_t Y, int32_t& x, int32_t& y) const
{
    // Avoids dividing by zero; InTile rejects the -1 pair.
    if (PixelSize <= 0) {
        x = y = -1;
        return;
    }
    x = X / PixelSize; // C++ division truncates toward zero, as the geometry expects
    y = Y / PixelSize;
}

platform::TColor TGBPixelGrid::PixelColor(int32_t x, int32_t y) const
{
    // Dereferences TileData unchecked, so callers test it for nullptr first.
    return GBColorController->GetCurColorSets()[GBColorController->TileColorIndex(*TileData, x, y)];
}

void TGBPixelGrid::PaintSquares(TCanvas& canvas) const
{
    canvas.Brush.Style = platform::bsSolid;
    canvas.Pen.Style = platform::psSolid;
    const int32_t ps = PixelSize;
    for (int32_t y = 0; y < TH; ++y)
        for (int32_t x = 0; x < TW; ++x) {
            canvas.Pen.Color = canvas.Brush.Color = PixelColor(x, y);
            // Rectangle leaves out its right and bottom edges: at PixelSize 16, x = 2 fills
            // columns 33 to 48. The last column and row therefore cover the frame's position, so
            // the frame must be painted afterwards.
            canvas.Rectangle(x * ps + 1, y * ps + 1, (x + 1) * ps + 1, (y + 1) * ps + 1);
        }
}

void TGBPixelGrid::PaintFrame(TCanvas& canvas) const
{
    canvas.Pen.Color = FrameColor;
    // A clear brush keeps the squares inside the outline.
    canvas.Brush.Style = platform::bsClear;
    canvas.Rectangle(0, 0, GetWidth(), GetHeight());
}

void TGBPixelGrid::PaintGridLines(TCanvas& canvas) const
{
    const int32_t w = GetWidth(), h = GetHeight();
    canvas.Pen.Color = FrameColor;
    // Starts at 1 and stops before TW because the outer lines belong to the frame.
    for (int32_t i = 1; i < TW; ++i) {
        canvas.MoveTo(i * PixelSize, 1);
        canvas.LineTo(i * PixelSize, h - 1);
    }
    for (int32_t j = 1; j < TH; ++j) {
        canvas.MoveTo(1, j * PixelSize);
        canvas.LineTo(w - 1, j * PixelSize);
    }
}

void TGBPixelGrid::DrawMarker(TCanvas& canvas, int32_t X, int32_t Y)
{
    canvas.Pen.Color = MarkerColor;
    // LineTo omits its end point, so this arm covers X - 1 to X + 1.
    canvas.MoveTo(X - 1, Y);
    canvas.LineTo(X + 2, Y);
    canvas.MoveTo(X, Y - 1);
    canvas.LineTo(X, Y + 2);
}

void TGBPixelGrid::PaintNibbleMarkers(TCanvas& canvas) const
{
    // The bounds are inclusive, so markers also sit on the outer edges: a width of 8 gives pixel
    // columns 0, 4 and 8.
    for (int32_t a = 0; a <= TW / 4; ++a)
        for (int32_t b = 0; b <= TH / 4; ++b)
            DrawMarker(canvas, 4 * a * PixelSize, 4 * b * PixelSize);
}

void TGBPixelGrid::Paint()
{
    // Leaving here also skips AfterPaint.
    if (Freezed || !GetShowing() || TileData == nullptr)
        return;
    TCanvas& canvas = Buffer.GetCanvas();
    PaintSquares(canvas);
    PaintFrame(canvas);
    if (GridLines)
        PaintGridLines(canvas);
    if (NibbleMarkers)
        PaintNibbleMarkers(canvas);
    GetCanvas().Draw(0, 0, Buffer);
    if (AfterPaint)
        AfterPaint(0, 0, gbumTotal);
}

void TGBPixelGrid::DrawPixel(int32_t x, int32_t y)
{
    if (TileData == nullptr || !InTile(x, y))
        return;
    // Without grid lines the square also covers the line position to its right and below,
    // except at the last column or row, where the frame must stay.
    const int32_t ex = !GridLines && x < TW - 1 ? 1 : 0;
    const int32_t ey = !GridLines && y < TH - 1 ? 1 : 0;
    const int32_t ps = PixelSize;
    TCanvas& canvas = GetCanvas();
    canvas.Brush.Style = platform::bsSolid;
    canvas.Pen.Style = platform::psSolid;
    canvas.Pen.Color = canvas.Brush.Color = PixelColor(x, y);
    // At PixelSize 16, x = 2 fills columns 33 to 47 with grid lines and 33 to 48 without.
    canvas.Rectangle(x * ps + 1, y * ps + 1, (x + 1) * ps + ex, (y + 1) * ps + ey);
    // The square may have covered the marker at its lower-right corner.
    if (NibbleMarkers)
        DrawMarker(canvas, ((x + 1) / 4) * 4 * ps, ((y + 1) / 4) * 4 * ps);
    if (AfterPaint)
        AfterPaint(x, y, gbumPixel);
}

void TGBPixelGrid::PixelClick(platform::TMouseButton Button, int32_t x, int32_t y)
{
    // Preset to a full redraw, which is also what happens when no handler is assigned.
    TGBUpdateMode update = gbumTotal;
    if (OnPixelClick)
        OnPixelClick(x, y, Button, update);
    if (update == gbumPixel)
        DrawPixel(x, y);
    else
        Invalidate();
}

void TGBPixelGrid::MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, int32_t X, int32_t Y)
{
    int32_t x, y;
    CalcPixel(X, Y, x, y);
    if (!InTile(x, y)) // the right or bottom frame line
        return;
    // Tests the buttons held, not Button, so a middle press alone reports nothing.
    if (Shift & platform::ssLeft)
        PixelClick(Button, x, y);
    if (Shift & platform::ssRight)
        PixelClick(Button, x, y);
}

void TGBPixelGrid::WMMouseMove(platform::TMessage& Message)
{
    const uint32_t keys = Message.WParam;
    if ((keys & (platform::MK_LBUTTON | platform::MK_RBUTTON)) == 0)
        return;
    const platform::TPoint p = platform::LParamToPoint(Message.LParam);
    int32_t x, y;
    CalcPixel(p.X, p.Y, x, y);
    if (!InTile(x, y) || (x == LastX && y == LastY))
        return;
    // Stored before the handler runs, so a move arriving during it on the same pixel is not
    // reported again.
    LastX = x;
    LastY = y;
    // With both buttons held, a drag reports once, as left.
    PixelClick(keys & platform::MK_LBUTTON ? platform::mbLeft : platform::mbRight, x, y);
}

} // namespace pixlark
