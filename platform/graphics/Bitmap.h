// TBitmap: an off-screen picture with its own canvas. Pixels are kept as a 32-bit surface
// ($00RRGGBB, top-down) whatever the pixel format, which says how the picture is stored in
// files. Transparency applies when the bitmap is drawn on another canvas.
#pragma once

#include <platform/graphics/Canvas.h>
#include <platform/graphics/Resources.h>
#include <platform/graphics/Surface.h>

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

enum TPixelFormat : uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };
// tmAuto: the transparent colour is the bottom-left pixel; tmFixed: TransparentColor as set.
enum TTransparentMode : uint8_t { tmAuto, tmFixed };

class TBitmap {
public:
    TBitmap();
    TBitmap(const TBitmap&) = delete; // copy with Assign
    TBitmap& operator=(const TBitmap&) = delete;
    virtual ~TBitmap() = default;

    // Copies the pixels, pixel format and transparency of `source` (not OnChange) and fires
    // OnChange.
    void Assign(const TBitmap& source);

    int32_t GetWidth() const { return Pixels.Width; }
    int32_t GetHeight() const { return Pixels.Height; }
    // Resizing keeps the pixels that stay inside and makes the new ones white; negative sizes
    // are taken as 0. Fires OnChange when the size changes.
    void SetWidth(int32_t width) { SetSize(width, Pixels.Height); }
    void SetHeight(int32_t height) { SetSize(Pixels.Width, height); }
    void SetSize(int32_t width, int32_t height);
    bool GetEmpty() const { return Pixels.Width == 0 || Pixels.Height == 0; }

    TPixelFormat GetPixelFormat() const { return PixelFormat; }
    void SetPixelFormat(TPixelFormat format) { PixelFormat = format; }

    // The canvas that draws on this bitmap; it lives as long as the bitmap and keeps
    // targeting it across resizes.
    TCanvas& GetCanvas() { return Canvas; }
    const TCanvas& GetCanvas() const { return Canvas; }

    bool GetTransparent() const { return Transparent; }
    void SetTransparent(bool transparent) { Transparent = transparent; }
    TTransparentMode GetTransparentMode() const { return TransparentMode; }
    void SetTransparentMode(TTransparentMode mode) { TransparentMode = mode; }
    // In tmAuto mode the bottom-left pixel (clDefault for an empty bitmap).
    TColor GetTransparentColor() const;
    // Also switches to tmFixed.
    void SetTransparentColor(TColor color);

    // The pixels. Writing through them is allowed; the size changes only through SetSize.
    const TSurface& GetSurface() const { return Pixels; }
    TSurface& GetSurface() { return Pixels; }
    // Row `row` (0 = top) of the pixels; raises EInvalidGraphic for a row outside the bitmap.
    uint32_t* ScanLine(int32_t row);

    // Loads a BMP or PNG file, told apart by their signatures; the pixel format becomes that of
    // the file (pf24bit for PNG). Raises EInvalidGraphic naming the file; the bitmap is then
    // unchanged. Fires OnChange.
    void LoadFromFile(const std::string& path);
    // Saves as PNG when the path ends in ".png" (any letter case), otherwise as BMP: 1 bit for
    // pf1bit, 32 bits for pf32bit, 24 bits for every other format.
    void SaveToFile(const std::string& path) const;
    // Loads the bitmap resource `name` of `module`; raises EResNotFound ("Resource NAME not
    // found") when the module has none. Fires OnChange.
    void LoadFromResourceName(HINSTANCE module, const std::string& name);

    // Fired after Assign, a resize or a load; drawing on the canvas does not fire it.
    std::function<void(TBitmap& sender)> OnChange;

protected:
    void Changed();
    void Replace(TSurface pixels, TPixelFormat format);

private:
    TSurface Pixels;
    TCanvas Canvas;
    TPixelFormat PixelFormat = pfDevice;
    bool Transparent = false;
    TTransparentMode TransparentMode = tmAuto;
    TColor TransparentColor = clDefault;
};

} // namespace platform
