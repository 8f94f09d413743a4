/*
 * Draws captions through DrawText, in one pass or two, each pass setting the canvas font colour
 * first.
 */
#include <platform/graphics/Gdi.h>
#include <platform/ui/ControlText.h>

namespace platform {

namespace {

void DrawInColor(TCanvas& Canvas, const std::string& Text, TRect Rect, uint32_t Format, TColor Color)
{
    Canvas.Font.SetColor(Color);
    DrawText(Canvas.GetHandle(), Text, Rect, Format);
}

} // namespace

uint32_t AlignmentFormat(TAlignment Alignment)
{
    switch (Alignment) {
    case taRightJustify: return DT_RIGHT;
    case taCenter: return DT_CENTER;
    default: return DT_LEFT;
    }
}

void DrawControlText(TCanvas& Canvas, const std::string& Text, const TRect& Rect, uint32_t Format, bool Enabled)
{
    // Puts back the font colour and text mode on both ways out, including the early return.
    TCanvasStateSaver saved(Canvas);
    Canvas.BkMode = TRANSPARENT;
    if (Enabled) {
        DrawInColor(Canvas, Text, Rect, Format, Canvas.Font.GetColor());
        return;
    }
    // The highlight goes first so that the shadow text covers it where they overlap.
    DrawInColor(Canvas, Text, Offset(Rect, 1, 1), Format, clBtnHighlight);
    DrawInColor(Canvas, Text, Rect, Format, clBtnShadow);
}

} // namespace platform
