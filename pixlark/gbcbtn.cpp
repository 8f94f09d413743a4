#include <pixlark/gbcbtn.h>

#include <pixlark/ColorController.h>

namespace pixlark {

// Caption and Color are the button's own plain fields, stored in place of the inherited ones.
const platform::TClassInfo TGBColorButton::ClassInfo = platform::MakeClassInfo<TGBColorButton>(
    "TGBColorButton", &platform::TSpeedButton::ClassInfo,
    {
        platform::TPublished<TGBColorButton>::String("Caption", &TGBColorButton::Caption, &TGBColorButton::Caption),
        platform::TPublished<TGBColorButton>::Color("Color", &TGBColorButton::Color, &TGBColorButton::Color),
    });

void TGBColorButton::Paint()
{
    platform::TCanvas& canvas = GetCanvas();
    platform::TCanvasStateSaver saved(canvas);
    canvas.Pen = {0x000000, 1};
    canvas.Brush = {Color, platform::bsSolid};
    canvas.Rectangle(0, 0, GetWidth(), GetHeight());
    canvas.Font.SetColor(ReadableTextColor(Color));
    canvas.TextOut(6, 4, Caption);
}

} // namespace pixlark
