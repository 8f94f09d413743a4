/*
 * Resizes, loads, saves and copies a picture held as one surface of pixels. Pixels from a resize
 * or a load are prepared in a separate surface and then moved into Pixels; the canvas is then
 * retargeted, which resets its clipping region to the new size, and Changed notifies the listener.
 * Loading chooses the decoder from the first bytes of the file, while saving chooses the format
 * from the end of the path.
 */
#include <platform/base/Exception.h>
#include <platform/base/StrUtils.h>
#include <platform/graphics/Bitmap.h>
#include <platform/graphics/Bmp.h>
#include <platform/graphics/Png.h>

#include <algorithm>
#include <cstring>

namespace platform {

TBitmap::TBitmap() { Canvas.SetTarget(&Pixels); }

void TBitmap::Assign(const TBitmap& source)
{
    // Assigning a bitmap to itself skips the copy but still fires OnChange.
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
    TSurface resized;
    GuardAllocation([&] { resized.Resize(width, height, 0x00FFFFFF); });
    // Going from 10 x 10 to 6 x 20 copies 6 pixels in each of 10 rows; the 10 rows below keep the
    // white fill.
    const int32_t keepWidth = std::min(width, Pixels.Width);
    // Nothing to keep from a bitmap without columns, whose rows have no memory.
    for (int32_t y = 0; keepWidth > 0 && y < std::min(height, Pixels.Height); ++y)
        std::memcpy(resized.Row(y), Pixels.Row(y), static_cast<size_t>(keepWidth) * sizeof(uint32_t));
    Pixels = std::move(resized);
    Canvas.SetTarget(&Pixels);
    Changed();
}

TColor TBitmap::GetTransparentColor() const
{
    if (TransparentMode == tmFixed)
        return TransparentColor;
    // An empty bitmap has no bottom-left pixel to read.
    if (GetEmpty())
        return clDefault;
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

namespace {

TPixelFormat FormatOfBits(int32_t bits)
{
    switch (bits) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 32: return pf32bit;
    default: return pf24bit;
    }
}

} // namespace

void TBitmap::Replace(TSurface pixels, TPixelFormat format)
{
    Pixels = std::move(pixels);
    PixelFormat = format;
    Canvas.SetTarget(&Pixels);
    Changed();
}

void TBitmap::LoadFromFile(const std::string& path)
{
    const std::vector<uint8_t> data = ReadGraphicFile(path);
    TSurface loaded;
    static constexpr uint8_t pngSignature[] = {0x89, 'P', 'N', 'G'};
    if (data.size() >= 4 && std::equal(std::begin(pngSignature), std::end(pngSignature), data.begin())) {
        LoadSurfaceFromPng(loaded, path);
        Replace(std::move(loaded), pf24bit);
        return;
    }
    DecodeBmp(loaded, data.data(), data.size(), path);
    // The depth is a little-endian 16-bit field: bytes 0x18 0x00 give 24, hence pf24bit.
    Replace(std::move(loaded), FormatOfBits(data[28] | (data[29] << 8))); // decoded: the header is there
}

void TBitmap::SaveToFile(const std::string& path) const
{
    const std::string upper = UpperCase(path);
    // Comparing the upper-cased path lets "a.Png" match as well.
    if (upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".PNG") == 0) {
        SaveSurfaceToPng(Pixels, path);
        return;
    }
    SaveSurfaceToBmp(Pixels, path, PixelFormat == pf1bit ? 1 : PixelFormat == pf32bit ? 32 : 24);
}

void TBitmap::LoadFromResourceName(HINSTANCE module, const std::string& name)
{
    // A null module ends in the same exception as an unknown name.
    const TBitmapResource* resource = module ? module->FindBitmap(name) : nullptr;
    if (!resource)
        throw EResNotFound("Resource " + name + " not found");
    Replace(resource->Pixels, FormatOfBits(resource->BitsPerPixel));
}

void TBitmap::Changed()
{
    // Calling an empty std::function would throw std::bad_function_call, so the handler is tested
    // first.
    if (OnChange)
        OnChange(*this);
}

} // namespace platform
