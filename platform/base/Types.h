// Geometry of the platform: points and rectangles in pixels, x to the right and y downwards.
// A rectangle includes its left and top edges and excludes its right and bottom edges.
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    TPoint TopLeft() const { return {Left, Top}; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// A width and height in pixels (cx across, cy down), as text measurement answers.
struct TSize {
    int32_t cx = 0;
    int32_t cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

constexpr TPoint Point(int32_t x, int32_t y) { return {x, y}; }
constexpr TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) { return {left, top, right, bottom}; }
constexpr TRect Bounds(int32_t left, int32_t top, int32_t width, int32_t height)
{
    return {left, top, left + width, top + height};
}

// The overlap of a and b; empty (all zero) when they do not overlap.
inline TRect Intersect(const TRect& a, const TRect& b)
{
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    return r.IsEmpty() ? TRect{} : r;
}
inline TRect Offset(const TRect& r, int32_t dx, int32_t dy)
{
    return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

// The classic helpers, for code written in that style.
inline void SetRect(TRect& r, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    r = {left, top, right, bottom};
}
inline void InflateRect(TRect& r, int32_t dx, int32_t dy)
{
    r = {r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy};
}
inline void OffsetRect(TRect& r, int32_t dx, int32_t dy) { r = Offset(r, dx, dy); }
inline bool PtInRect(const TRect& r, TPoint p) { return r.Contains(p); }

} // namespace platform
