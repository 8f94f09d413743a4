/*
 * Draws shapes, text and pictures on a surface through a clipping region. Callers pass canvas
 * coordinates, to which Origin is added to reach surface coordinates; Clip holds disjoint,
 * non-empty rectangles that are already in surface coordinates. Pixels are finally written by
 * FillSurfaceRect, PlotSurface or CopyRows, which apply the region, so the drawing methods above
 * them only work out geometry and colours. SetTarget must run again whenever the surface changes
 * size, because it computes the region from the surface bounds.
 */
#include <platform/graphics/Bitmap.h>
#include <platform/graphics/Canvas.h>
#include <platform/graphics/Text.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

TRect Normalized(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The parts of `r` outside `hole`: at most four disjoint bands (above, below, left, right).
void Subtract(const TRect& r, const TRect& hole, std::vector<TRect>& out)
{
    const TRect cut = Intersect(r, hole);
    // A hole that misses `r` leaves it whole.
    if (cut.IsEmpty()) {
        out.push_back(r);
        return;
    }
    // The upper and lower bands take the full width, the side bands just the height of the cut, so
    // none overlap. Cutting {2,3,5,6} out of {0,0,10,10} leaves {0,0,10,3}, {0,6,10,10}, {0,3,2,6}
    // and {5,3,10,6}.
    const TRect bands[] = {
        {r.Left, r.Top, r.Right, cut.Top},
        {r.Left, cut.Bottom, r.Right, r.Bottom},
        {r.Left, cut.Top, cut.Left, cut.Bottom},
        {cut.Right, cut.Top, r.Right, cut.Bottom},
    };
    // A hole touching an edge produces empty bands; dropping them keeps empty rectangles out of
    // Clip.
    for (const TRect& band : bands)
        if (!band.IsEmpty())
            out.push_back(band);
}

// The destination of a one-to-one copy: anchored at destRect's top-left, the smaller of the two
// sizes (empty when either is).
TRect CopiedBlock(const TRect& destRect, const TRect& sourceRect)
{
    const int32_t w = std::min(destRect.Width(), sourceRect.Width());
    const int32_t h = std::min(destRect.Height(), sourceRect.Height());
    return w > 0 && h > 0 ? Bounds(destRect.Left, destRect.Top, w, h) : TRect{};
}

} // namespace

void TCanvas::SetTarget(TSurface* surface, TPoint origin, TRect clip)
{
    Surface = surface;
    Origin = origin;
    // TargetClip is the outer limit for this target: SetClipRect can choose another region inside
    // it but never reach beyond it. Without a surface it is empty, and so is Clip.
    TargetClip = surface ? Intersect(clip, surface->BoundsRect()) : TRect{};
    Clip.clear();
    if (!TargetClip.IsEmpty())
        Clip.push_back(TargetClip);
}

void TCanvas::SetTarget(TSurface* surface) { SetTarget(surface, {0, 0}, surface ? surface->BoundsRect() : TRect{}); }

// Returns the bounding box of the region in canvas coordinates. After ExcludeClipRect the box can
// include areas that are in fact clipped away.
TRect TCanvas::GetClipRect() const
{
    if (Clip.empty())
        return {};
    TRect box = Clip.front();
    for (const TRect& r : Clip)
        box = {std::min(box.Left, r.Left), std::min(box.Top, r.Top), std::max(box.Right, r.Right),
               std::max(box.Bottom, r.Bottom)};
    return Offset(box, -Origin.X, -Origin.Y);
}

void TCanvas::SetClipRect(const TRect& r)
{
    Clip.clear();
    // Starts from TargetClip rather than the current region, so a call replaces earlier clipping,
    // including holes made by ExcludeClipRect, instead of narrowing it.
    const TRect clip = Intersect(TargetClip, ToSurface(r));
    if (!clip.IsEmpty())
        Clip.push_back(clip);
}

void TCanvas::ExcludeClipRect(const TRect& r)
{
    std::vector<TRect> remaining;
    // Each piece is cut on its own; pieces that were disjoint before stay disjoint, so no pixel is
    // visited twice.
    for (const TRect& piece : Clip)
        Subtract(piece, ToSurface(r), remaining);
    Clip = std::move(remaining);
}

bool TCanvas::InClip(int32_t x, int32_t y) const
{
    // The surface bounds are checked again in case the surface was resized behind our back.
    return Surface && Surface->BoundsRect().Contains({x, y}) &&
           std::any_of(Clip.begin(), Clip.end(), [&](const TRect& r) {
               return r.Contains({x, y});
           });
}

void TCanvas::FillSurfaceRect(const TRect& r, uint32_t pixel)
{
    for (const TRect& clip : Clip) {
        // Clip may date from before a resize of the surface, hence the second intersection with
        // the current bounds.
        const TRect part = Intersect(Intersect(r, clip), Surface->BoundsRect());
        for (int32_t y = part.Top; y < part.Bottom; ++y)
            FillPixels(Surface->Row(y) + part.Left, static_cast<size_t>(part.Width()), pixel);
    }
}

void TCanvas::PlotSurface(int32_t x, int32_t y, uint32_t pixel)
{
    if (InClip(x, y))
        Surface->Row(y)[x] = pixel;
}

// `sourceTopLeft` is the source pixel that lands on the top-left of `destRect`; both the source
// position and the rectangle are in surface coordinates. With a `transparent` value, source pixels
// equal to it are skipped.
void TCanvas::BlitSurface(const TSurface& source, TPoint sourceTopLeft, TRect destRect,
                          std::optional<uint32_t> transparent)
{
    if (!Surface)
        return;
    // Only the part of destRect that the source surface actually covers.
    const int32_t dx = destRect.Left - sourceTopLeft.X;
    const int32_t dy = destRect.Top - sourceTopLeft.Y;
    // Adding dx, dy turns a source position into a destination one. For a 4 x 4 source read from
    // (2,0) into {10,5,20,9}, the shift is (8,5), the source covers {8,5,12,9}, and {10,5,12,9}
    // remains to be copied.
    destRect = Intersect(destRect, Offset(source.BoundsRect(), dx, dy));
    if (destRect.IsEmpty())
        return;
    // Copying within one surface reads the source first, so overlapping rectangles come out
    // as if copied through a separate buffer.
    TSurface staging;
    const TSurface* from = &source;
    TPoint shift{dx, dy};
    if (&source == Surface || source.Pixels.data() == Surface->Pixels.data()) {
        const TRect sourceRect = Offset(destRect, -dx, -dy);
        staging.Resize(sourceRect.Width(), sourceRect.Height());
        for (int32_t y = 0; y < staging.Height; ++y)
            std::memcpy(staging.Row(y), source.Row(sourceRect.Top + y) + sourceRect.Left,
                        static_cast<size_t>(staging.Width) * sizeof(uint32_t));
        from = &staging;
        // The staging copy starts at the clipped rectangle, so its pixel (0,0) now corresponds to
        // the top-left of destRect.
        shift = {destRect.Left, destRect.Top};
    }
    const uint32_t* firstRow = from->Row(destRect.Top - shift.Y) + (destRect.Left - shift.X);
    CopyRows(firstRow, from->Width, destRect, transparent);
}

// `firstRow` points to the source pixel for the top-left of `destRect`, and `stride` is the step
// in pixels, not bytes, to the row below. It is negative for bottom-up blocks, and may be 0 when
// there is just one row. Surface must not be null when Clip has rectangles.
void TCanvas::CopyRows(const uint32_t* firstRow, ptrdiff_t stride, const TRect& destRect,
                       std::optional<uint32_t> transparent)
{
    // A bottom-up block (negative stride) is copied from its last row up, so that the source is
    // read in ascending memory order: on a surface-sized copy that streams markedly faster
    // than reading each row from below the one before.
    const bool upwards = stride < 0;
    for (const TRect& clip : Clip) {
        const TRect part = Intersect(Intersect(destRect, clip), Surface->BoundsRect());
        for (int32_t k = 0; k < part.Height(); ++k) {
            const int32_t y = upwards ? part.Bottom - 1 - k : part.Top + k;
            // The offsets count from destRect, not from the clipped part, so each visible pixel
            // keeps its own source pixel. If destRect starts at row 10 and the part at row 12,
            // reading begins two strides further on.
            const uint32_t* src = firstRow + (y - destRect.Top) * stride + (part.Left - destRect.Left);
            uint32_t* dst = Surface->Row(y) + part.Left;
            if (!transparent) {
                std::memcpy(dst, src, static_cast<size_t>(part.Width()) * sizeof(uint32_t));
                continue;
            }
            for (int32_t i = 0; i < part.Width(); ++i)
                if (src[i] != *transparent)
                    dst[i] = src[i];
        }
    }
}

// `pixels` is the top row of the picture even when the block is stored bottom-up; the stride is
// then negative and the following rows lie at lower addresses.
void TCanvas::CopyPixels(int32_t x, int32_t y, const uint32_t* pixels, int32_t width, int32_t height, ptrdiff_t stride)
{
    if (Surface && pixels && width > 0 && height > 0)
        CopyRows(pixels, stride, ToSurface(Bounds(x, y, width, height)), std::nullopt);
}

void TCanvas::StampPen(int32_t x, int32_t y, uint32_t pixel, int32_t width)
{
    if (width <= 1) {
        PlotSurface(x, y, pixel);
        return;
    }
    // Centres the square on the point, with the spare pixel of an even width going right and down:
    // width 3 covers x-1 to x+1, width 4 covers x-1 to x+2.
    const int32_t half = (width - 1) / 2;
    FillSurfaceRect(Bounds(x - half, y - half, width, width), pixel);
}

void TCanvas::LineTo(int32_t x, int32_t y)
{
    const TPoint from = PenPos;
    // The pen moves even when nothing is drawn, so a following LineTo starts from the right place.
    PenPos = {x, y};
    if (!Surface || Pen.Style == psClear)
        return;
    const uint32_t pixel = ColorToPixel(Pen.Color);
    const int32_t width = std::max(Pen.Width, 1);
    int32_t x0 = from.X + Origin.X, y0 = from.Y + Origin.Y;
    const int32_t x1 = x + Origin.X, y1 = y + Origin.Y;
    if (width == 1 && (y0 == y1 || x0 == x1)) { // straight lines as one span
        const TRect span = y0 == y1 ? Normalized(x0, y0, x1, y0 + 1) : Normalized(x0, y0, x0 + 1, y1);
        const bool backwards = x1 < x0 || y1 < y0; // the start is included, the end is not
        // A rectangle includes its left and top edges, while a backwards line must include its
        // right or lower end. From x = 10 to 5 the span 5..9 moves by one to 6..10, which has the
        // start and leaves out the end. A line of zero length gives an empty span.
        FillSurfaceRect(backwards ? Offset(span, x0 != x1, y0 != y1) : span, pixel);
        return;
    }
    // Bresenham's line algorithm: step along the major axis and carry the error of the minor
    // one; stop before plotting the end point.
    const int32_t dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int32_t dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // dy is negative, so err balances the two axes. From (0,0) to (3,1) it starts at 3 - 1 = 2 and
    // the loop plots (0,0), (1,0) and (2,1), then stops on reaching (3,1).
    int32_t err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        StampPen(x0, y0, pixel, width);
        const int32_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void TCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (!Surface)
        return;
    // The corners may come in any order; the right and bottom edges are exclusive.
    const TRect r = ToSurface(Normalized(x1, y1, x2, y2));
    if (r.IsEmpty())
        return;
    TRect inside = r;
    if (Pen.Style != psClear) {
        const int32_t w = std::max(Pen.Width, 1);
        const uint32_t pen = ColorToPixel(Pen.Color);
        // The outline lies wholly inside the rectangle. Intersecting each edge with `r` keeps a
        // pen wider than the rectangle from spilling out.
        FillSurfaceRect(Intersect(r, {r.Left, r.Top, r.Right, r.Top + w}), pen);
        FillSurfaceRect(Intersect(r, {r.Left, r.Bottom - w, r.Right, r.Bottom}), pen);
        FillSurfaceRect(Intersect(r, {r.Left, r.Top, r.Left + w, r.Bottom}), pen);
        FillSurfaceRect(Intersect(r, {r.Right - w, r.Top, r.Right, r.Bottom}), pen);
        // The brush fills what the outline leaves: a 10 x 10 rectangle with a pen of 2 has
        // {2,2,8,8} inside. A pen too wide for the rectangle leaves this empty, and the brush is
        // skipped.
        inside = {r.Left + w, r.Top + w, r.Right - w, r.Bottom - w};
    }
    if (Brush.Style != bsClear && !inside.IsEmpty())
        FillSurfaceRect(inside, ColorToPixel(Brush.Color));
}

void TCanvas::FillRect(const TRect& r)
{
    if (Surface && Brush.Style != bsClear)
        FillSurfaceRect(ToSurface(r), ColorToPixel(Brush.Color));
}

// Draws a border one pixel thick just inside `r`, using the brush colour rather than the pen.
// Unlike Rectangle it does not reorder the corners, so an inverted rectangle draws nothing.
void TCanvas::FrameRect(const TRect& r)
{
    if (!Surface || Brush.Style == bsClear || r.IsEmpty())
        return;
    const TRect s = ToSurface(r);
    const uint32_t pixel = ColorToPixel(Brush.Color);
    FillSurfaceRect({s.Left, s.Top, s.Right, s.Top + 1}, pixel);
    FillSurfaceRect({s.Left, s.Bottom - 1, s.Right, s.Bottom}, pixel);
    FillSurfaceRect({s.Left, s.Top, s.Left + 1, s.Bottom}, pixel);
    FillSurfaceRect({s.Right - 1, s.Top, s.Right, s.Bottom}, pixel);
}

TSize TCanvas::TextExtent(const std::string& text) const
{
    const HFONT font = Font.GetHandle();
    return {MeasureTextWidth(font, text), GetFontMetrics(font).Height()};
}

// Ink pixels go through the clipping region and `limit` (surface coordinates); underline and
// strike-out are one-pixel rules across the advance of the text.
void TCanvas::WriteGlyphs(TPoint topLeft, const std::string& text, const TRect& limit)
{
    const HFONT font = Font.GetHandle();
    const TFontMetrics metrics = GetFontMetrics(font);
    const uint32_t pixel = ColorToPixel(Font.GetColor());
    // Glyph.Top counts upwards from the baseline, so it is subtracted. With the text at y = 10 and
    // an ascent of 12 the baseline is 22, and a glyph with Top 9 starts at row 13.
    const int32_t baseline = topLeft.Y + metrics.Ascent;
    int32_t penX = topLeft.X;
    for (char c : text) {
        // Each byte of the text selects one glyph; the cast keeps values above 127 from turning
        // negative where char is signed.
        const TGlyph& glyph = GetGlyph(font, static_cast<uint8_t>(c));
        const int32_t left = penX + glyph.Left, top = baseline - glyph.Top;
        for (int32_t y = 0; y < glyph.Rows; ++y)
            for (int32_t x = 0; x < glyph.Width; ++x)
                if (glyph.Ink[static_cast<size_t>(y * glyph.Width + x)] && limit.Contains({left + x, top + y}))
                    PlotSurface(left + x, top + y, pixel);
        penX += glyph.Advance;
    }
    if (Font.GetStyle() & fsUnderline)
        FillSurfaceRect(Intersect(limit, {topLeft.X, baseline + 1, penX, baseline + 2}), pixel);
    if (Font.GetStyle() & fsStrikeOut) {
        // The rule sits a third of the ascent above the baseline, 4 rows up for an ascent of 12.
        const int32_t y = baseline - metrics.Ascent / 3;
        FillSurfaceRect(Intersect(limit, {topLeft.X, y, penX, y + 1}), pixel);
    }
}

void TCanvas::TextOut(int32_t x, int32_t y, const std::string& text)
{
    const TSize extent = TextExtent(text);
    // The pen ends up after the text on the same y, with or without a target surface.
    PenPos = {x + extent.cx, y};
    if (!Surface)
        return;
    const TRect box = ToSurface(Bounds(x, y, extent.cx, extent.cy));
    if (Brush.Style != bsClear)
        FillSurfaceRect(box, ColorToPixel(Brush.Color));
    // The background covers just the measured box, but the limit is the whole surface, so ink that
    // overhangs the box is still drawn.
    WriteGlyphs(box.TopLeft(), text, Surface->BoundsRect());
}

// The fill has to come first, or it would cover the glyphs.
void TCanvas::TextRect(const TRect& r, int32_t x, int32_t y, const std::string& text)
{
    FillRect(r);
    TextClipped(r, x, y, text);
}

// Draws the glyphs without a background and without moving the pen; ink outside `r` is dropped
// even where the clipping region would allow it.
void TCanvas::TextClipped(const TRect& r, int32_t x, int32_t y, const std::string& text)
{
    if (Surface)
        WriteGlyphs({x + Origin.X, y + Origin.Y}, text, ToSurface(r));
}

TColor TCanvas::GetPixels(int32_t x, int32_t y) const
{
    const int32_t sx = x + Origin.X, sy = y + Origin.Y;
    // A point on the surface but outside the clipping region also gives CLR_INVALID.
    if (!Surface || !InClip(sx, sy))
        return CLR_INVALID;
    return PixelToColor(Surface->Row(sy)[sx]);
}

void TCanvas::SetPixels(int32_t x, int32_t y, TColor color)
{
    if (Surface)
        PlotSurface(x + Origin.X, y + Origin.Y, ColorToPixel(color));
}

void TCanvas::CopyRect(const TRect& destRect, const TCanvas& source, const TRect& sourceRect)
{
    if (!Surface || !source.Surface)
        return;
    // Each canvas applies its own origin. The clipping region of the source is not consulted; only
    // this canvas's region limits the copy.
    const TPoint from{sourceRect.Left + source.Origin.X, sourceRect.Top + source.Origin.Y};
    BlitSurface(*source.Surface, from, ToSurface(CopiedBlock(destRect, sourceRect)), std::nullopt);
}

// Copies without scaling, skipping pixels of the given colour; the bitmap's own transparency
// settings are ignored. `sourceRect` is in bitmap pixels.
void TCanvas::BrushCopy(const TRect& destRect, const TBitmap& bitmap, const TRect& sourceRect, TColor transparent)
{
    if (Surface)
        BlitSurface(bitmap.GetSurface(), sourceRect.TopLeft(), ToSurface(CopiedBlock(destRect, sourceRect)),
                    ColorToPixel(transparent));
}

namespace {

// The optional transparent pixel a bitmap is drawn with.
std::optional<uint32_t> TransparentPixel(const TBitmap& bitmap)
{
    if (!bitmap.GetTransparent())
        return std::nullopt;
    return ColorToPixel(bitmap.GetTransparentColor());
}

// Source index of destination index `d` of `destSize` scaled from `sourceSize`: the source
// pixel under the centre of the destination one, (d + 1/2) * source / dest.
int32_t NearestSource(int64_t d, int64_t destSize, int64_t sourceSize)
{
    // Doubling both sides keeps the half pixel in integers. Shrinking 4 to 2 picks sources 1 and
    // 3; enlarging 2 to 4 picks 0, 0, 1, 1. For d below destSize the result stays below
    // sourceSize.
    return static_cast<int32_t>((2 * d + 1) * sourceSize / (2 * destSize));
}

} // namespace

void TCanvas::Draw(int32_t x, int32_t y, const TBitmap& bitmap)
{
    if (!Surface || bitmap.GetEmpty())
        return;
    const TSurface& pixels = bitmap.GetSurface();
    BlitSurface(pixels, {0, 0}, ToSurface(Bounds(x, y, pixels.Width, pixels.Height)), TransparentPixel(bitmap));
}

void TCanvas::StretchDraw(const TRect& destRect, const TBitmap& bitmap)
{
    if (!Surface || bitmap.GetEmpty() || destRect.IsEmpty() || Clip.empty())
        return;
    const TRect dest = ToSurface(destRect);
    // Only the rows and columns the clipping region can show are scaled.
    TRect visible = Intersect(dest, Offset(GetClipRect(), Origin.X, Origin.Y));
    if (visible.IsEmpty())
        return;
    const TSurface& source = bitmap.GetSurface();
    std::vector<int32_t> columns(static_cast<size_t>(visible.Width()));
    // Source columns are worked out once and reused for each row. They count from the left of
    // dest, not of the visible part, so a partial repaint picks the same source pixels as a full
    // one.
    for (int32_t x = visible.Left; x < visible.Right; ++x)
        columns[static_cast<size_t>(x - visible.Left)] = NearestSource(x - dest.Left, dest.Width(), source.Width);
    std::vector<uint32_t> row(columns.size());
    const std::optional<uint32_t> transparent = TransparentPixel(bitmap);
    for (int32_t y = visible.Top; y < visible.Bottom; ++y) {
        const uint32_t* from = source.Row(NearestSource(y - dest.Top, dest.Height(), source.Height));
        for (size_t i = 0; i < columns.size(); ++i)
            row[i] = from[columns[i]];
        // A single row needs no step to a next one, hence the stride of 0. CopyRows applies the
        // exact region, since `visible` came from its bounding box.
        CopyRows(row.data(), 0, {visible.Left, y, visible.Right, y + 1}, transparent);
    }
}

} // namespace platform
