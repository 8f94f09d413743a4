/*
 * Draws a picture in a control and keeps the two in step. A change of the picture, or of a setting
 * that affects it, ends in PictureChanged, which passes the transparency on to the bitmap, fits
 * the control to the picture under AutoSize and asks for a repaint. Paint takes the place to draw
 * from GetDestRect.
 */
#include <platform/ui/Image.h>

namespace platform {

const TClassInfo TImage::ClassInfo = MakeClassInfo<TImage>(
    "TImage", &TControl::ClassInfo,
    {
        TPublished<TImage>::Boolean("AutoSize", &TImage::GetAutoSize, &TImage::SetAutoSize, false),
        TPublished<TImage>::Boolean("Center", &TImage::GetCenter, &TImage::SetCenter, false),
        TPublished<TImage>::Boolean("Stretch", &TImage::GetStretch, &TImage::SetStretch, false),
        TPublished<TImage>::Boolean("Transparent", &TImage::GetTransparent, &TImage::SetTransparent, false),
    });

namespace {

const TClassRegistration Registration(TImage::ClassInfo);

} // namespace

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner)
{
    ControlStyle &= ~csSetCaption;
    SetBounds(0, 0, 105, 105);
    Picture.OnChange = [this](TPicture&) { PictureChanged(); };
}

void TImage::SetCenter(bool Value)
{
    if (Center == Value)
        return;
    Center = Value;
    Invalidate();
}

void TImage::SetStretch(bool Value)
{
    if (Stretch == Value)
        return;
    Stretch = Value;
    Invalidate();
}

void TImage::SetAutoSize(bool Value)
{
    if (AutoSize == Value)
        return;
    AutoSize = Value;
    // Switching off leaves the control at the size it has.
    if (Value)
        PictureChanged();
}

void TImage::SetTransparent(bool Value)
{
    if (Transparent == Value)
        return;
    Transparent = Value;
    PictureChanged();
}

void TImage::PictureChanged()
{
    Picture.GetBitmap().SetTransparent(Transparent);
    // An empty picture keeps the control's size instead of shrinking it to nothing.
    if (AutoSize && Picture.GetWidth() > 0 && Picture.GetHeight() > 0)
        SetBounds(GetLeft(), GetTop(), Picture.GetWidth(), Picture.GetHeight());
    Invalidate();
}

TRect TImage::GetDestRect() const
{
    const int32_t w = Picture.GetWidth(), h = Picture.GetHeight();
    if (w == 0 || h == 0)
        return {};
    // Tested before Center, so Stretch wins when both are on.
    if (Stretch)
        return GetClientRect();
    // A picture 105 wide in a control 100 wide starts at (100 - 105) / 2 = -2.
    if (Center)
        return Bounds((GetWidth() - w) / 2, (GetHeight() - h) / 2, w, h);
    return Bounds(0, 0, w, h);
}

void TImage::Paint()
{
    const TRect dest = GetDestRect();
    if (dest.IsEmpty())
        return;
    if (Stretch)
        GetCanvas().StretchDraw(dest, Picture.GetBitmap());
    else
        GetCanvas().Draw(dest.Left, dest.Top, Picture.GetBitmap());
}

} // namespace platform
