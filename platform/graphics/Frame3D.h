// Three-dimensional frames: borders whose top and left sides are in one colour and whose bottom
// and right sides are in another, the look of raised and lowered bevels, edges and buttons.
#pragma once

#include <platform/base/Types.h>
#include <platform/graphics/Canvas.h>
#include <platform/graphics/Color.h>

#include <cstdint>

namespace platform {

// A one-pixel border just inside Rect (canvas coordinates) on the sides named in Sides (the
// BF_LEFT, BF_TOP, BF_RIGHT and BF_BOTTOM flags of Gdi.h): top and left in TopLeft, bottom and
// right in BottomRight, which are drawn last and so own the corners they share with the others.
// Rect then shrinks past the sides drawn. The brush is left as it was.
void FrameSides(TCanvas& Canvas, TRect& Rect, TColor TopLeft, TColor BottomRight, uint32_t Sides);

// Width nested one-pixel borders on all four sides (a raised bevel: light TopColor, dark
// BottomColor; a lowered one the other way round). Rect becomes what lies inside them; once
// nothing does, the remaining borders are skipped.
void Frame3D(TCanvas& Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int32_t Width);

} // namespace platform
