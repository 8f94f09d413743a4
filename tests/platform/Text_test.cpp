/*
 * Draws text on a small in-memory surface and judges the result by counting pixels, so no
 * reference images are needed. TextFixture supplies a white surface with black text and a red
 * brush, and Survey sorts the pixels into ink, background, other colours and damage outside a box.
 * Expected boxes and rows come from the same canvas's extents and font metrics, so the tests hold
 * for whichever font is installed.
 */
#include <platform/graphics/Canvas.h>
#include <platform/graphics/Text.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Counts of pixels by colour inside and outside a box of a surface.
struct Census {
    int Ink = 0, Background = 0, Other = 0, Outside = 0;
};

// Inside the box ink is tested before background, so the two colours must differ for the counts to
// mean anything. Outside it a pixel counts only if it no longer has the untouched colour.
Census Survey(const TSurface& s, const TRect& box, uint32_t ink, uint32_t background, uint32_t untouched)
{
    Census c;
    for (int32_t y = 0; y < s.Height; ++y)
        for (int32_t x = 0; x < s.Width; ++x) {
            const uint32_t p = s.Row(y)[x];
            if (!box.Contains({x, y}))
                c.Outside += p != untouched;
            else
                (p == ink ? c.Ink : p == background ? c.Background : c.Other)++;
        }
    return c;
}

struct TextFixture {
    // Declared before Canvas so that it is destroyed after it: the canvas keeps a pointer to this
    // surface as its target.
    TSurface Surface;
    TCanvas Canvas;
    TextFixture()
    {
        Surface.Resize(120, 40, 0xFFFFFF);
        Canvas.SetTarget(&Surface);
        Canvas.Font.SetColor(clBlack);
        Canvas.Brush.Color = clRed;
    }
};

} // namespace

TEST(Text, ClassicNamesResolveToInstalledFaces)
{
    TFont sans, arial, serif, bold;
    arial.SetName("Arial");
    serif.SetName("MS Serif");
    bold.SetStyle(fsBold);
    for (const TFont* f : {&sans, &arial, &serif, &bold})
        EXPECT_FALSE(GetFontFile(f->GetHandle()).empty()) << f->GetName();
    EXPECT_NE(GetFontFile(serif.GetHandle()), GetFontFile(arial.GetHandle()));
    EXPECT_NE(GetFontFile(bold.GetHandle()), GetFontFile(sans.GetHandle()));
}

TEST(Text, ExtentAddsAdvancesAndUsesTheLineHeight)
{
    TextFixture f;
    const TSize ab = f.Canvas.TextExtent("Ab");
    EXPECT_GT(ab.cx, 0);
    // Holds only while advances are added without kerning between the pair.
    EXPECT_EQ(ab.cx, f.Canvas.TextWidth("A") + f.Canvas.TextWidth("b"));
    EXPECT_EQ(ab.cy, GetFontMetrics(f.Canvas.Font.GetHandle()).Height());
    // Empty text has no width but keeps the full line height.
    EXPECT_EQ(f.Canvas.TextExtent(""), (TSize{0, ab.cy}));
    EXPECT_GE(ab.cy, 11); // an 8-point line is at least the character height

    const int32_t small = f.Canvas.TextWidth("Wide text");
    f.Canvas.Font.SetHeight(-22);
    EXPECT_GT(f.Canvas.TextWidth("Wide text"), small * 3 / 2);
    EXPECT_GT(f.Canvas.TextHeight("x"), ab.cy * 3 / 2);
}

// Heights come from stored forms too: the extremes are drawn at the nearest sane size, never
// negated past the range or rasterised at millions of pixels.
TEST(Text, ExtremeHeightsAreHeldToASaneSize)
{
    TextFixture f;
    // INT32_MIN has no positive counterpart in 32 bits, while INT32_MIN + 1 is the lowest value
    // that can be negated, so the first two entries sit on either side of that edge.
    for (int32_t height : {INT32_MIN, INT32_MIN + 1, -100000, 100000, INT32_MAX}) {
        f.Canvas.Font.SetHeight(height);
        const TSize extent = f.Canvas.TextExtent("Ab");
        EXPECT_GT(extent.cy, 0) << height;
        EXPECT_LE(extent.cy, 4096) << height;
        f.Canvas.TextOut(0, 0, "Ab"); // clipped to the surface
    }
}

TEST(Text, TextOutStaysInItsBoxOpaqueOrTransparent)
{
    for (TBrushStyle style : {bsSolid, bsClear}) {
        TextFixture f;
        f.Canvas.Brush.Style = style;
        f.Canvas.TextOut(7, 5, "Hello, Wg");
        const TSize extent = f.Canvas.TextExtent("Hello, Wg");
        // With a clear brush the background is the untouched white, so Background then counts
        // pixels the text left alone. Other must be 0 in both styles, which rules out blended edge
        // shades.
        const Census c = Survey(f.Surface, Bounds(7, 5, extent.cx, extent.cy), 0x000000,
                                style == bsSolid ? 0xFF0000 : 0xFFFFFF, 0xFFFFFF);
        EXPECT_GT(c.Ink, 20);
        EXPECT_GT(c.Background, c.Ink);
        EXPECT_EQ(c.Other, 0);
        EXPECT_EQ(c.Outside, 0);
        EXPECT_EQ(f.Canvas.PenPos, Point(7 + extent.cx, 5));
    }
}

TEST(Text, TextRectFillsTheRectangleAndClipsTheGlyphs)
{
    TextFixture f;
    // The text starts at y 2, two rows above the rectangle, and runs past its right edge, so
    // clipping is needed at both. Ink and background together must fill all 20 * 8 = 160 pixels.
    const TRect r = Rect(10, 4, 30, 12); // narrower and shorter than the text
    f.Canvas.TextRect(r, 12, 2, "MMMMMMMM");
    const Census c = Survey(f.Surface, r, 0x000000, 0xFF0000, 0xFFFFFF);
    EXPECT_GT(c.Ink, 10);
    EXPECT_EQ(c.Other, 0);
    EXPECT_EQ(c.Outside, 0);
    EXPECT_EQ(c.Ink + c.Background, r.Width() * r.Height());
}

TEST(Text, UnderlineRunsAcrossTheTextBelowTheBaseline)
{
    TextFixture f;
    f.Canvas.Brush.Style = bsClear;
    f.Canvas.Font.SetStyle(fsUnderline);
    f.Canvas.TextOut(3, 3, "a b");
    const int32_t width = f.Canvas.TextWidth("a b");
    // Neither letter descends below the baseline and the middle character is a space, so an
    // unbroken black row here can only be the underline. The pixel at 3 + width must stay white,
    // as the line ends with the text.
    const int32_t row = 3 + GetFontMetrics(f.Canvas.Font.GetHandle()).Ascent + 1;
    for (int32_t x = 3; x < 3 + width; ++x)
        EXPECT_EQ(f.Surface.Row(row)[x], 0u) << x;
    EXPECT_EQ(f.Surface.Row(row)[3 + width], 0xFFFFFFu);
}
