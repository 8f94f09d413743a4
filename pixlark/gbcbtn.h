// TGBColorButton: a flat button that shows a colour: filled with Color inside a one-pixel black
// outline, its Caption in black or white, whichever stays readable on that colour. Pressing,
// clicks and grouping are the speed button's; only the painting is its own.
#pragma once

#include <platform/graphics/Color.h>
#include <platform/ui/SpeedButton.h>

#include <string>

namespace pixlark {

class TGBColorButton : public platform::TSpeedButton {
public:
    static const platform::TClassInfo ClassInfo;
    const platform::TClassInfo& ClassType() const override { return ClassInfo; }

    using platform::TSpeedButton::TSpeedButton;

    // Plain fields in place of the speed button's caption and the control's colour, which are
    // never shown; assigning them does not repaint (the host invalidates the button).
    std::string Caption;
    platform::TColor Color = 0;

protected:
    // Rectangle(0, 0, W, H) with a black pen and a solid Color brush, then Caption at (6, 4) in
    // the button's font, white when at least two of Color's red, green and blue bytes are
    // below $20 and black otherwise (ReadableTextColor), on Color. The same in every state.
    void Paint() override;
};

} // namespace pixlark
