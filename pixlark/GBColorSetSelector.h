// TGBColorSetSelector: a strip of four squares, the four colours of one colour set, numbered 0
// to 3. A press on a square reports its number through OnColorSelect, and one square can be
// marked as the selected colour; the host decides which, the press changes nothing itself.
#pragma once

#include <pixlark/ColorController.h>
#include <platform/ui/CustomControl.h>

#include <cstdint>

namespace pixlark {

// With H the control's height, square i covers (i * H, 0) to (i * H + H, H): a black outline
// filled with colour i, the digit i at (i * H + 5, 2) in white or black, whichever stays
// readable (ReadableTextColor of the untranslated colour), and for SelColor a one-pixel frame in
// clHighlight just inside the outline.
class TGBColorSetSelector : public platform::TCustomControl {
public:
    static const platform::TClassInfo ClassInfo;
    const platform::TClassInfo& ClassType() const override { return ClassInfo; }

    // 76 x 19 (four squares of 19), square 0 selected, no colours; the digits in "MS Sans Serif",
    // variable pitch, 8 points.
    explicit TGBColorSetSelector(platform::TComponent* AOwner);

    // Draws the four squares at once; nothing while Colors is nullptr or no colour controller
    // is assigned.
    void Paint() override;

    int32_t GetSelColor() const { return SelColor; }
    // The marked square, -1 for none; values outside -1..3 become -1. A change paints at once.
    void SetSelColor(int32_t Value);

    // The four colours shown (not owned; typically a set in GBColorController's current table,
    // valid until the controller is freed or the host points it elsewhere). nullptr shows none.
    // Assigning it does not repaint.
    const platform::TColor* Colors = nullptr;
    bool GBCFilter = false; // fill the squares with their Game Boy Color look (TranslateToGBCColor)
    // Raised by a press of any button with clr = X div H: 0..3 over a square, 4 or more right of
    // the fourth.
    TOnColorSelectEvent OnColorSelect;

protected:
    // The platform's mouse-down handling (OnMouseDown) first, then ColorSelect for the square
    // under the press; a control without height has no squares and reports nothing.
    void MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, int32_t X, int32_t Y) override;
    // Raises OnColorSelect when assigned.
    void ColorSelect(platform::TObject* Sender, platform::TMouseButton Button, platform::TShiftState Shift,
                     int32_t clr);

private:
    void PaintSquare(platform::TCanvas& Canvas, int32_t i);

    int32_t SelColor = 0;
};

} // namespace pixlark
