/*
 * Calls the GDI-style functions on an in-memory surface and checks return values and the resulting
 * pixels. DcFixture ties a surface, a canvas and its device context together; Picture turns a
 * small surface into text for exact comparison, and BoxOf finds the extent of one colour where
 * exact glyph shapes do not matter. Surface pixels are 0xRRGGBB, whereas a TColor made by RGB
 * keeps red in its low byte, so clRed shows up as 0xFF0000.
 */
#include <platform/graphics/Gdi.h>
#include <platform/graphics/Text.h>

#include <gtest/gtest.h>

#include <map>

using namespace platform;

namespace {

BITMAPINFO Info(int32_t width, int32_t height, uint16_t bits = 32, uint16_t planes = 1)
{
    BITMAPINFO info{};
    // The header is 40 bytes long. A positive height means the rows are stored bottom-up, a
    // negative one top-down.
    info.bmiHeader = {40, width, height, planes, bits, BI_RGB, 0, 0, 0, 0, 0};
    return info;
}

// One character per pixel, by the classic grey look's colours; '?' for anything else.
std::string Picture(const TSurface& s)
{
    // Red is not part of the grey look; tests use it as the background so that pixels a call left
    // alone read as 'o'.
    const std::map<uint32_t, char> names = {{0xFFFFFF, 'h'}, {0xDFDFDF, 'l'}, {0xC0C0C0, 'f'},
                                            {0x808080, 's'}, {0x000000, 'd'}, {0xFF0000, 'o'}};
    std::string out;
    for (int32_t y = 0; y < s.Height; ++y) {
        if (y)
            out += '|';
        for (int32_t x = 0; x < s.Width; ++x) {
            auto it = names.find(s.Row(y)[x]);
            out += it == names.end() ? '?' : it->second;
        }
    }
    return out;
}

// The smallest rectangle holding every pixel of `pixel` within `area`; empty when there is none.
TRect BoxOf(const TSurface& s, uint32_t pixel, TRect area = {0, 0, INT32_MAX, INT32_MAX})
{
    // Cuts the default, practically endless area down to the surface, which keeps the loops below
    // inside the pixel rows.
    area = Intersect(area, s.BoundsRect());
    // Starts inside out so that the first match sets all four sides. Right and bottom are
    // exclusive: a single match at (3, 4) gives {3, 4, 4, 5}. With no match the box stays inverted
    // and is returned as a plain TRect{}, which tests can compare against.
    TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t y = area.Top; y < area.Bottom; ++y)
        for (int32_t x = area.Left; x < area.Right; ++x)
            if (s.Row(y)[x] == pixel)
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                       std::max(box.Bottom, y + 1)};
    return box.IsEmpty() ? TRect{} : box;
}

// The member order matters: Dc is initialised from Canvas, which must exist by then, and Canvas is
// destroyed before the Surface it draws on. The handle is taken before the target is set, so the
// device context has to follow the canvas to its later target.
struct DcFixture {
    TSurface Surface;
    TCanvas Canvas;
    HDC Dc;
    DcFixture(int32_t w, int32_t h, uint32_t fill = 0xFFFFFF) : Dc(Canvas.GetHandle())
    {
        Surface.Resize(w, h, fill);
        Canvas.SetTarget(&Surface);
    }
};

} // namespace

TEST(Gdi, CreateDIBSectionAcceptsOnly32BitSectionsOfRealSize)
{
    // Zero sizes, a negative width, 24 bits and two planes must all fail. 65536 x 65536 pixels of
    // 4 bytes make 2^34 bytes, which a 32-bit size cannot express.
    const struct {
        BITMAPINFO info;
        bool ok;
    } cases[] = {
        {Info(3, 2), true},         {Info(3, -2), true},         {Info(0, 2), false},
        {Info(3, 0), false},        {Info(-3, 2), false},        {Info(3, 2, 24), false},
        {Info(3, 2, 32, 2), false}, {Info(65536, 65536), false}, // more than the header's image size can hold
    };
    HDC dc = CreateCompatibleDC(nullptr);
    for (const auto& c : cases) {
        // Starts as a non-null dummy, so a refused call passes only if it clears the pointer
        // itself.
        void* bits = reinterpret_cast<void*>(1);
        HBITMAP dib = CreateDIBSection(dc, &c.info, DIB_RGB_COLORS, &bits, nullptr, 0);
        EXPECT_EQ(dib != nullptr, c.ok) << c.info.bmiHeader.biWidth << "x" << c.info.bmiHeader.biHeight;
        EXPECT_EQ(bits != nullptr, c.ok);
        if (dib) {
            EXPECT_EQ(bits, dib->Pixels.data());
            // Both accepted shapes, 3 x 2 and 3 x -2, hold six pixels, and they start at zero.
            EXPECT_EQ(dib->Pixels, std::vector<uint32_t>(6, 0));
            EXPECT_TRUE(DeleteObject(dib));
        }
    }
    EXPECT_TRUE(GdiFlush());
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(Gdi, StretchDIBitsCopiesOneToOneFromTheBottomOfABottomUpDib)
{
    const BITMAPINFO info = Info(2, 3);
    // Memory rows bottom-up: row 0 is the bottom row on screen.
    const uint32_t bits[] = {0x000000, 0x808080, 0xC0C0C0, 0xDFDFDF, 0xFFFFFF, 0xFF0000};
    // Source y counts from the bottom row, and '.' marks a pixel that stays as it was. In the last
    // case four rows are asked of a three-row DIB: the missing row 3 would be the topmost, so the
    // picture begins one line down, its third column falls outside the DIB, and 3 rows are
    // reported.
    const struct {
        int32_t x, y, w, h, xSrc, ySrc;
        int32_t rows;
        const char* picture;
    } cases[] = {
        {0, 0, 2, 3, 0, 0, 3, "ho..|fl..|ds..|...."}, // the whole DIB, top row first
        {1, 1, 2, 1, 0, 2, 1, "....|.ho.|....|...."}, // source y H - 1: the top row
        {0, 2, 1, 2, 1, 0, 2, "....|....|l...|s..."}, // the bottom two rows of column 1
        {2, 0, 3, 4, 0, 0, 3, "....|..ho|..fl|..ds"}, // source beyond the DIB is not drawn
    };
    for (const auto& c : cases) {
        DcFixture f(4, 4, 0xFF0000);
        EXPECT_EQ(
            StretchDIBits(f.Dc, c.x, c.y, c.w, c.h, c.xSrc, c.ySrc, c.w, c.h, bits, &info, DIB_RGB_COLORS, SRCCOPY),
            c.rows);
        std::string expected = c.picture;
        // The background is red, which Picture prints as 'o'.
        std::replace(expected.begin(), expected.end(), '.', 'o');
        EXPECT_EQ(Picture(f.Surface), expected) << c.x << "," << c.y;
    }
    DcFixture f(4, 4, 0xFF0000);
    // Stretching 2 x 3 to 4 x 6, and any raster operation like BLACKNESS in place of SRCCOPY,
    // yields 0 and draws nothing, as the picture check below confirms.
    EXPECT_EQ(StretchDIBits(f.Dc, 0, 0, 4, 6, 0, 0, 2, 3, bits, &info, DIB_RGB_COLORS, SRCCOPY), 0); // scaling
    EXPECT_EQ(StretchDIBits(f.Dc, 0, 0, 2, 3, 0, 0, 2, 3, bits, &info, DIB_RGB_COLORS, BLACKNESS), 0);
    EXPECT_EQ(Picture(f.Surface), "oooo|oooo|oooo|oooo");
}

TEST(Gdi, NearestColourFollowsTheDeviceDepth)
{
    // At 16 bits, blue 0x56 keeps its top five bits, 0x50, and repeats the highest ones below to
    // give 0x52; green keeps six bits, so 0x34 survives. At 15 bits green has five and becomes
    // 0x31. At 8 bits each channel goes to the nearest multiple of 0x33: 0x12 to 0x00, 0x34 to
    // 0x33, 0x56 to 0x66. At 1 bit the split lies between 0x7F and 0x80.
    const struct {
        int32_t depth;
        TColor in, out;
    } cases[] = {
        {32, RGB(0x12, 0x34, 0x56), RGB(0x12, 0x34, 0x56)},
        {24, 0x29EFE0, 0x29EFE0},
        {16, RGB(0x12, 0x34, 0x56), RGB(0x10, 0x34, 0x52)},
        {15, RGB(0x12, 0x34, 0x56), RGB(0x10, 0x31, 0x52)},
        {8, RGB(0x12, 0x34, 0x56), RGB(0x00, 0x33, 0x66)},
        {4, RGB(200, 10, 10), clRed},
        {4, RGB(150, 140, 130), clGray},
        {1, RGB(0x80, 0x80, 0x80), clWhite},
        {1, RGB(0x7F, 0x7F, 0x7F), clBlack},
        {32, clBtnFace, RGB(0xC0, 0xC0, 0xC0)},
    };
    for (const auto& c : cases) {
        TCanvas canvas;
        canvas.ColorDepth = c.depth;
        EXPECT_EQ(GetNearestColor(canvas.GetHandle(), c.in), c.out) << c.depth << " bits, " << std::hex << c.in;
    }
    EXPECT_EQ(GetNearestColor(nullptr, clRed), CLR_INVALID);
}

TEST(Gdi, DrawEdgeLightsTopLeftAndShadesBottomRight)
{
    // Rows are separated by '|'. A raised edge has an outer ring of 'l' and 'd' and an inner one
    // of 'h' and 's', and the bottom and right sides own the shared corners. BF_MIDDLE fills the
    // centre with 'f'; without it the red centre stays, as in the sunken case. BF_FLAT leaves a
    // single ring of 's'.
    const struct {
        uint32_t edge, flags;
        const char* picture;
    } cases[] = {
        {EDGE_RAISED, BF_RECT | BF_MIDDLE, "lllld|lhhsd|lhfsd|lsssd|ddddd"},
        {EDGE_SUNKEN, BF_RECT, "ssssh|sddlh|sdolh|slllh|hhhhh"},
        {EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_FLAT, "sssss|sfffs|sfffs|sfffs|sssss"},
        {BDR_RAISEDINNER, BF_BOTTOMRIGHT, "oooos|oooos|oooos|oooos|sssss"},
        {BDR_RAISEDINNER, BF_TOPLEFT, "hhhhh|hoooo|hoooo|hoooo|hoooo"},
    };
    for (const auto& c : cases) {
        DcFixture f(5, 5, 0xFF0000);
        TRect r = Rect(0, 0, 5, 5);
        EXPECT_TRUE(DrawEdge(f.Dc, r, c.edge, c.flags));
        EXPECT_EQ(Picture(f.Surface), c.picture) << c.edge << "/" << c.flags;
        // Without BF_ADJUST the caller's rectangle is left alone.
        EXPECT_EQ(r, Rect(0, 0, 5, 5));
    }
    DcFixture f(5, 5);
    TRect r = Rect(0, 0, 5, 5);
    DrawEdge(f.Dc, r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    // Two one-pixel rings come off every side, leaving 1 x 1 of the 5 x 5.
    EXPECT_EQ(r, Rect(2, 2, 3, 3));
}

TEST(Gdi, ComboButtonArrowIsCentredAndMovesWhenPushed)
{
    const TRect face = Rect(2, 2, 15, 14); // inside the two-pixel edge of a 17 x 16 button
    // Draws a fresh button and returns the extent of the arrow. The search is limited to the face
    // because the edges use the same black and grey as the arrow.
    auto arrow = [&](uint32_t state, uint32_t ink) {
        DcFixture f(17, 16);
        TRect r = Rect(0, 0, 17, 16);
        EXPECT_TRUE(DrawFrameControl(f.Dc, r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | state));
        return BoxOf(f.Surface, ink, face);
    };
    const TRect normal = arrow(0, 0x000000);
    EXPECT_EQ(normal.Width(), 7);
    EXPECT_EQ(normal.Height(), 4);
    // Compares the margins on opposite sides, allowing one pixel for an odd remainder.
    EXPECT_LE(std::abs(normal.Left - (17 - normal.Right)), 1);
    EXPECT_LE(std::abs(normal.Top - (16 - normal.Bottom)), 1);
    EXPECT_EQ(arrow(DFCS_FLAT | DFCS_PUSHED, 0x000000), Offset(normal, 1, 1));
    // An inactive arrow has no black at all; it is drawn in shadow grey at the same place.
    EXPECT_EQ(arrow(DFCS_INACTIVE, 0x000000), TRect{});
    EXPECT_EQ(arrow(DFCS_INACTIVE, 0x808080), normal);

    DcFixture f(4, 4);
    TRect r = Rect(0, 0, 4, 4);
    // A control type that is not drawn must return false and leave the white surface as it was.
    EXPECT_FALSE(DrawFrameControl(f.Dc, r, 4, DFCS_SCROLLCOMBOBOX));
    EXPECT_EQ(Picture(f.Surface), "hhhh|hhhh|hhhh|hhhh");
}

TEST(Gdi, PatBltBkModeAndClipExclusion)
{
    DcFixture f(3, 2);
    EXPECT_TRUE(PatBlt(f.Dc, 1, 0, 1, 1, BLACKNESS));
    EXPECT_EQ(Picture(f.Surface), "hdh|hhh");
    EXPECT_EQ(SetBkMode(f.Dc, TRANSPARENT), OPAQUE);
    // An unknown mode returns 0 and changes nothing, so the next call still reports TRANSPARENT as
    // the previous mode.
    EXPECT_EQ(SetBkMode(f.Dc, 7), 0);
    EXPECT_EQ(SetBkMode(f.Dc, OPAQUE), TRANSPARENT);
    // Exclusions add up. Taking row 0 from the 3 x 2 area leaves one rectangle; taking the middle
    // of row 1 as well leaves two separate pixels, a complex region.
    EXPECT_EQ(ExcludeClipRect(f.Dc, 0, 0, 3, 1), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(f.Dc, 1, 1, 2, 2), COMPLEXREGION);
    // Asks for the whole surface but reaches just the two pixels still in the clip. The black
    // pixel in row 0 is from the first PatBlt.
    EXPECT_TRUE(PatBlt(f.Dc, 0, 0, 3, 2, BLACKNESS));
    EXPECT_EQ(Picture(f.Surface), "hdh|dhd");
    EXPECT_EQ(ExcludeClipRect(f.Dc, 0, 0, 3, 2), NULLREGION);
}

TEST(Gdi, ExtTextOutFillsAndClipsToTheRectangle)
{
    DcFixture f(80, 30);
    f.Canvas.Font.SetColor(clBlack);
    f.Canvas.Brush.Color = clRed;
    const TRect r = Rect(5, 5, 25, 15);
    // The text starts two pixels above the rectangle and is far wider than its 20 pixels, so
    // without clipping its ink would spill over.
    EXPECT_TRUE(ExtTextOut(f.Dc, 6, 3, ETO_OPAQUE | ETO_CLIPPED, &r, "WWWWWWWW"));
    EXPECT_EQ(BoxOf(f.Surface, 0xFF0000), r);
    const TRect ink = BoxOf(f.Surface, 0x000000);
    EXPECT_FALSE(ink.IsEmpty());
    // Being equal to its own intersection with the rectangle means that the ink lies wholly inside
    // it.
    EXPECT_EQ(Intersect(ink, r), ink);
}

TEST(Gdi, DrawTextAlignsWrapsExpandsTabsAndHandlesPrefixes)
{
    DcFixture f(200, 60);
    f.Canvas.Font.SetColor(clBlack);
    SetBkMode(f.Dc, TRANSPARENT);
    const int32_t lineHeight = f.Canvas.TextHeight("x");
    // DT_CALCRECT makes DrawText fit the rectangle to the text without drawing, so the returned
    // size is the measurement.
    auto calc = [&](const std::string& text, uint32_t format) {
        TRect r = Rect(0, 0, 200, 60);
        DrawText(f.Dc, text, r, format | DT_CALCRECT);
        return r;
    };
    EXPECT_EQ(calc("&File", 0).Width(), f.Canvas.TextWidth("File"));
    EXPECT_EQ(calc("&File", DT_NOPREFIX).Width(), f.Canvas.TextWidth("&File"));
    EXPECT_EQ(calc("a&&b", 0).Width(), f.Canvas.TextWidth("a&b"));
    // Tab stops are eight widths of "x" apart; the "a" ends before the first stop, so "b" begins
    // exactly there.
    EXPECT_EQ(calc("a\tb", DT_EXPANDTABS).Width(), 8 * f.Canvas.TextWidth("x") + f.Canvas.TextWidth("b"));
    // A carriage return with its line feed counts as one break, giving three lines and not four.
    EXPECT_EQ(calc("one\r\ntwo\nthree", 0).Height(), 3 * lineHeight);
    EXPECT_EQ(calc("one\r\ntwo", DT_SINGLELINE).Height(), lineHeight);

    const std::string word = "Mmm";
    const int32_t w = f.Canvas.TextWidth(word);
    for (uint32_t align : {DT_LEFT, DT_CENTER, DT_RIGHT}) {
        DcFixture g(200, 60);
        g.Canvas.Font.SetColor(clBlack);
        TRect r = Rect(10, 10, 110, 50);
        EXPECT_EQ(DrawText(g.Dc, word, r, align | DT_NOPREFIX | DT_EXPANDTABS), lineHeight);
        const TRect ink = BoxOf(g.Surface, 0x000000);
        // The box spans 10 to 110. Right alignment ends at 110, and centring puts half of the
        // unused 100 - w on the left.
        const int32_t expectedLeft = align == DT_LEFT ? 10 : align == DT_RIGHT ? 110 - w : 10 + (100 - w) / 2;
        EXPECT_GE(ink.Left, expectedLeft) << align;
        EXPECT_LE(ink.Right, expectedLeft + w) << align;
        // Glyphs may have a little blank space on their left, so the ink can begin up to two
        // pixels after the text position.
        EXPECT_LT(ink.Left - expectedLeft, 3) << align;
    }

    // Word break: "Mmm Mmm" in a box narrower than both words makes two lines.
    DcFixture g(200, 60);
    g.Canvas.Font.SetColor(clBlack);
    // Room for one word and half of the next, which forces the break at the space.
    TRect narrow = Rect(0, 0, w + w / 2, 60);
    EXPECT_EQ(DrawText(g.Dc, word + " " + word, narrow, DT_WORDBREAK | DT_NOPREFIX), 2 * lineHeight);
    const TRect ink = BoxOf(g.Surface, 0x000000);
    EXPECT_GT(ink.Bottom, lineHeight);
    EXPECT_LE(ink.Right, w + w / 2);
}

TEST(Gdi, DrawTextUnderlinesThePrefixedCharacter)
{
    DcFixture f(100, 30);
    f.Canvas.Font.SetColor(clBlack);
    TRect r = Rect(0, 0, 100, 30);
    DrawText(f.Dc, "a&bc", r, DT_LEFT);
    // This row lies below the baseline, where the letters a, b and c leave no ink, so black here
    // belongs to the underline. It must cover exactly the columns of "b".
    const int32_t row = GetFontMetrics(f.Canvas.Font.GetHandle()).Ascent + 1;
    const int32_t from = f.Canvas.TextWidth("a"), to = from + f.Canvas.TextWidth("b");
    for (int32_t x = 0; x < 100; ++x)
        EXPECT_EQ(f.Surface.Row(row)[x] == 0, x >= from && x < to) << x;
}

TEST(Gdi, MenuFontFromTheNonClientMetricsBecomesACanvasFont)
{
    NONCLIENTMETRICSA metrics;
    metrics.cbSize = 340;
    // The size argument has to match the structure: 300 is refused, 340 accepted.
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 300, &metrics, 0));
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 340, &metrics, 0));
    TCanvas canvas;
    canvas.Font.SetColor(clRed);
    canvas.Font.SetHandle(CreateFontIndirectA(metrics.lfMenuFont));
    EXPECT_EQ(canvas.Font.GetName(), "MS Sans Serif");
    EXPECT_EQ(canvas.Font.GetSize(), 8);
    EXPECT_EQ(canvas.Font.GetColor(), clRed); // a handle carries no colour
    // Asking again for the same description yields the same handle, so the font kept the one it
    // was given.
    EXPECT_EQ(canvas.Font.GetHandle(), CreateFontIndirectA(metrics.lfMenuFont));
    EXPECT_GT(canvas.TextWidth("File"), 0);

    LOGFONTA bold = metrics.lfCaptionFont;
    EXPECT_EQ(bold.lfWeight, FW_BOLD);
    bold.lfItalic = 1;
    // The low two bits hold the pitch, and 1 is FIXED_PITCH. Weight and italic come back as style
    // flags.
    bold.lfPitchAndFamily = 1;
    canvas.Font.SetHandle(CreateFontIndirectA(bold));
    EXPECT_EQ(canvas.Font.GetStyle(), fsBold | fsItalic);
    EXPECT_EQ(canvas.Font.GetPitch(), fpFixed);
}
