/*
 * Measures, places and paints the text of a hint. CalcHintRect and Paint share one text format,
 * frame and padding, so lines break in the drawing where they broke in the measuring. A caller
 * measures first, moves the rectangle to its place on the screen and passes it to ActivateHint,
 * which keeps the text as the caption for Paint to draw.
 */
#include <platform/graphics/Gdi.h>
#include <platform/ui/Application.h>
#include <platform/ui/HintWindow.h>

#include <algorithm>

namespace platform {

namespace {

constexpr uint32_t HintFormat = DT_LEFT | DT_NOPREFIX | DT_WORDBREAK;
constexpr int32_t Frame = 1; // the one-pixel frame
constexpr TPoint Padding{3, 2}; // between the frame and the text

} // namespace

THintWindow::THintWindow(TComponent* AOwner) : TPopupWindow(AOwner)
{
    SetColor(clInfoBk);
    GetFont().SetColor(clInfoText);
}

TRect THintWindow::CalcHintRect(int32_t MaxWidth, const std::string& Hint)
{
    // Both sides together: 2 * (1 + 3) = 8 pixels across and 2 * (1 + 2) = 6 down.
    constexpr TPoint edges{2 * (Frame + Padding.X), 2 * (Frame + Padding.Y)};
    TCanvas measure;
    measure.Font.Assign(GetFont());
    TRect text{0, 0, std::max(MaxWidth - edges.X, 1), 0};
    DrawText(measure.GetHandle(), Hint, text, HintFormat | DT_CALCRECT);
    return {0, 0, text.Width() + edges.X, text.Height() + edges.Y};
}

void THintWindow::ActivateHint(TRect Rect, const std::string& Hint)
{
    const TRect screen = Application->GetBackend().GetScreenRect();
    OffsetRect(Rect, std::min(0, screen.Right - Rect.Right), std::min(0, screen.Bottom - Rect.Bottom));
    // Comes after the shift left and up, so a hint larger than the screen keeps its top-left
    // corner in view.
    OffsetRect(Rect, std::max(0, screen.Left - Rect.Left), std::max(0, screen.Top - Rect.Top));
    SetCaption(Hint);
    SetBounds(GetLeft(), GetTop(), Rect.Width(), Rect.Height());
    Invalidate();
    Popup(Rect.TopLeft());
}

bool THintWindow::PreviewInput(TCustomForm&, const TInputEvent&) { return false; }

void THintWindow::Dismiss(HWND) { Hide(); }

void THintWindow::Paint()
{
    TCanvas& canvas = GetCanvas();
    TCanvasStateSaver saved(canvas);
    TRect r = GetClientRect();
    canvas.Brush = {clWindowFrame, bsSolid};
    canvas.FrameRect(r);
    InflateRect(r, -Frame, -Frame);
    canvas.Brush.Color = GetColor();
    canvas.FillRect(r);
    InflateRect(r, -Padding.X, -Padding.Y);
    canvas.BkMode = TRANSPARENT;
    DrawText(canvas.GetHandle(), GetCaption(), r, HintFormat);
}

} // namespace platform
