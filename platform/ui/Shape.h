// TShape: a windowless geometric shape (rectangle, square, rounded rectangle or square, ellipse,
// circle) filling its bounds, outlined with its pen and filled with its brush.
#pragma once

#include <platform/graphics/GraphicsObjects.h>
#include <platform/ui/GraphicControl.h>

#include <cstdint>

namespace platform {

enum TShapeType : uint8_t { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
public:
    // Publishes Shape (default stRectangle). The pen and brush are set from code.
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    // A 65 x 65 rectangle with a black pen one pixel wide and a white brush.
    explicit TShape(TComponent* AOwner);

    TShapeType GetShape() const { return Shape; }
    void SetShape(TShapeType Value);
    // The outline: Pen.Width pixels inside the shape's edge (a clear pen draws none). Setting it
    // repaints: SetPen({.Color = clRed}) gives a red pen one pixel wide.
    const TPen& GetPen() const { return Pen; }
    void SetPen(const TPen& Value);
    // The inside (a clear brush leaves what lies behind). Setting it repaints.
    const TBrush& GetBrush() const { return Brush; }
    void SetBrush(const TBrush& Value);

    // Where the shape lies in client pixels: the whole client area, or for squares and circles
    // the largest centred square in it.
    TRect GetShapeRect() const;

protected:
    // Rectangles follow the canvas's rectangle rule (left and top edges covered, right and bottom
    // ones not); the rounded shapes are drawn row by row inside the same rectangle.
    void Paint() override;

private:
    TShapeType Shape = stRectangle;
    TPen Pen;
    TBrush Brush;
};

} // namespace platform
