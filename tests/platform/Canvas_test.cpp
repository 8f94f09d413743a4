/*
 * Draws on a 6 x 5 surface and compares the result with a picture written as text, so a failure
 * shows the shape that was really drawn. Most tests start from Canvas6x5, which supplies a white
 * surface, a black pen and a red brush; they then change pen, brush or clip, draw, and pass the
 * surface to Picture. Rectangles and lines leave out their far edge or end point, and drawing
 * outside the clip or surface is dropped. Fixtures are built afresh, inside the loop for
 * table-driven tests, so no case sees another's pixels.
 */
#include <platform/graphics/Bitmap.h>
#include <platform/graphics/Canvas.h>

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

// Pictures of small surfaces, one character per pixel: '.' white, '#' black (the pen),
// 'o' red (the brush), '?' anything else. Rows are separated by '|'.
std::string Picture(const TSurface& s)
{
    // The separator goes between rows, not after the last, so a 6 x 5 surface gives 30 characters
    // and 4 bars.
    std::string out;
    for (int32_t y = 0; y < s.Height; ++y) {
        if (y)
            out += '|';
        for (int32_t x = 0; x < s.Width; ++x) {
            const uint32_t p = s.Row(y)[x];
            out += p == 0xFFFFFF ? '.' : p == 0x000000 ? '#' : p == 0xFF0000 ? 'o' : '?';
        }
    }
    return out;
}

// Surface is declared before Canvas and so is destroyed after it, which keeps the canvas's target
// alive for as long as the canvas.
struct Canvas6x5 {
    TSurface Surface;
    TCanvas Canvas;
    Canvas6x5()
    {
        Surface.Resize(6, 5, 0xFFFFFF);
        Canvas.SetTarget(&Surface);
        Canvas.Pen.Color = clBlack;
        Canvas.Brush.Color = clRed;
    }
};

} // namespace

TEST(TCanvas, RectangleCoversLeftTopAndExcludesRightBottom)
{
    struct Case {
        TRect r;
        TPenStyle pen;
        TBrushStyle brush;
        int32_t penWidth;
        const char* picture;
    };
    // Rectangle {1, 1, 5, 4} covers columns 1 to 4 and rows 1 to 3. With a clear pen the fill
    // takes over the outline's pixels too. The width 2 outline grows inwards, leaving only columns
    // 2 and 3 of row 2 for the brush. The case off the surface keeps its true edges at column 2
    // and row 1 rather than gaining an outline where it is cut.
    const Case cases[] = {
        {{1, 1, 5, 4}, psSolid, bsSolid, 1, "......|.####.|.#oo#.|.####.|......"},
        {{5, 4, 1, 1}, psSolid, bsSolid, 1, "......|.####.|.#oo#.|.####.|......"}, // corners swapped
        {{0, 0, 2, 2}, psSolid, bsSolid, 1, "##....|##....|......|......|......"}, // 2x2: all outline
        {{1, 1, 5, 4}, psSolid, bsClear, 1, "......|.####.|.#..#.|.####.|......"},
        {{1, 1, 5, 4}, psClear, bsSolid, 1, "......|.oooo.|.oooo.|.oooo.|......"},
        {{0, 0, 6, 5}, psSolid, bsSolid, 2, "######|######|##oo##|######|######"},
        {{2, 1, 2, 4}, psSolid, bsSolid, 1, "......|......|......|......|......"}, // empty
        {{-2, -2, 3, 2}, psSolid, bsSolid, 1, "oo#...|###...|......|......|......"}, // off the surface
    };
    for (const Case& c : cases) {
        Canvas6x5 f;
        f.Canvas.Pen.Style = c.pen;
        f.Canvas.Pen.Width = c.penWidth;
        f.Canvas.Brush.Style = c.brush;
        f.Canvas.Rectangle(c.r);
        EXPECT_EQ(Picture(f.Surface), c.picture) << c.r.Left << "," << c.r.Top << "," << c.r.Right << "," << c.r.Bottom;
    }
}

TEST(TCanvas, LineIncludesStartAndExcludesEndInEveryDirection)
{
    struct Case {
        TPoint from, to;
        const char* picture;
    };
    // In the shallow case y is x / 3 rounded: columns 0 to 5 give 0, 0, 1, 1, 1, 2. The steep case
    // steps along y instead, with x = 2y / 5 rounded: 0, 0, 1, 1, 2. Opposite directions differ in
    // which end is left out.
    const Case cases[] = {
        {{1, 2}, {5, 2}, "......|......|.####.|......|......"}, // right
        {{5, 2}, {1, 2}, "......|......|..####|......|......"}, // left
        {{2, 0}, {2, 4}, "..#...|..#...|..#...|..#...|......"}, // down
        {{2, 4}, {2, 0}, "......|..#...|..#...|..#...|..#..."}, // up
        {{0, 0}, {4, 4}, "#.....|.#....|..#...|...#..|......"}, // down-right
        {{4, 4}, {0, 0}, "......|.#....|..#...|...#..|....#."}, // up-left
        {{4, 0}, {0, 4}, "....#.|...#..|..#...|.#....|......"}, // down-left
        {{0, 4}, {4, 0}, "......|...#..|..#...|.#....|#....."}, // up-right
        {{0, 0}, {6, 2}, "##....|..###.|.....#|......|......"}, // shallow: y rounds to nearest
        {{0, 0}, {2, 5}, "#.....|#.....|.#....|.#....|..#..."}, // steep
        {{3, 3}, {3, 3}, "......|......|......|......|......"}, // zero length draws nothing
    };
    for (const Case& c : cases) {
        Canvas6x5 f;
        f.Canvas.MoveTo(c.from.X, c.from.Y);
        f.Canvas.LineTo(c.to.X, c.to.Y);
        EXPECT_EQ(Picture(f.Surface), c.picture) << c.from.X << "," << c.from.Y << " -> " << c.to.X << "," << c.to.Y;
        // The pen rests on the end point although that pixel was not drawn, also for a line of
        // zero length.
        EXPECT_EQ(f.Canvas.PenPos, c.to);
    }
}

TEST(TCanvas, LinesChainFromThePenPositionAndAClearPenOnlyMoves)
{
    Canvas6x5 f;
    f.Canvas.MoveTo(0, 0);
    // Draws columns 0 to 3 only; pixel (4, 0) is left for the next line.
    f.Canvas.LineTo(4, 0);
    f.Canvas.LineTo(4, 3); // the corner comes from the second line's start
    f.Canvas.Pen.Style = psClear;
    f.Canvas.LineTo(0, 3);
    EXPECT_EQ(Picture(f.Surface), "#####.|....#.|....#.|......|......");
    EXPECT_EQ(f.Canvas.PenPos, Point(0, 3));
}

TEST(TCanvas, WidePensStampASquareOnEveryPointOfTheLine)
{
    Canvas6x5 f;
    f.Canvas.Pen.Width = 3;
    f.Canvas.MoveTo(1, 2);
    f.Canvas.LineTo(4, 2);
    // The line's points are columns 1 to 3 of row 2. A 3 x 3 square centred on each reaches
    // columns 0 to 4 and rows 1 to 3.
    EXPECT_EQ(Picture(f.Surface), "......|#####.|#####.|#####.|......");
}

TEST(TCanvas, FillRectAndFrameRectUseTheBrush)
{
    Canvas6x5 f;
    f.Canvas.FrameRect(Rect(0, 0, 4, 4));
    f.Canvas.Brush.Color = clBlack;
    f.Canvas.FillRect(Rect(1, 1, 3, 3));
    // The brush is still black, so if either call below ignored the clear style, black would show
    // over the red frame or the white margin.
    f.Canvas.Brush.Style = bsClear;
    f.Canvas.FillRect(Rect(0, 0, 6, 5));
    f.Canvas.FrameRect(Rect(0, 0, 6, 5));
    EXPECT_EQ(Picture(f.Surface), "oooo..|o##o..|o##o..|oooo..|......");
}

TEST(TCanvas, OriginAndClipConfineEveryWrite)
{
    TSurface surface;
    surface.Resize(6, 5, 0xFFFFFF);
    TCanvas canvas;
    // The clip is given in surface coordinates, while drawing calls and GetClipRect use
    // coordinates relative to the origin.
    canvas.SetTarget(&surface, {1, 1}, Rect(1, 1, 5, 4)); // a 4x3 control at (1, 1)
    canvas.Brush.Color = clRed;
    // The outline falls outside the clip on all sides, so only the red fill is seen.
    canvas.Rectangle(-1, -1, 10, 10);
    canvas.MoveTo(-3, 1);
    canvas.LineTo(20, 1);
    // This is surface pixel (0, 0) and the next is (5, 1). Both exist on the surface, so it is the
    // clip that must stop them.
    canvas.SetPixels(-1, -1, clBlack);
    canvas.SetPixels(4, 0, clBlack);
    EXPECT_EQ(Picture(surface), "......|.oooo.|.####.|.oooo.|......");
    EXPECT_EQ(canvas.GetPixels(0, 1), clBlack);
    EXPECT_EQ(canvas.GetPixels(-1, 0), CLR_INVALID);
    EXPECT_EQ(canvas.GetPixels(4, 0), CLR_INVALID);
    EXPECT_EQ(canvas.GetClipRect(), Rect(0, 0, 4, 3));
}

TEST(TCanvas, ClipRectNarrowsAndExcludeClipRectCutsHoles)
{
    Canvas6x5 f;
    f.Canvas.SetClipRect(Rect(1, 0, 6, 4));
    f.Canvas.ExcludeClipRect(Rect(2, 1, 4, 3));
    f.Canvas.Brush.Color = clBlack;
    f.Canvas.FillRect(Rect(0, 0, 6, 5));
    EXPECT_EQ(Picture(f.Surface), ".#####|.#..##|.#..##|.#####|......");
    // The hole does not shrink the reported rectangle, which is the clip before exclusions.
    EXPECT_EQ(f.Canvas.GetClipRect(), Rect(1, 0, 6, 4));
    EXPECT_EQ(f.Canvas.GetPixels(2, 1), CLR_INVALID);

    f.Canvas.SetClipRect(Rect(0, 0, 100, 100)); // never beyond the target
    // Columns and rows outside the earlier clip are back, so a new clip replaces the old one and
    // is cut only to the target.
    EXPECT_EQ(f.Canvas.GetClipRect(), Rect(0, 0, 6, 5));
}

TEST(TCanvas, NullSurfaceDrawsNothingAndReadsInvalid)
{
    TCanvas canvas;
    canvas.Rectangle(0, 0, 10, 10);
    canvas.LineTo(5, 5);
    canvas.SetPixels(0, 0, clBlack);
    EXPECT_EQ(canvas.GetPixels(0, 0), CLR_INVALID);
    EXPECT_TRUE(canvas.GetClipRect().IsEmpty());
    // The pen position moves even when there is nothing to draw on.
    EXPECT_EQ(canvas.PenPos, Point(5, 5));
}

TEST(TCanvas, PixelsResolveSystemColoursAndConvertToSurfaceOrder)
{
    Canvas6x5 f;
    f.Canvas.SetPixels(0, 0, RGB(0x12, 0x34, 0x56));
    f.Canvas.SetPixels(1, 0, clBtnFace);
    // RGB puts red in the lowest byte, making 0x563412, while the surface keeps red highest.
    EXPECT_EQ(f.Surface.Row(0)[0], 0x123456u);
    EXPECT_EQ(f.Canvas.GetPixels(0, 0), RGB(0x12, 0x34, 0x56));
    // A system colour is stored resolved, so reading it gives the actual RGB value and not the
    // symbolic constant.
    EXPECT_EQ(f.Canvas.GetPixels(1, 0), ColorToRGB(clBtnFace));
}

TEST(TCanvas, CopyRectWithinOneCanvasReadsBeforeWriting)
{
    Canvas6x5 f;
    f.Canvas.MoveTo(0, 1);
    f.Canvas.LineTo(4, 1);
    f.Canvas.CopyRect(Rect(1, 1, 6, 3), f.Canvas, Rect(0, 0, 5, 2)); // down-right by one, overlapping
    // Copying row by row in place would whiten most of row 1 before it was read for row 2, leaving
    // one black pixel there instead of four.
    EXPECT_EQ(Picture(f.Surface), "......|#.....|.####.|......|......");

    Canvas6x5 g; // from another canvas; source pixels outside the source surface are skipped
    g.Canvas.FillRect(Rect(0, 0, 6, 5));
    g.Canvas.CopyRect(Rect(0, 0, 6, 5), f.Canvas, Rect(3, 2, 9, 7));
    // Only source columns 3 to 5 and rows 2 to 4 exist, so a 3 x 3 block is copied and the rest of
    // the target stays red.
    EXPECT_EQ(Picture(g.Surface), "##.ooo|...ooo|...ooo|oooooo|oooooo");
    // The target is 1 x 9 and the source 8 x 1, so one pixel is copied, (1, 2) to (5, 0). The next
    // call pairs 6 x 1 with 2 x 7 and copies 2 x 1.
    g.Canvas.CopyRect(Rect(5, 0, 6, 9), f.Canvas, Rect(1, 2, 9, 3)); // the smaller size wins
    g.Canvas.CopyRect(Rect(3, 3, 9, 4), f.Canvas, Rect(1, 2, 3, 9));
    EXPECT_EQ(Picture(g.Surface), "##.oo#|...ooo|...ooo|ooo##o|oooooo");
}

TEST(TCanvas, DrawHonoursTheBitmapTransparency)
{
    TBitmap bitmap;
    bitmap.SetSize(3, 2);
    bitmap.GetCanvas().SetPixels(1, 0, clBlack);
    bitmap.GetCanvas().SetPixels(0, 1, clRed);
    Canvas6x5 f;
    f.Canvas.Brush.Color = clBlack;
    // A black top row makes white pixels visible if the last Draw fails to skip them.
    f.Canvas.FillRect(Rect(0, 0, 6, 1));

    f.Canvas.Draw(4, 3, bitmap); // opaque, clipped at the right edge
    bitmap.SetTransparent(true); // tmAuto: the bottom-left pixel (red)
    f.Canvas.Draw(0, 1, bitmap);
    // An explicit colour takes over from the automatic one: white is now skipped and red is drawn,
    // at (2, 1).
    bitmap.SetTransparentColor(clWhite);
    f.Canvas.Draw(2, 0, bitmap);
    EXPECT_EQ(Picture(f.Surface), "######|.#o...|......|.....#|....o.");
}

TEST(TCanvas, StretchDrawTakesThePixelUnderEachCentreWithinClipAndTransparency)
{
    TBitmap bitmap; // #o|o#
    bitmap.SetSize(2, 2);
    bitmap.GetCanvas().SetPixels(0, 0, clBlack);
    bitmap.GetCanvas().SetPixels(1, 0, clRed);
    bitmap.GetCanvas().SetPixels(0, 1, clRed);
    bitmap.GetCanvas().SetPixels(1, 1, clBlack);
    struct Case {
        const char* Name;
        TRect Dest;
        TRect Clip; // empty: none
        bool Transparent;
        const char* Picture;
    };
    // For 5 columns from 2, the centres (x + 0.5) * 2 / 5 are 0.2, 0.6, 1.0, 1.4, 1.8, giving
    // source columns 0, 0, 1, 1, 1. Scaling uses the full target even where part is hidden: in the
    // case partly off the surface, columns -2 and -1 use up source column 0, so only column 1 is
    // seen.
    const Case cases[] = {
        {"up to 5 x 3", Rect(0, 0, 5, 3), {}, false, "##ooo.|oo###.|oo###.|......|......"},
        {"clipped and transparent (red)", Rect(0, 0, 6, 5), Rect(0, 0, 3, 5), true,
         "###...|###...|......|......|......"},
        {"down to one pixel: the one under its centre",
         Rect(5, 4, 6, 5),
         {},
         false,
         "......|......|......|......|.....#"},
        {"partly off the surface", Rect(-2, -1, 2, 3), {}, false, "oo....|##....|##....|......|......"},
        {"an empty rectangle draws nothing", Rect(3, 3, 3, 5), {}, false, "......|......|......|......|......"},
    };
    for (const Case& c : cases) {
        Canvas6x5 f;
        if (!c.Clip.IsEmpty())
            f.Canvas.SetClipRect(c.Clip);
        // The bitmap is shared by all cases, so the flag is set each time, also back to false. The
        // colour skipped is the bottom-left pixel's, red.
        bitmap.SetTransparent(c.Transparent);
        f.Canvas.StretchDraw(c.Dest, bitmap);
        EXPECT_EQ(Picture(f.Surface), c.Picture) << c.Name;
    }
    // A bitmap without pixels has nothing to sample, so stretching it must leave the surface
    // untouched.
    TBitmap empty;
    Canvas6x5 f;
    f.Canvas.StretchDraw(Rect(0, 0, 6, 5), empty);
    EXPECT_EQ(Picture(f.Surface), "......|......|......|......|......");
}
