// The captions of the standard controls: text laid out by DrawText, in the font colour while the
// control is enabled and embossed grey (the classic disabled look) while it is not.
#pragma once

#include <platform/base/Types.h>
#include <platform/graphics/Canvas.h>
#include <platform/ui/Control.h>

#include <cstdint>
#include <string>

namespace platform {

// The DrawText flag that places text as Alignment says (DT_LEFT, DT_CENTER or DT_RIGHT).
uint32_t AlignmentFormat(TAlignment Alignment);

// Draws Text as DrawText(Format) does in Rect (canvas coordinates) with the canvas font, on no
// background. Disabled, the text is drawn twice: in clBtnHighlight one pixel down and to the
// right, then in clBtnShadow in its place. The canvas's font colour and text mode are kept.
void DrawControlText(TCanvas& Canvas, const std::string& Text, const TRect& Rect, uint32_t Format, bool Enabled);

} // namespace platform
