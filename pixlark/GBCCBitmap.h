// TGBCCBitmap: a picture brought down to the Game Boy Color's colour depth, kept as 16-bit
// "comp" colours with five bits per component: red in bits 0-4, green in 5-9, blue in 11-15.
// Bit 10 is stored as given and ignored when a comp colour becomes a screen colour.
#pragma once

#include <platform/graphics/Bitmap.h>
#include <platform/graphics/Color.h>

#include <cstdint>
#include <vector>

namespace pixlark {

class TGBCCBitmap {
public:
    TGBCCBitmap() = default; // 0 x 0
    TGBCCBitmap(const TGBCCBitmap&) = delete;
    TGBCCBitmap& operator=(const TGBCCBitmap&) = delete;

    int32_t GetWidth() const { return Width; }
    int32_t GetHeight() const { return Height; }
    void SetWidth(int32_t width) { SetBounds(width, Height, true); }
    void SetHeight(int32_t height) { SetBounds(Width, height, true); }
    // Resizes to w x h (negative is taken as 0). With KeepData the overlap of the old and new
    // areas keeps its values; every other value is 0. The new array is allocated first, so a
    // failed allocation (EOutOfMemory) leaves the old array and size as they were.
    void SetBounds(int32_t w, int32_t h, bool KeepData);

    // Truncation to five bits per component; the colour's top byte (the system-colour flag) is
    // ignored, so system colours are not resolved.
    static uint16_t ColorToComp(platform::TColor color);
    // Five-bit components widened with zero low bits; bit 10 is ignored.
    static platform::TColor CompToColor(uint16_t comp);

    // Indexed access by column x and row y; outside 0..Width-1 x 0..Height-1 they raise
    // platform::EArrayError ("Array out of bounds") and touch nothing.
    uint16_t GetCompColors(int32_t x, int32_t y) const;
    void SetCompColors(int32_t x, int32_t y, uint16_t comp); // stored unchanged, bit 10 included
    platform::TColor GetColors(int32_t x, int32_t y) const { return CompToColor(GetCompColors(x, y)); }
    void SetColors(int32_t x, int32_t y, platform::TColor color) { SetCompColors(x, y, ColorToComp(color)); }

    // Takes the size of `bitmap` and the comp colour of every pixel its canvas reports.
    void LoadBitmap(const platform::TBitmap& bitmap);

private:
    size_t IndexOf(int32_t x, int32_t y) const; // raises EArrayError outside the bitmap

    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint16_t> Pixels; // pixel (x, y) at y * Width + x
};

} // namespace pixlark
