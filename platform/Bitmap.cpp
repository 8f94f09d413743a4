/*
 * Holds an image's pixels together with the canvas that draws on them. The canvas works through a
 * pointer to Pixels, so code that replaces the pixels sets the target again and then reports
 * through Changed.
 */
#include <platform/Bitmap.h>
#include <platform/Exception.h>

#include <algorithm>
#include <cstring>

namespace platform {

TBitmap::TBitmap() { Canvas.SetTarget(&Pixels); }

void TBitmap::Assign(const TBitmap& source)
{
    if (&source != this) {
        Pixels = source.Pixels;
        PixelFormat = source.PixelFormat;
        Transparent = source.Transparent;
        TransparentMode = source.TransparentMode;
        TransparentColor = source.TransparentColor;
        Canvas.SetTarget(&Pixels);
    }
    Changed();
}

void TBitmap::SetSize(int32_t width, int32_t height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Pixels.Width && height == Pixels.Height)
        return;
    // The new surface is built aside, so a failed allocation leaves the bitmap as it was; the
    // overlap of old and new size is then copied row by row.
    TSurface resized;
    GuardAllocation([&] { resized.Resize(width, height, 0x00FFFFFF); });
    const int32_t keepWidth = std::min(width, Pixels.Width);
    for (int32_t y = 0; y < std::min(height, Pixels.Height); ++y)
        std::memcpy(resized.Row(y), Pixels.Row(y), static_cast<size_t>(keepWidth) * sizeof(uint32_t));
    Pixels = std::move(resized);
    Canvas.SetTarget(&Pixels);
    Changed();
}

TColor TBitmap::GetTransparentColor() const
{
    if (TransparentMode == tmFixed)
        return TransparentColor;
    if (GetEmpty())
        return clDefault;
    // Outside fixed mode the first pixel of the last row decides the colour.
    return PixelToColor(Pixels.Row(Pixels.Height - 1)[0]);
}

void TBitmap::SetTransparentColor(TColor color)
{
    TransparentColor = color;
    TransparentMode = tmFixed;
}

uint32_t* TBitmap::ScanLine(int32_t row)
{
    if (row < 0 || row >= Pixels.Height)
        throw EInvalidGraphic("Scan line index out of range: " + std::to_string(row));
    return Pixels.Row(row);
}

void TBitmap::Changed()
{
    if (OnChange)
        OnChange(*this);
}

} // namespace platform
