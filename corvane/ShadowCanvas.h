// TShadowCanvas: an off-screen 32-bit surface that views fill pixel by pixel and then copy to
// the screen in one blit. Pixels are $00RRGGBB, stored bottom-up: pixel (x, y) is word
// (H - 1 - y) * W + x of the pixel memory. Drawing does no colour conversion and no allocation.
#pragma once

#include <platform/base/Exception.h>
#include <platform/graphics/Color.h>
#include <platform/graphics/Gdi.h>

#include <cstdint>

namespace corvane {

// Raised when a surface cannot be created ("Unable to create a DIB").
class EShadowCanvasError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// The surface pixel of a colour: system colours resolved to their current RGB, then red and
// blue exchanged ($00BBGGRR becomes $00RRGGBB).
uint32_t GetShadowColor(platform::TColor color);

class TShadowCanvas {
public:
    // All pixels start black. A width or height of 0 or less, or a failed allocation, raises
    // EShadowCanvasError; no surface exists then. The size never changes afterwards.
    TShadowCanvas(int32_t AWidth, int32_t AHeight);
    ~TShadowCanvas();
    TShadowCanvas(const TShadowCanvas&) = delete;
    TShadowCanvas& operator=(const TShadowCanvas&) = delete;

    int32_t GetWidth() const { return FWidth; }
    int32_t GetHeight() const { return FHeight; }

    // Drawing clips at every edge: nothing lands outside the surface, runs are shortened to fit,
    // and a length, width or height of 0 or less draws nothing.
    void SetPixel(int32_t X, int32_t Y, uint32_t Color);
    // The stored pixel; 0 outside the surface.
    uint32_t GetPixel(int32_t X, int32_t Y) const;
    void HorLine(int32_t X, int32_t Y, int32_t Length, uint32_t Color); // (X, Y) .. (X + Length - 1, Y)
    void VerLine(int32_t X, int32_t Y, int32_t Length, uint32_t Color); // (X, Y) .. (X, Y + Length - 1)
    void RectangleSized(int32_t X, int32_t Y, int32_t AWidth, int32_t AHeight, uint32_t Color);

    // Copies the whole surface to `DC` with its top-left at (X, Y), one to one.
    void Draw(platform::HDC DC, int32_t X, int32_t Y) const;
    // Copies the top-left AWidth x AHeight pixels of the surface to `DC` at (X, Y).
    void DrawPart(platform::HDC DC, int32_t X, int32_t Y, int32_t AWidth, int32_t AHeight) const;

    // The pixel memory, W * H words bottom-up; valid while the surface lives.
    uint32_t* GetPixelMemory() const { return FPixels; }

private:
    // Clips a run [start, start + length) to [0, limit); false when nothing is left.
    static bool ClipRun(int32_t& start, int32_t& length, int32_t limit);
    uint32_t* Row(int32_t y) const { return FPixels + static_cast<ptrdiff_t>(FHeight - 1 - y) * FWidth; }

    int32_t FWidth = 0;
    int32_t FHeight = 0;
    platform::BITMAPINFOHEADER FHeader{};
    platform::BITMAPINFO FInfo{};
    platform::HBITMAP FBitmap = nullptr;
    uint32_t* FPixels = nullptr;
    platform::HDC FMemoryDC = nullptr;
};

} // namespace corvane
