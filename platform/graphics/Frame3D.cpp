/*
 * Draws bevels as one-pixel filled strips, each pass shrinking the caller's rectangle so that the
 * next one nests inside it.
 */
#include <platform/graphics/Frame3D.h>
#include <platform/graphics/Gdi.h>

namespace platform {

void FrameSides(TCanvas& Canvas, TRect& Rect, TColor TopLeft, TColor BottomRight, uint32_t Sides)
{
    if (Rect.IsEmpty())
        return;
    // FillRect takes its colour from the brush, so the caller's brush is kept here and put back
    // after the last strip.
    const TBrush saved = Canvas.Brush;
    Canvas.Brush = {TopLeft, bsSolid};
    if (Sides & BF_TOP)
        Canvas.FillRect({Rect.Left, Rect.Top, Rect.Right, Rect.Top + 1});
    if (Sides & BF_LEFT)
        Canvas.FillRect({Rect.Left, Rect.Top, Rect.Left + 1, Rect.Bottom});
    Canvas.Brush.Color = BottomRight;
    if (Sides & BF_BOTTOM)
        Canvas.FillRect({Rect.Left, Rect.Bottom - 1, Rect.Right, Rect.Bottom});
    if (Sides & BF_RIGHT)
        Canvas.FillRect({Rect.Right - 1, Rect.Top, Rect.Right, Rect.Bottom});
    Canvas.Brush = saved;
    Rect = {Rect.Left + ((Sides & BF_LEFT) ? 1 : 0), Rect.Top + ((Sides & BF_TOP) ? 1 : 0),
            Rect.Right - ((Sides & BF_RIGHT) ? 1 : 0), Rect.Bottom - ((Sides & BF_BOTTOM) ? 1 : 0)};
}

void Frame3D(TCanvas& Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int32_t Width)
{
    // A rectangle one pixel high at 5..6 becomes 6..5 after one pass, which ends the loop.
    for (int32_t i = 0; i < Width && !Rect.IsEmpty(); ++i)
        FrameSides(Canvas, Rect, TopColor, BottomColor, BF_RECT);
}

} // namespace platform
