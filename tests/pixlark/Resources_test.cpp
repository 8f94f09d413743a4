/*
 * Loads the library's embedded bitmaps and cursor by name and checks their sizes and pixels. The
 * colour charts are sampled at chosen points, while the cursor and the icon are scanned in full
 * for their shape. Load fills the caller's bitmap and returns it, so a lookup can be checked in
 * one expression; a failed bitmap lookup throws EResNotFound, a failed cursor lookup gives null.
 */
#include <pixlark/Resources.h>

#include <platform/graphics/Bitmap.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

TColor ChartPixel(const TBitmap& chart, int32_t x, int32_t y) { return chart.GetCanvas().GetPixels(x, y); }

TBitmap& Load(TBitmap& bitmap, const char* name)
{
    bitmap.LoadFromResourceName(pixlark::HInstance(), name);
    return bitmap;
}

} // namespace

TEST(PixlarkResources, GammaIsAHueByLightnessChart)
{
    TBitmap chart;
    Load(chart, "GAMMA");
    ASSERT_EQ(chart.GetWidth(), 45);
    ASSERT_EQ(chart.GetHeight(), 96);
    EXPECT_EQ(chart.GetPixelFormat(), pf24bit);
    // Hue runs down the 96 rows at 3.75 degrees a row, so the six hues, 60 degrees apart, sit 16
    // rows apart. Lightness runs across: black at column 0, the pure hue at 22, white at 44.
    const struct {
        int32_t row;
        TColor pure;
    } hues[] = {{0, clRed}, {16, clYellow}, {32, clLime}, {48, clAqua}, {64, clBlue}, {80, clFuchsia}};
    for (const auto& h : hues) {
        EXPECT_EQ(ChartPixel(chart, 22, h.row), h.pure) << h.row;
        EXPECT_EQ(ChartPixel(chart, 0, h.row), clBlack) << h.row;
        EXPECT_EQ(ChartPixel(chart, 44, h.row), clWhite) << h.row;
    }
    EXPECT_EQ(ChartPixel(chart, 11, 0), RGB(128, 0, 0)); // a quarter of the way: half-dark red
    // One column of the 22 from black to red is 255 / 22 = 11.6, rounded to 12.
    EXPECT_EQ(ChartPixel(chart, 1, 0), RGB(12, 0, 0)); // full 8-bit steps, not multiples of 8
    EXPECT_EQ(ChartPixel(chart, 33, 64), RGB(128, 128, 255)); // three quarters: pale blue
    // Row 95 is 3.75 degrees short of red, which leaves blue at about 255 * 3.75 / 60 = 16, inside
    // the bounds below.
    const TColor turning = ChartPixel(chart, 22, 95); // 356.25 degrees: red with a little blue
    EXPECT_EQ(GetRValue(turning), 255);
    EXPECT_GT(GetBValue(turning), 0);
    EXPECT_LT(GetBValue(turning), 32);
}

TEST(PixlarkResources, GbcGammaIsTheChartThroughTheScreenLook)
{
    TBitmap chart;
    Load(chart, "GBCGAMMA");
    ASSERT_EQ(chart.GetWidth(), 45);
    ASSERT_EQ(chart.GetHeight(), 96);
    EXPECT_EQ(ChartPixel(chart, 44, 10), 0xEFEFE6u); // white
    EXPECT_EQ(ChartPixel(chart, 0, 10), 0x202020u); // black
    // TColor keeps red in its lowest byte, so 0x4646BE is red BE, green 46 and blue 46.
    EXPECT_EQ(ChartPixel(chart, 22, 0), 0x4646BEu); // red
    EXPECT_EQ(ChartPixel(chart, 22, 32), 0x6EBE6Eu); // green
    EXPECT_EQ(ChartPixel(chart, 22, 64), 0xBE6E20u); // blue
}

TEST(PixlarkResources, PipCursorIsAMonochromePipetteWithItsTipAtTheHotSpot)
{
    const HCURSOR pip = LoadCursorA(pixlark::HInstance(), "PIP");
    ASSERT_NE(pip, nullptr);
    EXPECT_EQ(pip->Width, 32);
    EXPECT_EQ(pip->Height, 32);
    EXPECT_EQ(pip->HotSpot, Point(0, 15));
    // Starts inside out so that the first inked pixel sets all four edges. Right and Bottom are
    // exclusive: a last inked row of 15 gives Bottom 16.
    TRect ink{32, 32, -1, -1};
    bool white = false;
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            const uint8_t p = pip->Pixels[static_cast<size_t>(y * 32 + x)];
            ASSERT_LE(p, 2);
            white |= p == 2;
            if (p)
                ink = {std::min(ink.Left, x), std::min(ink.Top, y), std::max(ink.Right, x + 1),
                       std::max(ink.Bottom, y + 1)};
        }
    EXPECT_EQ(pip->Pixels[15 * 32], 1); // the tip is black, at the hot spot
    EXPECT_EQ(ink.Left, 0);
    EXPECT_EQ(ink.Bottom, 16); // nothing below the tip: it points to the lower left
    EXPECT_GE(ink.Right, 12);
    EXPECT_LE(ink.Top, 3);
    EXPECT_TRUE(white);
}

TEST(PixlarkResources, CartridgeIconDrawsOnlyTheCartridgeWithWhiteTransparent)
{
    TBitmap icon;
    Load(icon, "GBCARTICONGBC");
    ASSERT_EQ(icon.GetWidth(), 12);
    ASSERT_EQ(icon.GetHeight(), 12);
    icon.SetTransparentColor(clWhite);
    icon.SetTransparent(true);
    TBitmap screen;
    screen.SetSize(12, 12);
    // Red marks what the icon leaves uncovered: it must survive exactly where the icon is white,
    // so an icon pixel of pure red would fail the comparison too.
    screen.GetCanvas().Brush.Color = clRed;
    screen.GetCanvas().FillRect(Rect(0, 0, 12, 12));
    screen.GetCanvas().Draw(0, 0, icon);
    int background = 0;
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 12; ++x) {
            const TColor p = ChartPixel(screen, x, y);
            const bool white = ChartPixel(icon, x, y) == clWhite;
            EXPECT_EQ(p == clRed, white) << x << "," << y;
            background += white;
        }
    // Of the 144 pixels, more than one row's worth but fewer than half may be white.
    EXPECT_GT(background, 12); // the cartridge does not fill the square
    EXPECT_LT(background, 72);
}

TEST(PixlarkResources, UnknownNamesAreNotFound)
{
    TBitmap bitmap;
    // A name is looked up together with its resource type, so PIP fails as a bitmap here and GAMMA
    // fails as a cursor below.
    EXPECT_THROW(Load(bitmap, "PIP"), EResNotFound); // a cursor, not a bitmap
    EXPECT_THROW(Load(bitmap, "NOSUCH"), EResNotFound);
    EXPECT_EQ(LoadCursorA(pixlark::HInstance(), "GAMMA"), nullptr);
    EXPECT_EQ(Load(bitmap, "gamma").GetWidth(), 45); // names in any letter case
}
