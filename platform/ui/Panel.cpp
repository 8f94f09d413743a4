/*
 * Measures and paints a panel's frame, and passes every frame change on to layout and painting.
 * The setters for bevels and border store a changed value and go through FrameChanged, which
 * realigns the children and repaints. FrameWidth is the one sum of the frame's parts;
 * GetInsideRect and AdjustClientRect both shrink by it. Paint draws the same parts from the
 * outside in, so a new part has to be added to both FrameWidth and Paint, or children and caption
 * no longer meet the drawn edge.
 */
#include <platform/graphics/Frame3D.h>
#include <platform/graphics/Gdi.h>
#include <platform/ui/ControlText.h>
#include <platform/ui/Panel.h>

#include <algorithm>

namespace platform {

namespace {

// Widths beyond any screen cannot show more than a full frame, and stay clear of overflow.
constexpr int32_t MaxFrameWidth = 32767;
// Has to equal what DrawEdge takes off each side for EDGE_SUNKEN in Paint: one pixel outer and one
// pixel inner edge.
constexpr int32_t SingleBorderWidth = 2;

// A bevel of Width pixels just inside R, which shrinks past it; bvNone draws nothing.
void DrawBevel(TCanvas& Canvas, TRect& R, TBevelCut Cut, int32_t Width, TColor Face)
{
    // Frame3D takes the top and left colour first, so lowered and raised differ just in the order
    // of the same two colours.
    switch (Cut) {
    case bvNone: break;
    case bvLowered: Frame3D(Canvas, R, clBtnShadow, clBtnHighlight, Width); break;
    case bvRaised: Frame3D(Canvas, R, clBtnHighlight, clBtnShadow, Width); break;
    case bvSpace: Frame3D(Canvas, R, Face, Face, Width); break;
    }
}

} // namespace

const TClassInfo TCustomPanel::ClassInfo = MakeClassInfo<TCustomPanel>("TCustomPanel", &TWinControl::ClassInfo);

// The names of each bevel enumeration stand in the order of TBevelCut's values, and the last value
// of each entry repeats the member's initial value in the header. Change them together.
const TClassInfo TPanel::ClassInfo = MakeClassInfo<TPanel>(
    "TPanel", &TCustomPanel::ClassInfo,
    {
        TPublished<TPanel>::Enumeration("Alignment", {"taLeftJustify", "taRightJustify", "taCenter"},
                                        &TPanel::GetAlignment, &TPanel::SetAlignment, taCenter),
        TPublished<TPanel>::Enumeration("BevelInner", {"bvNone", "bvLowered", "bvRaised", "bvSpace"},
                                        &TPanel::GetBevelInner, &TPanel::SetBevelInner, bvNone),
        TPublished<TPanel>::Enumeration("BevelOuter", {"bvNone", "bvLowered", "bvRaised", "bvSpace"},
                                        &TPanel::GetBevelOuter, &TPanel::SetBevelOuter, bvRaised),
        TPublished<TPanel>::Integer("BevelWidth", &TPanel::GetBevelWidth, &TPanel::SetBevelWidth, 1),
        TPublished<TPanel>::Enumeration("BorderStyle", {"bsNone", "bsSingle"}, &TPanel::GetBorderStyle,
                                        &TPanel::SetBorderStyle, bsNone),
        TPublished<TPanel>::Integer("BorderWidth", &TPanel::GetBorderWidth, &TPanel::SetBorderWidth, 0),
        TPublished<TPanel>::String("Caption", &TPanel::GetCaption, &TPanel::SetCaption, ""),
        TPublished<TPanel>::Color("Color", &TPanel::GetColor, &TPanel::SetColor, clBtnFace,
                                  [](TPanel& p) { return !p.GetParentColor(); }),
    });

namespace {

// Stays below TPanel::ClassInfo: objects in one source file are initialised from top to bottom.
const TClassRegistration Registration(TPanel::ClassInfo);

} // namespace

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    // Assigned rather than added to, so the list has to name every style the panel needs.
    ControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csOpaque | csDoubleClicks;
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

void TCustomPanel::SetBevelInner(TBevelCut Value)
{
    if (BevelInner == Value)
        return;
    BevelInner = Value;
    FrameChanged();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value)
{
    if (BevelOuter == Value)
        return;
    BevelOuter = Value;
    FrameChanged();
}

void TCustomPanel::SetBevelWidth(int32_t Value)
{
    // Clamped before the comparison: 0 on a panel of width 1 becomes 1 and counts as no change.
    Value = std::clamp(Value, 1, MaxFrameWidth);
    if (BevelWidth == Value)
        return;
    BevelWidth = Value;
    FrameChanged();
}

void TCustomPanel::SetBorderWidth(int32_t Value)
{
    Value = std::clamp(Value, 0, MaxFrameWidth);
    if (BorderWidth == Value)
        return;
    BorderWidth = Value;
    FrameChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value)
{
    if (BorderStyle == Value)
        return;
    BorderStyle = Value;
    FrameChanged();
}

void TCustomPanel::SetAlignment(TAlignment Value)
{
    if (Alignment == Value)
        return;
    Alignment = Value;
    // The caption moves but the frame does not, so the children need no realigning.
    Invalidate();
}

void TCustomPanel::FrameChanged()
{
    Realign();
    Invalidate();
}

int32_t TCustomPanel::FrameWidth() const
{
    // A bvSpace bevel counts like a drawn one. With bsSingle, two bevels of width 3 and a border
    // of 4, the sum is 2 + 3 + 4 + 3 = 12. The largest sum, 2 + 3 * 32767 = 98303, fits easily.
    return (BorderStyle == bsSingle ? SingleBorderWidth : 0) + (BevelOuter != bvNone ? BevelWidth : 0) + BorderWidth +
           (BevelInner != bvNone ? BevelWidth : 0);
}

TRect TCustomPanel::GetInsideRect() const
{
    TRect r = GetClientRect();
    InflateRect(r, -FrameWidth(), -FrameWidth());
    // A client area of 185 x 41 with the default frame gives 1, 1 to 184, 40. A frame that leaves
    // no face gives the zero rectangle instead of one turned inside out.
    return r.IsEmpty() ? TRect{} : r;
}

void TCustomPanel::AdjustClientRect(TRect& Rect)
{
    TCustomControl::AdjustClientRect(Rect);
    InflateRect(Rect, -FrameWidth(), -FrameWidth());
}

void TCustomPanel::Paint()
{
    TCanvas& canvas = GetCanvas();
    TCanvasStateSaver saved(canvas);
    TRect r = GetClientRect();
    // BF_ADJUST shrinks r past the edge, so the outer bevel starts inside it.
    if (BorderStyle == bsSingle)
        DrawEdge(canvas.GetHandle(), r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    DrawBevel(canvas, r, BevelOuter, BevelWidth, GetColor());
    DrawBevel(canvas, r, bvSpace, BorderWidth, GetColor());
    DrawBevel(canvas, r, BevelInner, BevelWidth, GetColor());
    if (r.IsEmpty())
        return;
    canvas.Brush = {GetColor(), bsSolid};
    canvas.FillRect(r);
    DrawControlText(canvas, GetCaption(), r, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | AlignmentFormat(Alignment),
                    GetEnabled());
}

} // namespace platform
