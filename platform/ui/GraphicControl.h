// TGraphicControl: a control without a window of its own. It is painted on its parent's part
// of the surface, after the parent, through its own canvas.
#pragma once

#include <platform/ui/Control.h>

namespace platform {

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

    // Draws on the control's area of its form; usable at any time, also outside a paint,
    // and readable back. Coordinates are client pixels.
    TCanvas& GetCanvas() { return ControlCanvas(); }
};

} // namespace platform
