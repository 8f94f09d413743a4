// TCustomControl: a windowed control that draws itself: a descendant overrides Paint, which
// runs on WM_PAINT (after an Invalidate, or at once for Repaint) or when called directly.
#pragma once

#include <platform/ui/WinControl.h>

namespace platform {

class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

    // Draws on the control's area of its form; usable at any time, also outside a paint
    // (the drawing reaches the screen when the message loop next runs), and readable back.
    // During a paint it is clipped to the part being painted. Coordinates are client pixels.
    TCanvas& GetCanvas() { return ControlCanvas(); }

protected:
    void PaintWindow(TCanvas&) override { Paint(); }
};

} // namespace platform
