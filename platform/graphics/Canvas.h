// TCanvas: draws into a region of a 32-bit surface with the classic rules. A rectangle covers
// its left and top edges and excludes its right and bottom ones, outlined with the pen and
// filled with the brush; a line includes its start point and excludes its end point.
#pragma once

#include <platform/base/Types.h>
#include <platform/graphics/GraphicsObjects.h>
#include <platform/graphics/Surface.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class TBitmap;
class TCanvas;

// A device context for the Win32-style drawing calls: the canvas itself, valid while the
// canvas lives. Treat it as opaque.
using HDC = TCanvas*;

class TCanvas {
public:
    TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    virtual ~TCanvas() = default;

    // Points the canvas at `surface` (not owned; must outlive its use here, or be replaced by
    // another SetTarget first). Canvas coordinates are relative to `origin`, a point of the
    // surface; every write is clipped to `clip` (surface coordinates) intersected with the
    // surface. A null surface draws nothing and reads CLR_INVALID. Resets any clipping set with
    // SetClipRect or ExcludeClipRect; keeps the pen, brush, font and pen position.
    void SetTarget(TSurface* surface, TPoint origin, TRect clip);
    // Targets the whole of `surface` with origin (0, 0).
    void SetTarget(TSurface* surface);
    TSurface* GetSurface() const { return Surface; }
    TPoint GetOrigin() const { return Origin; }

    TPen Pen;
    TBrush Brush;
    TFont Font;
    TPoint PenPos; // where the next LineTo starts, in canvas coordinates

    void MoveTo(int32_t x, int32_t y) { PenPos = {x, y}; }
    // A Bresenham line from PenPos to (x, y): the start pixel is drawn, the end pixel is not,
    // in every direction; PenPos becomes (x, y) so lines chain. A clear pen only moves; a pen
    // wider than one pixel puts a square of its width, centred, on every point of the line.
    void LineTo(int32_t x, int32_t y);
    // Outlined with the pen (Pen.Width pixels inside the edges) and filled with the brush; with
    // a clear pen the brush fills all of it, with a clear brush only the outline is drawn.
    // Corners may come in either order.
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    // Fills `r` with the brush (nothing with a clear brush).
    void FillRect(const TRect& r);
    // A one-pixel frame just inside `r` in the brush colour (nothing with a clear brush).
    void FrameRect(const TRect& r);

    // Text in the canvas font and font colour. (x, y) is the top-left corner of the text's box,
    // TextExtent in size; a solid brush fills the box first, a clear brush leaves the background.
    // PenPos moves to the right end of the box.
    void TextOut(int32_t x, int32_t y, const std::string& text);
    // Fills `r` with the brush (when solid), then writes `text` at (x, y) clipped to `r`.
    void TextRect(const TRect& r, int32_t x, int32_t y, const std::string& text);
    // Writes only the glyphs of `text` at (x, y), clipped to `r` (canvas coordinates, like x and
    // y): no background, PenPos kept.
    void TextClipped(const TRect& r, int32_t x, int32_t y, const std::string& text);
    // Width and height of the box TextOut covers; the height is the font's line height.
    TSize TextExtent(const std::string& text) const;
    int32_t TextWidth(const std::string& text) const { return TextExtent(text).cx; }
    int32_t TextHeight(const std::string& text) const { return TextExtent(text).cy; }

    // The pixel at (x, y); CLR_INVALID outside the clipping region or with no surface.
    TColor GetPixels(int32_t x, int32_t y) const;
    void SetPixels(int32_t x, int32_t y, TColor color);

    // Copies `sourceRect` of `source` to `destRect` of this canvas, one to one: the copied block
    // is the smaller of the two sizes, anchored at both top-left corners. The source may be
    // this canvas, with overlapping rectangles. Source pixels outside the source surface are
    // not copied; source clipping does not apply.
    void CopyRect(const TRect& destRect, const TCanvas& source, const TRect& sourceRect);
    // Draws `bitmap` unscaled with its top-left corner at (x, y); a transparent bitmap leaves
    // the pixels of its transparent colour undrawn.
    void Draw(int32_t x, int32_t y, const TBitmap& bitmap);
    // Draws `bitmap` scaled to fill `destRect` by nearest neighbour: each destination pixel
    // takes the source pixel under its centre. Transparency as Draw; an empty rectangle or
    // bitmap draws nothing.
    void StretchDraw(const TRect& destRect, const TBitmap& bitmap);

    // Copies `sourceRect` of `bitmap` to `destRect` one to one (the smaller size, as CopyRect),
    // leaving the pixels of `transparent` undrawn.
    void BrushCopy(const TRect& destRect, const TBitmap& bitmap, const TRect& sourceRect, TColor transparent);

    // The bounding box of the clipping region, in canvas coordinates (empty when nothing can be
    // drawn).
    TRect GetClipRect() const;
    // Restricts drawing to `r` (canvas coordinates) within the target's clip.
    void SetClipRect(const TRect& r);
    // Removes `r` (canvas coordinates) from the clipping region.
    void ExcludeClipRect(const TRect& r);
    // The clipping region as disjoint rectangles in surface coordinates; empty = draws nothing.
    const std::vector<TRect>& GetClipRegion() const { return Clip; }

    // Copies a block of $00RRGGBB pixels to (x, y), one to one. `pixels` is the block's top row;
    // `stride` is the distance in pixels from one row to the next below it (negative for
    // bottom-up storage). The block must not lie in this canvas's own surface.
    void CopyPixels(int32_t x, int32_t y, const uint32_t* pixels, int32_t width, int32_t height, ptrdiff_t stride);

    // State of the Win32-style calls on Handle: text background of ExtTextOut and DrawText
    // (TRANSPARENT or OPAQUE, see SetBkMode) and the colour depth GetNearestColor rounds to.
    int32_t BkMode = 2; // OPAQUE
    int32_t ColorDepth = 32;

    // Bracket a sequence of drawing on a canvas shared by several drawers. Nesting counts.
    void Lock() { ++LockCount; }
    void Unlock()
    {
        if (LockCount > 0)
            --LockCount;
    }
    int32_t GetLockCount() const { return LockCount; }

    HDC GetHandle() { return this; }

protected:
    // Pixel-level primitives in surface coordinates, clipped to the clipping region.
    void FillSurfaceRect(const TRect& r, uint32_t pixel);
    void PlotSurface(int32_t x, int32_t y, uint32_t pixel);
    // Copies pixels of `source`: the pixel at `sourceTopLeft` lands at the top-left of `destRect`
    // (surface coordinates of each). With `transparent`, pixels equal to it are skipped.
    void BlitSurface(const TSurface& source, TPoint sourceTopLeft, TRect destRect, std::optional<uint32_t> transparent);
    TRect ToSurface(const TRect& r) const { return Offset(r, Origin.X, Origin.Y); }
    bool InClip(int32_t x, int32_t y) const;

private:
    // Copies rows to destRect (surface coordinates); `firstRow` is the pixel for the top-left of
    // destRect and `stride` steps one row down.
    void CopyRows(const uint32_t* firstRow, ptrdiff_t stride, const TRect& destRect,
                  std::optional<uint32_t> transparent);
    void WriteGlyphs(TPoint topLeft, const std::string& text, const TRect& limit);
    void StampPen(int32_t x, int32_t y, uint32_t pixel, int32_t width);

    TSurface* Surface = nullptr;
    TPoint Origin;
    TRect TargetClip; // surface coordinates, within the surface
    std::vector<TRect> Clip; // disjoint rectangles in surface coordinates
    int32_t LockCount = 0;
};

// Keeps a canvas's pen, brush, font, pen position and text background mode for a scope: a
// drawing step that changes them for itself puts them back when the saver goes.
class TCanvasStateSaver {
public:
    explicit TCanvasStateSaver(TCanvas& canvas)
        : Canvas(canvas), Pen(canvas.Pen), Brush(canvas.Brush), PenPos(canvas.PenPos), BkMode(canvas.BkMode)
    {
        Font.Assign(canvas.Font);
    }
    ~TCanvasStateSaver()
    {
        Canvas.Pen = Pen;
        Canvas.Brush = Brush;
        Canvas.PenPos = PenPos;
        Canvas.BkMode = BkMode;
        if (Canvas.Font.GetHandle() != Font.GetHandle() || Canvas.Font.GetColor() != Font.GetColor())
            Canvas.Font.Assign(Font);
    }
    TCanvasStateSaver(const TCanvasStateSaver&) = delete;
    TCanvasStateSaver& operator=(const TCanvasStateSaver&) = delete;

private:
    TCanvas& Canvas;
    TPen Pen;
    TBrush Brush;
    TFont Font;
    TPoint PenPos;
    int32_t BkMode;
};

} // namespace platform
