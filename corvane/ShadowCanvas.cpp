/*
 * Fills a 32-bit DIB section directly through a pointer to its pixels and blits it to a device
 * context on request. The constructor acquires the memory DC and the bitmap, and the drawing and
 * copying calls depend on the pointer and size it stores last. Line and rectangle calls clip their
 * runs first and form an address through Row only afterwards, so a rejected run never touches
 * memory.
 */
#include <corvane/ShadowCanvas.h>

#include <algorithm>

namespace corvane {

using namespace platform;

uint32_t GetShadowColor(TColor color) { return ColorToPixel(color); }

TShadowCanvas::TShadowCanvas(int32_t AWidth, int32_t AHeight)
{
    const char* failure = "Unable to create a DIB";
    // A negative height would ask for a top-down section, which the pixel addressing here does
    // not follow, so it fails like a zero size.
    if (AWidth <= 0 || AHeight <= 0)
        throw EShadowCanvasError(failure);
    FHeader.biSize = sizeof(BITMAPINFOHEADER);
    FHeader.biWidth = AWidth;
    FHeader.biHeight = AHeight;
    FHeader.biPlanes = 1;
    FHeader.biBitCount = 32;
    FHeader.biCompression = BI_RGB;
    FHeader.biSizeImage = static_cast<uint32_t>(static_cast<uint64_t>(AWidth) * static_cast<uint64_t>(AHeight) * 4);
    FInfo.bmiHeader = FHeader;
    FInfo.bmiColors[0] = {0xFF, 0xFF, 0xFF, 0xFF};
    FMemoryDC = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    FBitmap = FMemoryDC ? CreateDIBSection(FMemoryDC, &FInfo, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    // GdiFlush completes batched GDI work before the pixels are accessed directly. The destructor
    // does not run when a constructor throws, so this branch has to release the handles itself,
    // including a bitmap that exists when only the flush failed.
    if (!FBitmap || !GdiFlush()) {
        if (FBitmap)
            DeleteObject(FBitmap);
        DeleteDC(FMemoryDC);
        throw EShadowCanvasError(failure);
    }
    FPixels = static_cast<uint32_t*>(bits);
    FWidth = AWidth;
    FHeight = AHeight;
}

TShadowCanvas::~TShadowCanvas()
{
    DeleteObject(FBitmap);
    DeleteDC(FMemoryDC);
}

bool TShadowCanvas::ClipRun(int32_t& start, int32_t& length, int32_t limit)
{
    // The part before 0 is taken off the length: start -3, length 10, limit 5 becomes start 0,
    // length 7, and the minimum below then gives 5.
    if (start < 0) {
        length += start;
        start = 0;
    }
    // A start at or beyond limit makes the remainder zero or negative, which yields false: start 8
    // with limit 5 leaves -3.
    length = std::min(length, limit - start);
    return length > 0;
}

void TShadowCanvas::SetPixel(int32_t X, int32_t Y, uint32_t Color)
{
    if (X >= 0 && Y >= 0 && X < FWidth && Y < FHeight)
        Row(Y)[X] = Color;
}

uint32_t TShadowCanvas::GetPixel(int32_t X, int32_t Y) const
{
    return X >= 0 && Y >= 0 && X < FWidth && Y < FHeight ? Row(Y)[X] : 0;
}

void TShadowCanvas::HorLine(int32_t X, int32_t Y, int32_t Length, uint32_t Color)
{
    if (Y >= 0 && Y < FHeight && ClipRun(X, Length, FWidth))
        FillPixels(Row(Y) + X, static_cast<size_t>(Length), Color);
}

void TShadowCanvas::VerLine(int32_t X, int32_t Y, int32_t Length, uint32_t Color)
{
    if (X < 0 || X >= FWidth || !ClipRun(Y, Length, FHeight))
        return;
    // Walking down the screen is walking back through the bottom-up memory.
    uint32_t* p = Row(Y) + X;
    for (int32_t i = 0; i < Length; ++i, p -= FWidth)
        *p = Color;
}

void TShadowCanvas::RectangleSized(int32_t X, int32_t Y, int32_t AWidth, int32_t AHeight, uint32_t Color)
{
    if (!ClipRun(X, AWidth, FWidth) || !ClipRun(Y, AHeight, FHeight))
        return;
    for (int32_t y = Y; y < Y + AHeight; ++y)
        FillPixels(Row(y) + X, static_cast<size_t>(AWidth), Color);
}

void TShadowCanvas::Draw(HDC DC, int32_t X, int32_t Y) const
{
    StretchDIBits(DC, X, Y, FWidth, FHeight, 0, 0, FWidth, FHeight, FPixels, &FInfo, DIB_RGB_COLORS, SRCCOPY);
}

void TShadowCanvas::DrawPart(HDC DC, int32_t X, int32_t Y, int32_t AWidth, int32_t AHeight) const
{
    // The source origin of a bottom-up DIB is its lower-left corner, so the top rows begin at
    // FHeight - AHeight: a 30-row part of a 100-row surface has source y 70.
    StretchDIBits(DC, X, Y, AWidth, AHeight, 0, FHeight - AHeight, AWidth, AHeight, FPixels, &FInfo, DIB_RGB_COLORS,
                  SRCCOPY);
}

} // namespace corvane
