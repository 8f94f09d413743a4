/*
 * Fills the client area, then draws the caption over it; a caption change triggers a repaint, so
 * callers just set the caption.
 */
#include <examples/rom-browser/StatusLine.h>

#include <examples/rom-browser/Layout.h>

namespace rom_browser {

void TStatusLine::Paint()
{
    platform::TCanvas& canvas = GetCanvas();
    canvas.Brush.Color = platform::clBtnFace;
    canvas.Brush.Style = platform::bsSolid;
    canvas.FillRect(GetClientRect());
    // The clear brush keeps the text from painting a background of its own.
    canvas.Brush.Style = platform::bsClear;
    canvas.Font.SetColor(platform::clBtnText);
    canvas.TextOut(StatusTextAt.X, StatusTextAt.Y, GetCaption());
}

void TStatusLine::CMTextChanged(platform::TMessage& Message)
{
    platform::TCustomControl::CMTextChanged(Message);
    Repaint();
}

} // namespace rom_browser
