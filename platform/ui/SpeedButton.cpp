/*
 * Draws a button without a window of its own and keeps the buttons of a group exclusive. Mouse and
 * enabled changes go through SetState, which repaints on a change; Paint then draws frame, glyph
 * and caption from FState. Down is the lasting state and FState the one shown, which returns to
 * RestingState when a press ends. Buttons of one parent with the same nonzero GroupIndex stay in
 * step through CM_BUTTONPRESSED, sent by UpdateExclusive and answered in CMButtonPressed.
 */
#include <platform/graphics/Gdi.h>
#include <platform/ui/ControlText.h>
#include <platform/ui/MessagePointer.h>
#include <platform/ui/SpeedButton.h>
#include <platform/ui/WinControl.h>

#include <algorithm>

namespace platform {

namespace {

// Upper limit of Margin and Spacing, which also keeps the sums in PlaceGlyphAndText small.
constexpr int32_t MaxGap = 32767;

// Where glyph and caption go in a button of Client size: across the layout direction each is
// centred; along it Margin and Spacing place them (see SetMargin and SetSpacing).
struct TButtonPlaces {
    TPoint Glyph;
    TPoint Text;
};

// Works along one axis (room, glyph, text) and picks X or Y at the end, so left and top share
// their sums, as do right and bottom. Contents larger than the button get a negative automatic
// margin and stick out at both ends.
TButtonPlaces PlaceGlyphAndText(TPoint Client, TPoint GlyphSize, TPoint TextSize, TButtonLayout Layout, int32_t Margin,
                                int32_t Spacing)
{
    const bool across = Layout == blGlyphLeft || Layout == blGlyphRight;
    TButtonPlaces places;
    const int32_t room = across ? Client.X : Client.Y;
    const int32_t glyph = across ? GlyphSize.X : GlyphSize.Y;
    const int32_t text = across ? TextSize.X : TextSize.Y;
    if (across) {
        // Adding 1 rounds an odd remainder up: a glyph 15 high in 22 starts at 4.
        places.Glyph.Y = (Client.Y - GlyphSize.Y + 1) / 2;
        places.Text.Y = (Client.Y - TextSize.Y + 1) / 2;
    } else {
        places.Glyph.X = (Client.X - GlyphSize.X + 1) / 2;
        places.Text.X = (Client.X - TextSize.X + 1) / 2;
    }
    // Without this a lone caption would be centred together with a gap to a glyph that is not
    // there.
    if (glyph == 0 || text == 0)
        Spacing = 0;
    // -1 means automatic. With room 100, glyph 16 and text 40, both automatic give (100 - 56) / 3
    // = 14 before, between and after: glyph at 14, text at 44.
    if (Margin == -1 && Spacing == -1) {
        Margin = Spacing = (room - glyph - text) / 3;
    } else if (Margin == -1) {
        // The pair is centred as a block: with Spacing 4, (100 - 16 - 4 - 40 + 1) / 2 = 20, so the
        // glyph starts at 20 and the text at 40.
        Margin = (room - glyph - Spacing - text + 1) / 2;
    } else if (Spacing == -1) {
        // The text is centred in what the glyph leaves: with Margin 4, (100 - 4 - 16 - 40) / 2 =
        // 20 pixels on either side of it.
        Spacing = (room - Margin - glyph - text) / 2;
    }
    int32_t glyphAt = 0, textAt = 0;
    switch (Layout) {
    case blGlyphLeft:
    case blGlyphTop:
        glyphAt = Margin;
        textAt = glyphAt + glyph + Spacing;
        break;
    case blGlyphRight:
    case blGlyphBottom:
        // Measured from the far end: Margin 20 and Spacing 4 put the glyph at 100 - 20 - 16 = 64
        // and the text before it at 64 - 4 - 40 = 20.
        glyphAt = room - Margin - glyph;
        textAt = glyphAt - Spacing - text;
        break;
    }
    (across ? places.Glyph.X : places.Glyph.Y) = glyphAt;
    (across ? places.Text.X : places.Text.Y) = textAt;
    return places;
}

// Glyph pixels that make the embossed disabled image: not transparent and darker than the face.
bool IsInk(uint32_t Pixel, uint32_t Transparent)
{
    if (Pixel == Transparent)
        return false;
    const uint32_t r = (Pixel >> 16) & 0xFF, g = (Pixel >> 8) & 0xFF, b = Pixel & 0xFF;
    // Weighted brightness from 0 to 255. A grey of 128 counts as ink; one of 192 (0xC0) does not,
    // as it must be darker than that.
    return (r * 30 + g * 59 + b * 11) / 100 < 0xC0;
}

// The down state's face: a checkerboard of highlight and face pixels.
void DitherFace(TCanvas& Canvas, const TRect& Face)
{
    for (int32_t y = Face.Top; y < Face.Bottom; ++y)
        for (int32_t x = Face.Left; x < Face.Right; ++x)
            Canvas.SetPixels(x, y, (x + y) % 2 == 0 ? clBtnHighlight : clBtnFace);
}

} // namespace

// GroupIndex has to be applied before Down, because SetDown turns any request into false while the
// group is 0; the table lists them in that order.
const TClassInfo TSpeedButton::ClassInfo = MakeClassInfo<TSpeedButton>(
    "TSpeedButton", &TControl::ClassInfo,
    {
        TPublished<TSpeedButton>::Boolean("AllowAllUp", &TSpeedButton::GetAllowAllUp, &TSpeedButton::SetAllowAllUp,
                                          false),
        TPublished<TSpeedButton>::Integer("GroupIndex", &TSpeedButton::GetGroupIndex, &TSpeedButton::SetGroupIndex, 0),
        TPublished<TSpeedButton>::Boolean("Down", &TSpeedButton::GetDown, &TSpeedButton::SetDown, false),
        TPublished<TSpeedButton>::String("Caption", &TSpeedButton::GetCaption, &TSpeedButton::SetCaption, ""),
        TPublished<TSpeedButton>::Boolean("Flat", &TSpeedButton::GetFlat, &TSpeedButton::SetFlat, false),
        TPublished<TSpeedButton>::Enumeration("Layout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"},
                                              &TSpeedButton::GetLayout, &TSpeedButton::SetLayout, blGlyphLeft),
        TPublished<TSpeedButton>::Integer("Margin", &TSpeedButton::GetMargin, &TSpeedButton::SetMargin, -1),
        TPublished<TSpeedButton>::Integer("NumGlyphs", &TSpeedButton::GetNumGlyphs, &TSpeedButton::SetNumGlyphs, 1),
        TPublished<TSpeedButton>::Integer("Spacing", &TSpeedButton::GetSpacing, &TSpeedButton::SetSpacing, 4),
        TPublished<TSpeedButton>::Boolean("Transparent", &TSpeedButton::GetTransparent, &TSpeedButton::SetTransparent,
                                          true),
    });

namespace {

const TClassRegistration Registration(TSpeedButton::ClassInfo);

} // namespace

// Unpacks what UpdateExclusive packed. A negative group survives the trip through the unsigned
// WParam, and Button has to be checked for null before use.
TCMButtonPressed::TCMButtonPressed(const TMessage& Message)
    : GroupIndex(static_cast<int32_t>(Message.WParam)), Button(MessagePointerOf<TSpeedButton>(Message.LParam))
{}

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner)
{
    ControlStyle = csCaptureMouse | csDoubleClicks;
    SetBounds(0, 0, 23, 22);
    // Edits made to the bitmap in place also arrive here, so code that draws on Glyph need not
    // repaint the button.
    Glyph.OnChange = [this](TBitmap&) { GlyphChanged(); };
}

void TSpeedButton::GlyphChanged()
{
    const int32_t w = Glyph.GetWidth(), h = Glyph.GetHeight();
    // Takes the glyph for a row of square images: 64 x 16 means 4. At 40 x 16 or 80 x 16 the old
    // count stays. A fitting bitmap replaces a count set earlier, so NumGlyphs has to be set after
    // the glyph.
    if (h > 0 && w % h == 0 && w / h >= 1 && w / h <= 4)
        NumGlyphs = w / h;
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(int32_t Value)
{
    // Never below 1, as Paint and DrawGlyph divide by it.
    Value = std::clamp(Value, 1, 4);
    if (NumGlyphs == Value)
        return;
    NumGlyphs = Value;
    Invalidate();
}

void TSpeedButton::SetFlat(bool Value)
{
    if (Flat == Value)
        return;
    Flat = Value;
    Invalidate();
}

// Disabled wins over Down, but Down itself is kept, so enabling the button again shows it held
// down as before.
TButtonState TSpeedButton::RestingState() const
{
    if (!GetEnabled())
        return bsDisabled;
    return Down ? bsExclusive : bsUp;
}

void TSpeedButton::SetState(TButtonState Value)
{
    if (FState == Value)
        return;
    FState = Value;
    Invalidate();
}

void TSpeedButton::SetDown(bool Value)
{
    // A button outside a group cannot stay down.
    if (GroupIndex == 0)
        Value = false;
    // A button that is down can be released here only with AllowAllUp; otherwise it comes up when
    // another of its group goes down.
    if (Value == Down || (Down && !AllowAllUp))
        return;
    Down = Value;
    SetState(RestingState());
    // Sent after Down is set, because the receivers ask this button for GetDown. Releasing a
    // button changes nothing for the others and is not announced.
    if (Value)
        UpdateExclusive();
}

void TSpeedButton::SetGroupIndex(int32_t Value)
{
    if (GroupIndex == Value)
        return;
    GroupIndex = Value;
    // Clears the field directly: SetDown(false) would refuse without AllowAllUp and leave an
    // ungrouped button down.
    if (Value == 0 && Down) {
        Down = false;
        SetState(RestingState());
    }
    // A button that joins a group while down releases the one held there, and the group takes over
    // its AllowAllUp.
    UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value)
{
    if (AllowAllUp == Value)
        return;
    AllowAllUp = Value;
    // Passes the setting on, so that the whole group shares one AllowAllUp.
    UpdateExclusive();
}

void TSpeedButton::SetLayout(TButtonLayout Value)
{
    if (Layout == Value)
        return;
    Layout = Value;
    Invalidate();
}

void TSpeedButton::SetMargin(int32_t Value)
{
    Value = std::clamp(Value, -1, MaxGap);
    if (Margin == Value)
        return;
    Margin = Value;
    Invalidate();
}

void TSpeedButton::SetSpacing(int32_t Value)
{
    Value = std::clamp(Value, -1, MaxGap);
    if (Spacing == Value)
        return;
    Spacing = Value;
    Invalidate();
}

void TSpeedButton::SetTransparent(bool Value)
{
    if (Transparent == Value)
        return;
    Transparent = Value;
    Invalidate();
}

void TSpeedButton::UpdateExclusive()
{
    if (GroupIndex == 0 || !GetParent())
        return;
    // Receivers turn the token back into this button during the broadcast, so self has to stay in
    // scope until Broadcast returns.
    const TMessagePointer self(static_cast<const TSpeedButton*>(this));
    TMessage message{CM_BUTTONPRESSED, static_cast<uint32_t>(GroupIndex), self.GetToken(), 0};
    GetParent()->Broadcast(message);
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_BUTTONPRESSED)
        CMButtonPressed(Message);
    else
        TGraphicControl::Dispatch(Message);
}

void TSpeedButton::CMButtonPressed(TMessage& Message)
{
    const TCMButtonPressed pressed(Message);
    // The message can come back to its sender, which must not release itself.
    if (pressed.GroupIndex != GroupIndex || !pressed.Button || pressed.Button == this)
        return;
    // The sender may be up, as when just its AllowAllUp changed; then nobody is released. Down is
    // written directly because SetDown would refuse without AllowAllUp.
    if (pressed.Button->GetDown() && Down) {
        Down = false;
        SetState(RestingState());
    }
    // Written to the field, since SetAllowAllUp would broadcast again from each receiver.
    AllowAllUp = pressed.Button->GetAllowAllUp();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !GetEnabled())
        return;
    // Set for a button that is already down too, so that MouseUp can release it; its look does not
    // change on the press.
    FDragging = true;
    if (!Down)
        SetState(bsDown);
}

void TSpeedButton::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!FDragging) {
        // The pointer may have come in while another control held the mouse.
        Light();
        return;
    }
    const bool over = GetClientRect().Contains({X, Y});
    // The pressed look follows the pointer during a press: off the button it shows the resting
    // state, back over it bsDown again.
    SetState(over && !Down ? bsDown : RestingState());
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!FDragging || Button != mbLeft)
        return;
    FDragging = false;
    const bool over = GetClientRect().Contains({X, Y});
    // CMMouseLeave is ignored during a press, so the lit state is brought up to date here.
    if (FMouseInControl != over) {
        FMouseInControl = over;
        Invalidate();
    }
    // Runs before Click so that a click handler reads the new Down. Without AllowAllUp a button
    // that is down stays down, yet Click still follows.
    if (over && GroupIndex != 0)
        SetDown(!Down);
    SetState(RestingState());
    // Comes last; no field of the button is used after the handler returns.
    if (over)
        Click();
}

void TSpeedButton::WMCancelMode(TMessage& Message)
{
    TGraphicControl::WMCancelMode(Message);
    if (!FDragging)
        return;
    // Ends the press without toggling Down or raising a click.
    FDragging = false;
    SetState(RestingState());
}

void TSpeedButton::Light()
{
    // Not while another control holds the mouse: a drag passing over lights nothing.
    TControl* capture = GetCaptureControl();
    if (FMouseInControl || !GetEnabled() || (capture && capture != this))
        return;
    // Recorded for raised buttons as well, but repainted for flat ones only, since DrawFrame looks
    // at it just for those.
    FMouseInControl = true;
    if (Flat)
        Invalidate();
}

void TSpeedButton::CMMouseEnter(TMessage& Message)
{
    TGraphicControl::CMMouseEnter(Message);
    Light();
}

void TSpeedButton::CMMouseLeave(TMessage& Message)
{
    TGraphicControl::CMMouseLeave(Message);
    // While a press is held the flag waits for MouseUp, which knows where the pointer ended.
    if (!FMouseInControl || FDragging)
        return;
    FMouseInControl = false;
    if (Flat)
        Invalidate();
}

void TSpeedButton::CMEnabledChanged(TMessage& Message)
{
    TGraphicControl::CMEnabledChanged(Message);
    // A disabled button is not lit; once enabled it lights up again with the next pointer move or
    // entry.
    if (!GetEnabled())
        FMouseInControl = false;
    SetState(RestingState());
}

void TSpeedButton::DrawFrame(TCanvas& Canvas, TRect& Face)
{
    const bool pressed = FState == bsDown || FState == bsExclusive;
    const HDC dc = Canvas.GetHandle();
    if (!Flat) {
        // BF_ADJUST shrinks Face to the area inside the edge, which keeps the dithering below off
        // the border. BF_MIDDLE fills the inside as well.
        DrawEdge(dc, Face, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    } else {
        if (!Transparent) {
            Canvas.Brush = {clBtnFace, bsSolid};
            Canvas.FillRect(Face);
        }
        if (pressed)
            DrawEdge(dc, Face, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        else if (FMouseInControl && GetEnabled())
            DrawEdge(dc, Face, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
    }
    // A button held down by its group shows a dithered face, unless a flat one is lit.
    if (FState == bsExclusive && !(Flat && FMouseInControl))
        DitherFace(Canvas, Face);
}

// Images stand in the order up, disabled, down, held down, and a missing one falls back: held down
// uses the down image, then the up one. With 64 x 16 and 4 images, held down is index 3, columns
// 48 to 63.
void TSpeedButton::DrawGlyph(TCanvas& Canvas, TPoint At)
{
    const int32_t width = Glyph.GetWidth() / NumGlyphs;
    int32_t index = 0;
    switch (GetEnabled() ? FState : bsDisabled) {
    case bsUp: index = 0; break;
    // -1 asks for an embossed picture made from the up image, which max(index, 0) selects as the
    // source.
    case bsDisabled: index = NumGlyphs > 1 ? 1 : -1; break;
    case bsDown: index = NumGlyphs > 2 ? 2 : 0; break;
    case bsExclusive: index = NumGlyphs > 3 ? 3 : NumGlyphs > 2 ? 2 : 0; break;
    }
    const TRect source = Bounds(std::max(index, 0) * width, 0, width, Glyph.GetHeight());
    if (index < 0)
        DrawDisabledGlyph(Canvas, At, source);
    else
        Canvas.BrushCopy(Bounds(At.X, At.Y, width, Glyph.GetHeight()), Glyph, source, Glyph.GetTransparentColor());
}

void TSpeedButton::DrawDisabledGlyph(TCanvas& Canvas, TPoint At, const TRect& Source)
{
    const TSurface& pixels = Glyph.GetSurface();
    const uint32_t transparent = ColorToPixel(Glyph.GetTransparentColor());
    // The highlight goes first, one pixel right and down, and the shadow over it in place, leaving
    // a light rim at the lower right. In the other order the highlight would cover parts of the
    // shadow.
    for (const auto& [color, shift] : {std::pair{clBtnHighlight, 1}, std::pair{clBtnShadow, 0}})
        for (int32_t y = Source.Top; y < Source.Bottom; ++y)
            for (int32_t x = Source.Left; x < Source.Right; ++x)
                if (IsInk(pixels.Row(y)[x], transparent))
                    Canvas.SetPixels(At.X + x - Source.Left + shift, At.Y + y - Source.Top + shift, color);
}

void TSpeedButton::Paint()
{
    TCanvas& canvas = GetCanvas();
    TCanvasStateSaver saved(canvas);
    TRect face = GetClientRect();
    // Drawn first, because the filled or dithered face would cover glyph and caption.
    DrawFrame(canvas, face);

    const uint32_t format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    TRect text{};
    // DT_CALCRECT measures without drawing. Without a caption the size stays 0 x 0, which
    // PlaceGlyphAndText takes as no text.
    if (!GetCaption().empty())
        DrawText(canvas.GetHandle(), GetCaption(), text, format | DT_CALCRECT);
    const TPoint glyphSize{Glyph.GetWidth() / NumGlyphs, Glyph.GetHeight()};
    // The full size, not the face shrunk by DrawFrame, so the contents keep their place whatever
    // edge is drawn.
    const TPoint client{GetWidth(), GetHeight()};
    TButtonPlaces places = PlaceGlyphAndText(client, glyphSize, {text.Width(), text.Height()}, Layout, Margin, Spacing);
    // Glyph and caption move one pixel right and down together with the sunken frame.
    const int32_t shift = FState == bsDown || FState == bsExclusive ? 1 : 0;
    if (glyphSize.X > 0 && glyphSize.Y > 0)
        DrawGlyph(canvas, {places.Glyph.X + shift, places.Glyph.Y + shift});
    if (!GetCaption().empty())
        DrawControlText(canvas, GetCaption(),
                        Offset(Bounds(places.Text.X, places.Text.Y, text.Width(), text.Height()), shift, shift), format,
                        GetEnabled());
}

} // namespace platform
