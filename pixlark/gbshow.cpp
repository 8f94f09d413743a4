/*
 * Shows one tile magnified and repeated in a square grid. Both setters check the resulting size,
 * store the value and end in SetControlSize, which replaces the one-copy surface and resizes the
 * control. Paint composes the tile once on that surface and stamps it into each grid cell, while
 * DrawPixel bypasses the surface and works on the canvas itself. Both depend on CanDraw and
 * ForEachOtherCopy.
 */
#include <pixlark/gbshow.h>

#include <corvane/ShadowCanvas.h>
#include <pixlark/ColorController.h>
#include <platform/graphics/Surface.h>

#include <algorithm>

namespace pixlark {

const platform::TClassInfo TGBShowCase::ClassInfo = platform::MakeClassInfo<TGBShowCase>(
    "TGBShowCase", &platform::TWinControl::ClassInfo,
    {
        platform::TPublished<TGBShowCase>::Enumeration("TileSize", GBTileSizeNames, &TGBShowCase::GetTileSize,
                                                       &TGBShowCase::SetTileSize),
        platform::TPublished<TGBShowCase>::Integer("TileCount", &TGBShowCase::GetTileCount, &TGBShowCase::SetTileCount),
        platform::TPublished<TGBShowCase>::Boolean("Freezed", &TGBShowCase::Freezed, &TGBShowCase::Freezed),
    });

namespace {
constexpr int32_t Zoom = 3; // screen pixels per tile pixel, each way
} // namespace

TGBShowCase::TGBShowCase(platform::TComponent* AOwner)
    : TCustomControl(AOwner), Surface(std::make_unique<corvane::TShadowCanvas>(1, 1))
{}

TGBShowCase::~TGBShowCase() = default;

void TGBShowCase::SetTileSize(TGBTileSize Value)
{
    // The new dimensions go into locals first: if the check throws, TileSize, TW and TH still
    // match the surface. An 8 x 8 tile with 10 copies is checked as 3 * 8 * 10 = 240.
    int32_t tw, th;
    DetermineTileSize(Value, tw, th);
    platform::CheckSurfaceExtent(int64_t{Zoom} * std::max(tw, th) * TileCount);
    TileSize = Value;
    DetermineTileSize(Value, TW, TH);
    SetControlSize();
}

void TGBShowCase::SetTileCount(int32_t Value)
{
    // The clamped count is checked because that is what gets stored; 64-bit arithmetic keeps a
    // huge count from wrapping.
    platform::CheckSurfaceExtent(int64_t{Zoom} * std::max(TW, TH) * std::max(Value, 1));
    TileCount = std::max(Value, 1);
    SetControlSize();
}

void TGBShowCase::SetControlSize()
{
    // A surface cannot be empty: before TileSize is first assigned it stays 1 x 1 and nothing
    // of it is ever shown (the control is then 0 pixels wide).
    Surface.reset();
    Surface = std::make_unique<corvane::TShadowCanvas>(std::max(Zoom * TW, 1), std::max(Zoom * TH, 1));
    SetBounds(GetLeft(), GetTop(), Zoom * TW * TileCount, Zoom * TH * TileCount);
}

bool TGBShowCase::CanDraw() const { return !Freezed && GetShowing() && TileData != nullptr; }

template <class F>
void TGBShowCase::ForEachOtherCopy(F&& copyTo) const
{
    const int32_t cw = Zoom * TW, ch = Zoom * TH;
    for (int32_t i = 1; i < TileCount; ++i)
        copyTo(cw * i, 0);
    // With TileCount 3 and 24-pixel copies, the first loop gives (24, 0) and (48, 0), and this one
    // the six corners at y = 24 and y = 48.
    for (int32_t j = 1; j < TileCount; ++j)
        for (int32_t i = 0; i < TileCount; ++i)
            copyTo(cw * i, ch * j);
}

void TGBShowCase::Paint()
{
    if (!CanDraw())
        return;
    const uint32_t* sets = GBColorController->GetCurShadowColorSets();
    for (int32_t y = 0; y < TH; ++y)
        for (int32_t x = 0; x < TW; ++x)
            Surface->RectangleSized(Zoom * x, Zoom * y, Zoom, Zoom,
                                    sets[GBColorController->TileColorIndex(*TileData, x, y)]);
    platform::HDC dc = GetCanvas().GetHandle();
    Surface->Draw(dc, 0, 0);
    ForEachOtherCopy([&](int32_t X, int32_t Y) { Surface->Draw(dc, X, Y); });
}

void TGBShowCase::DrawPixel(int32_t x, int32_t y)
{
    if (!CanDraw() || x < 0 || x >= TW || y < 0 || y >= TH)
        return;
    platform::TCanvas& canvas = GetCanvas();
    const platform::TColor colour =
        GBColorController->GetCurColorSets()[GBColorController->TileColorIndex(*TileData, x, y)];
    // Rectangle outlines with the pen and fills with the brush, so both take the tile colour;
    // otherwise the block would get a border.
    canvas.Pen.Style = platform::psSolid;
    canvas.Pen.Color = canvas.Brush.Color = colour;
    canvas.Brush.Style = platform::bsSolid;
    canvas.Rectangle(Zoom * x, Zoom * y, Zoom * x + Zoom, Zoom * y + Zoom);
    const platform::TRect first = platform::Rect(0, 0, Zoom * TW, Zoom * TH);
    // The source is the whole first copy as it stands on the canvas, so the new block must be
    // drawn before this.
    ForEachOtherCopy([&](int32_t X, int32_t Y) { canvas.CopyRect(platform::Offset(first, X, Y), canvas, first); });
}

} // namespace pixlark
