/*
 * Checks an off-screen pixel surface: how it stores rows, clips lines and rectangles, refuses bad
 * sizes and copies itself onto a canvas, and how a colour is converted for it. The surfaces are a
 * few pixels wide, so a whole result can be compared as a short text picture or pixel by pixel.
 * The tests share no surfaces, but the last one changes the system colours of the process and has
 * to put them back.
 */
#include <corvane/ShadowCanvas.h>

#include <gtest/gtest.h>

#include <functional>

using namespace corvane;
using namespace platform;

namespace {

// Three different bytes, so a colour with exchanged channels would not match.
constexpr uint32_t C = 0x123456;

// Which pixels of the surface hold `color`, as rows of '#' and '.', top row first.
std::string Picture(const TShadowCanvas& s, uint32_t color = C)
{
    std::string out;
    // Reads through GetPixel, so the rows come out top first however they lie in memory. On a 4 by
    // 3 surface with only (0, 2) set the result is "....|....|#...".
    for (int32_t y = 0; y < s.GetHeight(); ++y) {
        if (y)
            out += '|';
        for (int32_t x = 0; x < s.GetWidth(); ++x)
            out += s.GetPixel(x, y) == color ? '#' : '.';
    }
    return out;
}

} // namespace

TEST(TShadowCanvas, StartsBlackAndStoresRowsBottomUp)
{
    TShadowCanvas s(3, 2);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(s.GetPixelMemory()[i], 0u);
    s.SetPixel(0, 0, C);
    s.SetPixel(2, 1, 0xABCDEF);
    // The index is (height - 1 - y) * width + x: (0, 0) gives 1 * 3 + 0 = 3, and (2, 1) gives 0 *
    // 3 + 2 = 2.
    EXPECT_EQ(s.GetPixelMemory()[3], C); // top-left is in the last row of memory
    EXPECT_EQ(s.GetPixelMemory()[2], 0xABCDEFu); // bottom-right ends the first row
    EXPECT_EQ(s.GetPixel(0, 0), C);

    TShadowCanvas one(1, 1);
    one.SetPixel(0, 0, C);
    EXPECT_EQ(one.GetPixel(0, 0), C);
    // Reading outside gives 0, which can't be told apart from a black pixel.
    EXPECT_EQ(one.GetPixel(1, 0), 0u);
    EXPECT_EQ(one.GetPixel(0, 1), 0u);
    EXPECT_EQ(one.GetPixel(-1, 0), 0u);
}

TEST(TShadowCanvas, DrawingClipsAtEveryEdge)
{
    // Clipping cuts a shape and never shifts it. HorLine from x = -2 with length 3 covers -2 to 0,
    // so a single pixel at x = 0 remains.
    const struct {
        const char* what;
        std::function<void(TShadowCanvas&)> draw;
        const char* picture;
    } cases[] = {
        {"HorLine past the right", [](TShadowCanvas& s) { s.HorLine(2, 0, 10, C); }, "..##|....|...."},
        {"VerLine past the bottom", [](TShadowCanvas& s) { s.VerLine(0, 2, 5, C); }, "....|....|#..."},
        {"VerLine down", [](TShadowCanvas& s) { s.VerLine(1, 0, 2, C); }, ".#..|.#..|...."},
        {"Rectangle at the corner", [](TShadowCanvas& s) { s.RectangleSized(3, 2, 3, 3, C); }, "....|....|...#"},
        {"Rectangle inside", [](TShadowCanvas& s) { s.RectangleSized(1, 1, 2, 2, C); }, "....|.##.|.##."},
        {"HorLine from the left", [](TShadowCanvas& s) { s.HorLine(-2, 1, 3, C); }, "....|#...|...."},
        {"VerLine from above", [](TShadowCanvas& s) { s.VerLine(3, -1, 2, C); }, "...#|....|...."},
        {"Rectangle from above left", [](TShadowCanvas& s) { s.RectangleSized(-1, -1, 2, 3, C); }, "#...|#...|...."},
        {"nothing right of or below",
         [](TShadowCanvas& s) {
             // 4 and 3 are the width and height, the first positions outside.
             s.HorLine(4, 0, 3, C);
             s.VerLine(0, 3, 3, C);
             s.RectangleSized(0, 3, 2, 2, C);
             s.SetPixel(4, 0, C);
         },
         "....|....|...."},
        {"nothing left of or above",
         [](TShadowCanvas& s) {
             s.HorLine(-5, 0, 3, C);
             s.VerLine(-1, 0, 3, C);
             s.RectangleSized(0, -3, 2, 2, C);
             s.SetPixel(0, -1, C);
         },
         "....|....|...."},
        {"empty sizes",
         [](TShadowCanvas& s) {
             // A zero or negative size draws nothing; it is not taken as drawing backwards.
             s.HorLine(0, 0, 0, C);
             s.VerLine(0, 0, -1, C);
             s.RectangleSized(0, 0, 0, 2, C);
             s.RectangleSized(0, 0, 2, -2, C);
         },
         "....|....|...."},
    };
    for (const auto& c : cases) {
        TShadowCanvas s(4, 3);
        c.draw(s);
        EXPECT_EQ(Picture(s), c.picture) << c.what;
    }
}

TEST(TShadowCanvas, BadSizesRaiseTheDibError)
{
    // The last pair has valid sides, but 65536 * 65536 is 2 to the power 32, which wraps to 0 in
    // 32 bits. Checking the sides alone would let it through.
    for (auto [w, h] : {std::pair{0, 1}, {1, 0}, {-1, 5}, {5, -1}, {65536, 65536}}) {
        try {
            TShadowCanvas s(w, h);
            ADD_FAILURE() << w << "x" << h;
        } catch (const EShadowCanvasError& e) {
            EXPECT_STREQ(e.what(), "Unable to create a DIB");
        }
    }
}

TEST(TShadowCanvas, DrawAndDrawPartCopyOneToOne)
{
    TShadowCanvas s(3, 2);
    s.SetPixel(0, 0, 0x0000FF);
    s.SetPixel(2, 0, 0x00FF00);
    s.SetPixel(1, 1, 0xFF0000);
    TSurface screen;
    TCanvas canvas;
    // Gives each drawing a fresh white 5 by 4 screen and returns a copy of its pixels. The screen
    // itself keeps the last result for the checks that follow.
    auto shot = [&](auto draw) {
        screen.Resize(5, 4, 0xFFFFFF);
        canvas.SetTarget(&screen);
        draw();
        return screen.Pixels;
    };
    const auto whole = shot([&] { s.Draw(canvas.GetHandle(), 1, 1); });
    EXPECT_EQ(screen.Row(1)[1], 0x0000FFu);
    EXPECT_EQ(screen.Row(1)[3], 0x00FF00u);
    EXPECT_EQ(screen.Row(2)[2], 0xFF0000u);
    // This pixel was never set on the surface, yet it arrives as black: the copy is opaque and
    // covers the white below.
    EXPECT_EQ(screen.Row(2)[1], 0u);
    EXPECT_EQ(screen.Row(0)[1], 0xFFFFFFu);
    EXPECT_EQ(shot([&] { s.DrawPart(canvas.GetHandle(), 1, 1, 3, 2); }), whole);

    // The part is counted from the top left of the picture, although that row lies last in memory.
    shot([&] { s.DrawPart(canvas.GetHandle(), 0, 3, 2, 1); }); // the top row's first two pixels
    EXPECT_EQ(screen.Row(3)[0], 0x0000FFu);
    EXPECT_EQ(screen.Row(3)[1], 0u);
    EXPECT_EQ(screen.Row(3)[2], 0xFFFFFFu);
    // 20 screen pixels less the 2 copied ones leave 18 white.
    EXPECT_EQ(std::count(screen.Pixels.begin(), screen.Pixels.end(), 0xFFFFFFu), 18);
}

TEST(GetShadowColor, ExchangesRedAndBlueAfterResolvingSystemColours)
{
    EXPECT_EQ(GetShadowColor(0x0000FF), 0xFF0000u);
    // RGB puts red in the lowest byte, so the argument is 0x563412 and the exchange turns it into
    // 0x123456.
    EXPECT_EQ(GetShadowColor(RGB(0x12, 0x34, 0x56)), 0x123456u);
    EXPECT_EQ(GetShadowColor(clBtnFace), 0xC0C0C0u);
    TSystemColorScheme scheme = ClassicColorScheme();
    scheme.Colors[COLOR_BTNFACE] = RGB(0x01, 0x02, 0x03);
    // The same constant must now give the new colour, so it has to be resolved at each call and
    // not remembered from the check above.
    SetSystemColorScheme(scheme);
    EXPECT_EQ(GetShadowColor(clBtnFace), 0x010203u);
    // The scheme applies to the whole process, and later tests would otherwise see the altered
    // button colour.
    SetSystemColorScheme(ClassicColorScheme());
}
