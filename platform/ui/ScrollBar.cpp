/*
 * Turns mouse, keyboard and scroll messages into moves of Position and paints the bar to match.
 * Presses, keys and CN_HSCROLL / CN_VSCROLL meet in DoScroll, which computes a proposal, lets
 * Scroll alter it and hands it to SetPosition; SetParams then stores it, repaints and calls Change
 * if it moved. Hit testing and painting share one geometry (ArrowSize, ThumbSize, ThumbStart,
 * Span), so both work on the same rectangles. Pressed holds the part in use from MouseDown until
 * EndTracking, which the button's release and WMCancelMode both reach.
 */
#include <platform/base/Exception.h>
#include <platform/ui/ScrollBar.h>
#include <platform/ui/System.h>

#include <algorithm>

namespace platform {

namespace {

// Shortest thumb in pixels; it takes effect on bars thinner than this, as ThumbSize otherwise uses
// the thickness.
constexpr int32_t MinThumbSize = 8;

} // namespace

// The defaults given here repeat the field initialisers and the constructor's TabStop; change both
// together.
const TClassInfo TScrollBar::ClassInfo = MakeClassInfo<TScrollBar>(
    "TScrollBar", &TWinControl::ClassInfo,
    {
        TPublished<TScrollBar>::Boolean("TabStop", &TScrollBar::TabStop, &TScrollBar::TabStop, true),
        TPublished<TScrollBar>::Enumeration("Kind", {"sbHorizontal", "sbVertical"}, &TScrollBar::GetKind,
                                            &TScrollBar::SetKind, sbHorizontal),
        TPublished<TScrollBar>::Integer("Max", &TScrollBar::GetMax, &TScrollBar::SetMax, 100),
        TPublished<TScrollBar>::Integer("Min", &TScrollBar::GetMin, &TScrollBar::SetMin, 0),
        TPublished<TScrollBar>::Integer("Position", &TScrollBar::GetPosition, &TScrollBar::SetPosition, 0),
        TPublished<TScrollBar>::Integer("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SmallChange, 1),
        TPublished<TScrollBar>::Integer("LargeChange", &TScrollBar::LargeChange, &TScrollBar::LargeChange, 1),
        TPublished<TScrollBar>::Boolean("Ctl3D", &TScrollBar::GetCtl3D, &TScrollBar::SetCtl3D, true),
    });

namespace {

// Stands below ClassInfo because objects of one source file are initialised in the order of their
// definitions.
const TClassRegistration Registration(TScrollBar::ClassInfo);

} // namespace

TScrollBar::TScrollBar(TComponent* AOwner) : TCustomControl(AOwner)
{
    // Assigned, not added to, so flags set by the base constructors are dropped. csOpaque fits
    // because Paint fills the whole client area.
    ControlStyle = csCaptureMouse | csOpaque | csDoubleClicks;
    TabStop = true;
    SetColor(clScrollBar);
    SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
}

void TScrollBar::SetKind(TScrollBarKind Value)
{
    if (Kind == Value)
        return;
    Kind = Value;
    // Kind is already the new one here, so Length and Thickness agree with the swapped bounds: 121
    // x 17 becomes 17 x 121. While loading, the width and height stay as they are.
    if (!(GetComponentState() & csLoading))
        SetBounds(GetLeft(), GetTop(), GetHeight(), GetWidth());
    Invalidate();
}

void TScrollBar::SetCtl3D(bool Value)
{
    if (Ctl3D == Value)
        return;
    Ctl3D = Value;
    Invalidate();
}

void TScrollBar::SetParams(int32_t APosition, int32_t AMin, int32_t AMax)
{
    // Stored unchecked, since a half-loaded range may be invalid: Min 200 arriving while Max is
    // still 100 would raise below.
    if (GetComponentState() & csLoading) {
        Position = APosition;
        Min = AMin;
        Max = AMax;
        return;
    }
    // Raised before anything is stored, so a refused call leaves the old range and position in
    // place.
    if (AMax < AMin)
        throw EInvalidOperation("Scroll bar property out of range (Min " + std::to_string(AMin) + ", Max " +
                                std::to_string(AMax) + ")");
    // Narrowing the range can move the position: with Position 80, setting Max to 50 gives 50 and
    // raises OnChange.
    APosition = std::clamp(APosition, AMin, AMax);
    bool changed = APosition != Position;
    if (!changed && AMin == Min && AMax == Max)
        return;
    Min = AMin;
    Max = AMax;
    Position = APosition;
    Invalidate();
    // Comes last so that an OnChange handler reads the new range and position. A change of Min or
    // Max alone repaints without raising it.
    if (changed)
        Change();
}

void TScrollBar::Loaded()
{
    // The inherited call goes first: as long as csLoading is set, SetParams would just store the
    // same values again.
    TCustomControl::Loaded();
    SetParams(Position, Min, Max); // checks and clamps what loading stored
    // SetParams returns early when the loaded position already lies in range, so the repaint is
    // asked for here as well.
    Invalidate();
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int32_t& ScrollPos)
{
    if (OnScroll)
        OnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar::Change()
{
    if (OnChange)
        OnChange(this);
}

// ThumbPos counts for scPosition and scTrack alone. scEndScroll proposes the present position, so
// OnScroll hears that the move is over; a handler can still change the position then.
void TScrollBar::DoScroll(TScrollCode Code, int32_t ThumbPos)
{
    // 64 bits, so that a step near the ends of int32_t cannot overflow before the clamp:
    // 2147483647 plus 1 is cut back to Max.
    int64_t pos = Position;
    switch (Code) {
    case scLineUp: pos -= SmallChange; break;
    case scLineDown: pos += SmallChange; break;
    case scPageUp: pos -= LargeChange; break;
    case scPageDown: pos += LargeChange; break;
    case scPosition:
    case scTrack: pos = ThumbPos; break;
    case scTop: pos = Min; break;
    case scBottom: pos = Max; break;
    case scEndScroll: break;
    }
    int32_t proposed = static_cast<int32_t>(std::clamp<int64_t>(pos, Min, Max));
    Scroll(Code, proposed);
    // Applied after the handler has run; SetPosition clamps again, so a value from outside
    // Min..Max cannot get through.
    SetPosition(proposed);
}

void TScrollBar::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CN_HSCROLL:
    case CN_VSCROLL:
        // Codes above scEndScroll are ignored. The position travels in 16 signed bits, so a
        // message can ask for -32768 to 32767 only; dragging the thumb calls DoScroll directly and
        // has no such limit.
        if (LoWord(Message.WParam) <= scEndScroll)
            DoScroll(static_cast<TScrollCode>(LoWord(Message.WParam)), static_cast<int16_t>(HiWord(Message.WParam)));
        break;
    // Asks for the arrow keys, which would otherwise move the focus in a dialog instead of
    // reaching KeyDown.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; break;
    default: TCustomControl::Dispatch(Message); break;
    }
}

// Arrows are square until the bar gets too short, then they share its length: a bar 30 long and 17
// thick gets two arrows of 15 and no track.
int32_t TScrollBar::ArrowSize() const { return std::min(Thickness(), Length() / 2); }

// The thumb has a fixed size, whatever the range. At 121 x 17 the track is 121 - 34 = 87 pixels
// and the thumb 17; 0 means there is no room for it.
int32_t TScrollBar::ThumbSize() const
{
    int32_t track = Length() - 2 * ArrowSize();
    int32_t size = std::max(MinThumbSize, Thickness());
    return track >= size ? size : 0;
}

int32_t TScrollBar::ThumbStart() const
{
    // The free way of the thumb: 87 - 17 = 70 pixels in a 121 x 17 bar. Position 50 of 0..100 then
    // starts at 17 + 50 * 70 / 100 = 52. Without a range or free way the thumb rests against the
    // first arrow, which also avoids dividing by zero.
    int32_t track = Length() - 2 * ArrowSize() - ThumbSize();
    if (Max == Min || track <= 0)
        return ArrowSize();
    return ArrowSize() + static_cast<int32_t>(static_cast<int64_t>(Position - Min) * track / (Max - Min));
}

// The position whose thumb starts nearest to Start: the thumb moves over Max - Min steps.
int32_t TScrollBar::PositionForThumb(int32_t Start) const
{
    int32_t track = Length() - 2 * ArrowSize() - ThumbSize();
    // With no way to move, every pointer place means the present position.
    if (track <= 0)
        return Position;
    int64_t offset = std::clamp(Start - ArrowSize(), 0, track);
    int64_t range = static_cast<int64_t>(Max) - Min;
    // Adding half the track rounds to the nearest step. With 70 pixels for 0..100, a thumb at 52
    // gives offset 35 and (3500 + 35) / 70 = 50, the position ThumbStart placed there.
    return Min + static_cast<int32_t>((offset * range + track / 2) / track);
}

TRect TScrollBar::Span(int32_t From, int32_t To) const
{
    return Kind == sbHorizontal ? TRect{From, 0, To, GetHeight()} : TRect{0, From, GetWidth(), To};
}

TRect TScrollBar::GetLineUpRect() const { return Span(0, ArrowSize()); }

TRect TScrollBar::GetLineDownRect() const { return Span(Length() - ArrowSize(), Length()); }

TRect TScrollBar::GetThumbRect() const
{
    if (ThumbSize() == 0)
        return {};
    return Span(ThumbStart(), ThumbStart() + ThumbSize());
}

TScrollBar::TPart TScrollBar::PartAt(TPoint P) const
{
    if (!GetClientRect().Contains(P))
        return spNone;
    if (GetLineUpRect().Contains(P))
        return spLineUp;
    if (GetLineDownRect().Contains(P))
        return spLineDown;
    TRect thumb = GetThumbRect();
    // Without a thumb the track has no page areas, so a press between the arrows does nothing.
    if (thumb.IsEmpty())
        return spNone;
    if (thumb.Contains(P))
        return spThumb;
    // What is left is track, so comparing with the thumb's start is enough to tell the two page
    // areas apart.
    return Along(P) < Along(thumb.TopLeft()) ? spPageUp : spPageDown;
}

void TScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !GetEnabled())
        return;
    // FIXME: a held arrow or page area steps once; repeating while held needs a timer in the
    // message loop, which it does not have yet.
    Pressed = PartAt({X, Y});
    PressedInside = true;
    switch (Pressed) {
    case spLineUp: DoScroll(scLineUp); break;
    case spLineDown: DoScroll(scLineDown); break;
    case spPageUp: DoScroll(scPageUp); break;
    case spPageDown: DoScroll(scPageDown); break;
    case spThumb:
        // Keeps the grabbed spot under the pointer: grabbed at 60 with the thumb at 52, the offset
        // is 8, and moving to 67 puts the thumb at 59.
        GrabOffset = Along({X, Y}) - ThumbStart();
        TrackPos = Position;
        break;
    case spNone: break;
    }
    Repaint();
}

void TScrollBar::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (Pressed == spThumb) {
        int32_t pos = PositionForThumb(Along({X, Y}) - GrabOffset);
        // Compares with the last position asked for, not with Position, which an OnScroll handler
        // may have replaced; pointer moves within one step therefore raise no further events.
        if (pos != TrackPos) {
            TrackPos = pos;
            DoScroll(scTrack, pos);
            Repaint();
        }
    } else if (Pressed != spNone) {
        // A pressed arrow shows popped out while the pointer is off it.
        bool inside = PartAt({X, Y}) == Pressed;
        if (inside != PressedInside) {
            PressedInside = inside;
            Repaint();
        }
    }
}

void TScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button == mbLeft)
        EndTracking();
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TScrollBar::EndTracking()
{
    if (Pressed == spNone)
        return;
    TPart part = Pressed;
    // Cleared before the events go out, so that a handler which leads to WMCancelMode does not end
    // the same drag twice.
    Pressed = spNone;
    // A cancelled drag takes this way too: it settles on the last tracked position and does not
    // return to where it began.
    if (part == spThumb)
        DoScroll(scPosition, TrackPos);
    DoScroll(scEndScroll);
    Repaint();
}

void TScrollBar::WMCancelMode(TMessage& Message)
{
    EndTracking();
    TCustomControl::WMCancelMode(Message);
}

// Both pairs of arrow keys work for either kind. Each handled key is a complete move, so
// scEndScroll follows at once; other keys return before it.
void TScrollBar::KeyDown(uint16_t& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    switch (Key) {
    case VK_LEFT:
    case VK_UP: DoScroll(scLineUp); break;
    case VK_RIGHT:
    case VK_DOWN: DoScroll(scLineDown); break;
    case VK_PRIOR: DoScroll(scPageUp); break;
    case VK_NEXT: DoScroll(scPageDown); break;
    case VK_HOME: DoScroll(scTop); break;
    case VK_END: DoScroll(scBottom); break;
    default: return;
    }
    DoScroll(scEndScroll);
}

// A raised button: white highlight top-left, dark shadows bottom-right. Pressed, or on a flat
// bar, it is the face in a shadow frame.
void TScrollBar::DrawButton(TCanvas& Canvas, const TRect& R, bool Down)
{
    Canvas.Brush.Style = bsSolid;
    Canvas.Brush.Color = clBtnFace;
    Canvas.FillRect(R);
    if (R.Width() < 2 || R.Height() < 2)
        return;
    if (Down || !Ctl3D) {
        Canvas.Brush.Color = clBtnShadow;
        Canvas.FrameRect(R);
        return;
    }
    auto hline = [&](int32_t x1, int32_t x2, int32_t y, TColor c) {
        Canvas.Brush.Color = c;
        Canvas.FillRect({x1, y, x2, y + 1});
    };
    auto vline = [&](int32_t x, int32_t y1, int32_t y2, TColor c) {
        Canvas.Brush.Color = c;
        Canvas.FillRect({x, y1, x + 1, y2});
    };
    // The light lines stop one pixel short, leaving the top right and bottom left corners to the
    // dark shadow.
    hline(R.Left, R.Right - 1, R.Top, cl3DLight);
    vline(R.Left, R.Top, R.Bottom - 1, cl3DLight);
    hline(R.Left, R.Right, R.Bottom - 1, cl3DDkShadow);
    vline(R.Right - 1, R.Top, R.Bottom, cl3DDkShadow);
    // The inner ring needs at least 4 x 4 pixels, where it fills the 2 x 2 in the middle.
    if (R.Width() > 3 && R.Height() > 3) {
        hline(R.Left + 1, R.Right - 2, R.Top + 1, clBtnHighlight);
        vline(R.Left + 1, R.Top + 1, R.Bottom - 2, clBtnHighlight);
        hline(R.Left + 1, R.Right - 1, R.Bottom - 2, clBtnShadow);
        vline(R.Right - 2, R.Top + 1, R.Bottom - 1, clBtnShadow);
    }
}

// A filled triangle pointing to the bar's start or end, built from one-pixel strips.
void TScrollBar::DrawArrow(TCanvas& Canvas, const TRect& R, bool TowardsStart, bool Down)
{
    DrawButton(Canvas, R, Down);
    // A 17 x 17 button gives 17 / 4 = 4 rows, 1, 3, 5 and 7 pixels across.
    int32_t size = std::max(1, std::min(R.Width(), R.Height()) / 4); // rows of the triangle
    int32_t shift = Down ? 1 : 0;
    int32_t cx = R.Left + R.Width() / 2 + shift;
    int32_t cy = R.Top + R.Height() / 2 + shift;
    Canvas.Brush.Color = GetEnabled() ? clBtnText : clGrayText;
    for (int32_t i = 0; i < size; ++i) {
        int32_t row = TowardsStart ? i : size - 1 - i; // row 0 is the tip
        int32_t along = (Kind == sbHorizontal ? cx : cy) - size / 2 + i;
        int32_t across = Kind == sbHorizontal ? cy : cx;
        if (Kind == sbHorizontal)
            Canvas.FillRect({along, across - row, along + 1, across + row + 1});
        else
            Canvas.FillRect({across - row, along, across + row + 1, along + 1});
    }
}

// The classic track: a checkerboard of the bar's colour and the highlight colour, pixels with
// an even x + y in the highlight.
void TScrollBar::DrawTrack(TCanvas& Canvas, const TRect& R)
{
    // Resolved once, ahead of the pixel loop. Pixels skipped there keep the colour Paint has
    // filled in.
    TColor highlight = ColorToRGB(clBtnHighlight);
    for (int32_t y = R.Top; y < R.Bottom; ++y)
        for (int32_t x = R.Left + ((R.Left + y) & 1); x < R.Right; x += 2)
            Canvas.SetPixels(x, y, highlight);
}

void TScrollBar::Paint()
{
    TCanvas& canvas = GetCanvas();
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = GetColor();
    canvas.FillRect(GetClientRect());
    DrawTrack(canvas, Span(ArrowSize(), Length() - ArrowSize()));
    DrawArrow(canvas, GetLineUpRect(), true, Pressed == spLineUp && PressedInside);
    DrawArrow(canvas, GetLineDownRect(), false, Pressed == spLineDown && PressedInside);
    TRect thumb = GetThumbRect();
    // A disabled bar or one without a range shows a bare track, although GetThumbRect still
    // returns the thumb's place.
    if (!thumb.IsEmpty() && GetEnabled() && Max > Min)
        DrawButton(canvas, thumb, false);
    if (Pressed == spPageUp || Pressed == spPageDown) {
        // The thumb can vanish if the bar shrinks during a press; an empty strip after the first
        // arrow stands in for it, so page down covers the whole track and page up nothing.
        TRect t = thumb.IsEmpty() ? Span(ArrowSize(), ArrowSize()) : thumb;
        TRect page = Pressed == spPageUp ? Span(ArrowSize(), Along(t.TopLeft()))
                                         : Span(Kind == sbHorizontal ? t.Right : t.Bottom, Length() - ArrowSize());
        canvas.Brush.Color = cl3DDkShadow;
        if (PressedInside)
            canvas.FillRect(page);
    }
}

} // namespace platform
