/*
 * Paints four numbered colour squares and reports presses on them. The control's height is also
 * the width of a square, so painting and hit testing share one measure and stay in step when the
 * control is resized. A press goes from MouseDown through ColorSelect to the host's handler; the
 * mark moves only when SetSelColor is called, which the host may do in that handler.
 */
#include <pixlark/GBColorSetSelector.h>

#include <string>

namespace pixlark {

const platform::TClassInfo TGBColorSetSelector::ClassInfo = platform::MakeClassInfo<TGBColorSetSelector>(
    "TGBColorSetSelector", &platform::TWinControl::ClassInfo,
    {
        platform::TPublished<TGBColorSetSelector>::Integer("SelColor", &TGBColorSetSelector::GetSelColor,
                                                           &TGBColorSetSelector::SetSelColor),
        platform::TPublished<TGBColorSetSelector>::Boolean("GBCFilter", &TGBColorSetSelector::GBCFilter,
                                                           &TGBColorSetSelector::GBCFilter),
    });

using platform::TColor;

TGBColorSetSelector::TGBColorSetSelector(platform::TComponent* AOwner) : platform::TCustomControl(AOwner)
{
    SetBounds(GetLeft(), GetTop(), 76, 19);
    // The control's own font rather than only its canvas's: a font change of the parent would
    // otherwise replace the digits' font.
    platform::TFont& font = GetFont();
    font.SetName("MS Sans Serif");
    font.SetPitch(platform::fpVariable);
    font.SetSize(8);
}

void TGBColorSetSelector::Paint()
{
    if (!Colors || !GBColorController)
        return;
    platform::TCanvas& canvas = GetCanvas();
    // PaintSquare changes the pen, brush and font colour; the saver puts the canvas state back on
    // return.
    platform::TCanvasStateSaver saved(canvas);
    for (int32_t i = 0; i < 4; ++i)
        PaintSquare(canvas, i);
}

void TGBColorSetSelector::PaintSquare(platform::TCanvas& Canvas, int32_t i)
{
    // With a height of 19, square 2 runs from x = 38 to 57 and its digit starts at x = 43.
    const int32_t h = GetHeight(), left = i * h;
    const TColor colour = Colors[i];
    Canvas.Pen = {0x000000};
    Canvas.Brush = {GBCFilter ? TranslateToGBCColor(colour) : colour, platform::bsSolid};
    Canvas.Rectangle(left, 0, left + h, h);
    // Only the glyphs: the square is already filled, and a text box taller than the square
    // would cover its outline.
    Canvas.Brush.Style = platform::bsClear;
    Canvas.Font.SetColor(ReadableTextColor(colour));
    Canvas.TextOut(left + 5, 2, std::to_string(i));
    // Drawn last, so that the frame lies over the fill and the digit. A SelColor of -1 matches no
    // square.
    if (i == SelColor) {
        Canvas.Brush = {platform::clHighlight, platform::bsSolid};
        Canvas.FrameRect({left + 1, 1, left + h - 1, h - 1});
    }
}

void TGBColorSetSelector::SetSelColor(int32_t Value)
{
    // Normalised before the comparison, so that setting 7 while nothing is marked counts as no
    // change and paints nothing.
    if (Value < -1 || Value > 3)
        Value = -1;
    if (Value == SelColor)
        return;
    SelColor = Value;
    Paint();
}

void TGBColorSetSelector::MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, int32_t X, int32_t Y)
{
    platform::TCustomControl::MouseDown(Button, Shift, X, Y);
    // The test keeps the division from failing at height 0. At height 19, X = 40 gives square 2; X
    // = 80 gives 4, which is passed on unclamped for the handler to deal with.
    if (GetHeight() > 0)
        ColorSelect(this, Button, Shift, X / GetHeight());
}

void TGBColorSetSelector::ColorSelect(platform::TObject* Sender, platform::TMouseButton Button,
                                      platform::TShiftState Shift, int32_t clr)
{
    if (OnColorSelect)
        OnColorSelect(Sender, Button, Shift, clr);
}

} // namespace pixlark
