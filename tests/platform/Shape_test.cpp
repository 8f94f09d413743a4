/*
 * Draws shapes on a lime form and reads single pixels back to pin down where the outline, the
 * filling and the background lie. TShapeScene builds the form and the shape, applies the settings
 * and pumps messages until they are painted, so a test can read pixels at once. Later changes need
 * another pump before they show. Points count from the shape's own corner, and those outside it
 * read the form around it.
 */
#include <platform/testing/Testing.h>
#include <platform/ui/Shape.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace platform;
namespace pt = platform::testing;

namespace {

// None of the pens and brushes used here has this colour, so finding it proves that the shape left
// the pixel uncovered.
constexpr TColor Background = clLime;

struct TShapeScene {
    std::unique_ptr<TForm> Form = pt::CreateForm(200, 150);
    TShape* Shape = new TShape(Form.get());
    TShapeScene(TRect bounds, TShapeType kind, TPen pen = {}, TBrush brush = {.Color = clYellow})
    {
        Form->SetColor(Background);
        Shape->SetParent(Form.get());
        Shape->SetBoundsRect(bounds);
        Shape->SetShape(kind);
        Shape->SetPen(pen);
        Shape->SetBrush(brush);
        pt::PumpUntilIdle();
    }
    TColor At(int32_t x, int32_t y) { return pt::PixelAt(*Shape, x, y); }
};

} // namespace

TEST(Shape, StartsAsAWhiteRectangleWithABlackOutline)
{
    // No owner, parent or form is needed, because only the starting property values are read.
    TShape shape(nullptr);
    EXPECT_EQ(shape.GetShape(), stRectangle);
    EXPECT_EQ(shape.GetBoundsRect(), Rect(0, 0, 65, 65));
    EXPECT_EQ(shape.GetPen().Color, clBlack);
    EXPECT_EQ(shape.GetPen().Width, 1);
    EXPECT_EQ(shape.GetPen().Style, psSolid);
    EXPECT_EQ(shape.GetBrush().Color, clWhite);
    EXPECT_EQ(shape.GetBrush().Style, bsSolid);
}

TEST(Shape, RectanglesFollowTheRectangleRule)
{
    struct Case {
        const char* Name;
        TPen Pen;
        TBrush Brush;
        TPoint At;
        TColor Expected;
    };
    const TPen thin{.Color = clRed}, thick{.Color = clRed, .Width = 3}, none{.Style = psClear};
    const TBrush solid{.Color = clYellow}, clear{.Style = bsClear};
    // The shape is 20 x 12, so its last pixel is (19, 11), and column 20 and row 12 belong to the
    // form. A pen of 3 takes columns 0 to 2 and 17 to 19 and rows 0 to 2 and 9 to 11, which makes
    // (3, 3) the first filled pixel.
    const Case cases[] = {
        {"top-left corner is outline", thin, solid, {0, 0}, clRed},
        {"bottom-right corner is the last pixel inside", thin, solid, {19, 11}, clRed},
        {"the right edge is excluded", thin, solid, {20, 5}, Background},
        {"the bottom edge is excluded", thin, solid, {5, 12}, Background},
        {"inside the one-pixel pen", thin, solid, {1, 1}, clYellow},
        {"a thick pen lies inside the edges", thick, solid, {2, 2}, clRed},
        {"inside the thick pen", thick, solid, {3, 3}, clYellow},
        {"thick pen on the far side", thick, solid, {17, 9}, clRed},
        {"a clear pen leaves the brush everywhere", none, solid, {0, 0}, clYellow},
        {"a clear brush shows the parent", thin, clear, {5, 5}, Background},
    };
    for (const Case& c : cases) {
        TShapeScene s(Bounds(10, 10, 20, 12), stRectangle, c.Pen, c.Brush);
        EXPECT_EQ(s.At(c.At.X, c.At.Y), c.Expected) << c.Name;
    }
}

TEST(Shape, SquaresAndCirclesAreTheLargestCentredSquare)
{
    for (TShapeType kind : {stSquare, stRoundSquare, stCircle}) {
        TShapeScene s(Bounds(10, 10, 41, 20), kind);
        // The side is the smaller of 41 and 20, and the spare 21 columns are halved to 10, rounded
        // down. The square covers columns 10 to 29, so 9 and 30 must show the form.
        EXPECT_EQ(s.Shape->GetShapeRect(), Bounds(10, 0, 20, 20)) << kind;
        EXPECT_EQ(s.At(9, 10), Background) << kind;
        EXPECT_EQ(s.At(30, 10), Background) << kind;
        EXPECT_EQ(s.At(10, 10), clBlack) << kind; // the middle of its left side
    }
    TShapeScene tall(Bounds(10, 10, 20, 41), stSquare);
    // The same sum turned on its side: the spare rows are split, and the shape starts at row 10.
    EXPECT_EQ(tall.Shape->GetShapeRect(), Bounds(0, 10, 20, 20));
}

TEST(Shape, RoundShapesAreSymmetricAndTouchTheMiddleOfEverySide)
{
    struct Case {
        TShapeType Kind;
        int32_t Width, Height, PenWidth;
    };
    const Case cases[] = {
        {stEllipse, 40, 24, 1},   {stEllipse, 41, 25, 1},   {stEllipse, 40, 24, 4}, {stCircle, 31, 31, 2},
        {stRoundRect, 40, 24, 1}, {stRoundRect, 33, 17, 2}, {stEllipse, 3, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Kind) + " " + std::to_string(c.Width) + "x" + std::to_string(c.Height));
        TShapeScene s(Bounds(10, 10, c.Width, c.Height), c.Kind, {.Color = clRed, .Width = c.PenWidth});
        const int32_t w = c.Width, h = c.Height;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                // Each pixel is compared with its mirror image in both directions. ASSERT ends the
                // test at the first mismatch, where EXPECT could report hundreds.
                const TColor p = s.At(x, y);
                ASSERT_EQ(p, s.At(w - 1 - x, y)) << x << "," << y;
                ASSERT_EQ(p, s.At(x, h - 1 - y)) << x << "," << y;
            }
        if (std::min(w, h) >= 4) { // smaller ones have no room for a rounded corner
            EXPECT_EQ(s.At(0, 0), Background);
        }
        // With an even width there are two middle columns, and w / 2 is the right one: 20 of 19
        // and 20 for a width of 40. The symmetry shown above covers the other.
        EXPECT_EQ(s.At(w / 2, 0), clRed);
        EXPECT_EQ(s.At(0, h / 2), clRed);
        // The middle is filled only if the pens on both sides leave room. The 3 x 2 ellipse has a
        // width of 3, not more than 2 * 1 + 1, so it is skipped.
        if (w > 2 * c.PenWidth + 1 && h > 2 * c.PenWidth + 1) {
            EXPECT_EQ(s.At(w / 2, h / 2), clYellow);
        }
    }
}

TEST(Shape, PenAndBrushChangesRepaint)
{
    TShapeScene s(Bounds(10, 10, 30, 30), stRectangle);
    s.Shape->SetBrush({.Color = clBlue});
    s.Shape->SetPen({.Color = clFuchsia});
    // The setters only queue a repaint, so the old filling is still there until messages are
    // pumped.
    EXPECT_EQ(s.At(5, 5), clYellow); // queued
    pt::PumpUntilIdle();
    EXPECT_EQ(s.At(5, 5), clBlue);
    EXPECT_EQ(s.At(0, 0), clFuchsia);
    s.Shape->SetShape(stEllipse);
    pt::PumpUntilIdle();
    // The rectangle's outline covered this corner and the ellipse does not, so the form's colour
    // has to come back.
    EXPECT_EQ(s.At(0, 0), Background);
}

TEST(Shape, PensOfAnyWidthStayInsideTheShape)
{
    // Widths below 1 draw like a pen of 1. Huge ones fill the 20 x 10 shape completely but must
    // not spill over its edge. Twice INT32_MAX does not fit in an int32_t, so drawing code that
    // doubles the width has to limit it first.
    for (int32_t width : {-5, 0, 1000, INT32_MAX}) {
        TShapeScene s(Bounds(100, 100, 20, 10), stRoundRect, {.Color = clRed, .Width = width});
        const bool thin = width <= 1;
        EXPECT_EQ(s.At(10, 5), thin ? clYellow : clRed) << width;
        EXPECT_EQ(s.At(20, 5), Background) << width;
    }
}

TEST(Shape, RaisesMouseEventsInItsClientPixels)
{
    TShapeScene s(Bounds(10, 10, 30, 30), stRectangle);
    std::vector<std::string> log;
    s.Shape->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int32_t x, int32_t y) {
        log.push_back(std::string(b == mbRight ? "right" : "left") + " down " + std::to_string(x) + "," +
                      std::to_string(y));
    };
    s.Shape->OnMouseMove = [&](TObject*, TShiftState, int32_t x, int32_t y) {
        log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    };
    // The shape lies at (10, 10) in the form, yet the handlers must receive (3, 4). The release
    // adds no entry because no handler for it is set.
    pt::MouseMove(*s.Shape, {3, 4});
    pt::MouseDown(*s.Shape, {3, 4}, mbRight);
    pt::MouseUp(*s.Shape, {3, 4}, mbRight);
    EXPECT_EQ(log, (std::vector<std::string>{"move 3,4", "right down 3,4"}));
}
