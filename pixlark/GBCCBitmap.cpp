/*
 * Stores a picture as reduced 16-bit colours in one row-major vector and converts between these
 * and screen colours. Width, Height and Pixels change together in SetBounds, so the index
 * arithmetic holds. Single-pixel access goes through the check in IndexOf, while LoadBitmap sizes
 * the array first and then writes directly.
 */
#include <pixlark/GBCCBitmap.h>

#include <platform/base/Exception.h>

#include <algorithm>

namespace pixlark {

using platform::TColor;

void TGBCCBitmap::SetBounds(int32_t w, int32_t h, bool KeepData)
{
    // Clamped before the casts below, since a negative size would turn into a huge size_t.
    w = std::max(w, 0);
    h = std::max(h, 0);
    std::vector<uint16_t> resized;
    platform::GuardAllocation([&] { resized.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0); });
    if (KeepData) {
        // The row stride changes with the width, so rows are copied one by one: going from 2 to 3
        // columns moves pixel (0, 1) from index 2 to 3.
        const int32_t columns = std::min(Width, w);
        for (int32_t y = 0; y < std::min(Height, h); ++y)
            std::copy_n(Pixels.begin() + static_cast<ptrdiff_t>(y) * Width, columns,
                        resized.begin() + static_cast<ptrdiff_t>(y) * w);
    }
    Pixels = std::move(resized);
    Width = w;
    Height = h;
}

uint16_t TGBCCBitmap::ColorToComp(TColor color)
{
    // The three fields don't overlap, so adding acts as OR: $FF8040 gives $F800 + $200 + 8 =
    // $FA08, which CompToColor widens to $F88040.
    return static_cast<uint16_t>(((color & 0xF8) >> 3) + ((color & 0xF800) >> 6) + ((color & 0xF80000) >> 8));
}

TColor TGBCCBitmap::CompToColor(uint16_t comp)
{
    const TColor v = comp;
    return ((v << 3) & 0xF8) | ((v << 6) & 0xF800) | ((v << 8) & 0xF80000);
}

size_t TGBCCBitmap::IndexOf(int32_t x, int32_t y) const
{
    if (x < 0 || x >= Width || y < 0 || y >= Height)
        throw platform::EArrayError("Array out of bounds");
    return static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x);
}

uint16_t TGBCCBitmap::GetCompColors(int32_t x, int32_t y) const { return Pixels[IndexOf(x, y)]; }

void TGBCCBitmap::SetCompColors(int32_t x, int32_t y, uint16_t comp) { Pixels[IndexOf(x, y)] = comp; }

void TGBCCBitmap::LoadBitmap(const platform::TBitmap& bitmap)
{
    SetBounds(bitmap.GetWidth(), bitmap.GetHeight(), false);
    const platform::TCanvas& canvas = bitmap.GetCanvas();
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x)
            Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)] =
                ColorToComp(canvas.GetPixels(x, y));
}

} // namespace pixlark
