#include <platform/ui/Shape.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A rectangle whose corners are quarters of an ellipse with semi-axes RadiusX and RadiusY
// (0: square corners; half the sides: an ellipse).
struct TRoundedBox {
    TRect Box;
    double RadiusX = 0;
    double RadiusY = 0;

    // The same shape Inset pixels further in on every side.
    TRoundedBox Inside(int32_t Inset) const
    {
        TRect r = Box;
        InflateRect(r, -Inset, -Inset);
        return {r.IsEmpty() ? TRect{} : r, std::max(0.0, RadiusX - Inset), std::max(0.0, RadiusY - Inset)};
    }

    // The columns of row Y that the shape covers, as [Left, Right); empty outside it. Rows are
    // measured from the nearer edge, so the shape is symmetric top to bottom and left to right.
    TRect Row(int32_t Y) const
    {
        if (Box.IsEmpty() || Y < Box.Top || Y >= Box.Bottom)
            return {};
        const double fromEdge = std::min(Y - Box.Top, Box.Bottom - 1 - Y) + 0.5;
        int32_t inset = 0;
        if (RadiusX > 0 && RadiusY > 0 && fromEdge < RadiusY) {
            const double d = (RadiusY - fromEdge) / RadiusY;
            inset = static_cast<int32_t>(std::floor(RadiusX - RadiusX * std::sqrt(1 - d * d) + 0.5));
        }
        return {Box.Left + inset, Y, Box.Right - inset, Y + 1};
    }
};

void FillSpan(TCanvas& Canvas, int32_t Left, int32_t Right, int32_t Y, TColor Color)
{
    if (Left >= Right)
        return;
    Canvas.Brush = {Color, bsSolid};
    Canvas.FillRect({Left, Y, Right, Y + 1});
}

// Each row: the outline is the outer shape's span less the inner one's, the fill the inner span.
void DrawRoundedBox(TCanvas& Canvas, const TRoundedBox& Outer, const TPen& Pen, const TBrush& Brush)
{
    // A pen wider than the shape only makes it all outline (and must not overflow the insets).
    const int32_t widest = std::max(Outer.Box.Width(), Outer.Box.Height());
    const int32_t penWidth = Pen.Style == psClear ? 0 : std::clamp(Pen.Width, 1, std::max(widest, 1));
    const TRoundedBox inner = Outer.Inside(penWidth);
    for (int32_t y = Outer.Box.Top; y < Outer.Box.Bottom; ++y) {
        const TRect out = Outer.Row(y);
        const TRect in = inner.Row(y);
        if (penWidth > 0 && in.IsEmpty())
            FillSpan(Canvas, out.Left, out.Right, y, Pen.Color);
        if (in.IsEmpty())
            continue;
        if (penWidth > 0) {
            FillSpan(Canvas, out.Left, in.Left, y, Pen.Color);
            FillSpan(Canvas, in.Right, out.Right, y, Pen.Color);
        }
        if (Brush.Style != bsClear)
            FillSpan(Canvas, in.Left, in.Right, y, Brush.Color);
    }
}

} // namespace

const TClassInfo TShape::ClassInfo = MakeClassInfo<TShape>(
    "TShape", &TControl::ClassInfo,
    {TPublished<TShape>::Enumeration(
        "Shape", {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"},
        &TShape::GetShape, &TShape::SetShape, stRectangle)});

namespace {

const TClassRegistration Registration(TShape::ClassInfo);

} // namespace

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner)
{
    ControlStyle &= ~csSetCaption;
    SetBounds(0, 0, 65, 65);
}

void TShape::SetShape(TShapeType Value)
{
    if (Shape == Value)
        return;
    Shape = Value;
    Invalidate();
}

void TShape::SetPen(const TPen& Value)
{
    Pen = Value;
    Invalidate();
}

void TShape::SetBrush(const TBrush& Value)
{
    Brush = Value;
    Invalidate();
}

TRect TShape::GetShapeRect() const
{
    const TRect client = GetClientRect();
    if (Shape != stSquare && Shape != stRoundSquare && Shape != stCircle)
        return client;
    const int32_t side = std::min(client.Width(), client.Height());
    return Bounds((client.Width() - side) / 2, (client.Height() - side) / 2, side, side);
}

void TShape::Paint()
{
    const TRect box = GetShapeRect();
    TRoundedBox shape{box};
    switch (Shape) {
    case stRoundRect:
    case stRoundSquare: // corners a quarter of the shorter side across
        shape.RadiusX = shape.RadiusY = std::min(box.Width(), box.Height()) / 8.0;
        break;
    case stEllipse:
    case stCircle:
        shape.RadiusX = box.Width() / 2.0;
        shape.RadiusY = box.Height() / 2.0;
        break;
    default: break;
    }
    TCanvas& canvas = GetCanvas();
    TCanvasStateSaver saved(canvas);
    DrawRoundedBox(canvas, shape, Pen, Brush);
}

} // namespace platform
