/*
 * Paints the colour grid on a real form and reads its pixels back, to check that each bitmap cell
 * appears as a square of PixelSize pixels starting at the top-left corner. A test builds a
 * TGridScene, sets the grid's bitmap and square size, calls Show to get it painted, and then
 * compares with ExpectEnlarged or single probes. The expected colours are read from the bitmap
 * itself, which has already cut them to five bits per component. What the squares do not cover
 * must show the grid's own colour.
 */
#include <pixlark/GBCCColGrid.h>

#include <pixlark/GBCCBitmap.h>
#include <platform/graphics/Bitmap.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Form.h>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

using namespace pixlark;
using platform::TColor;
namespace pt = platform::testing;

namespace {

// Distinct colours with non-zero low bits, which the grid must not show.
void FillVaried(TGBCCBitmap& bitmap, int32_t width, int32_t height)
{
    // Cell (0, 0) gets red 7, green 5, blue 200 and is stored as 0, 0, 200. In bitmaps of many
    // cells the casts wrap, as 7 + 40 * 7 = 287 does to 31, so colours repeat there.
    bitmap.SetBounds(width, height, false);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            bitmap.SetColors(x, y,
                             platform::RGB(static_cast<uint8_t>(7 + 40 * x), static_cast<uint8_t>(5 + 60 * y),
                                           static_cast<uint8_t>(200 - 13 * (x + y))));
}

// A colour grid at (5, 5) on a form, painted through the message loop as the host would.
struct TGridScene {
    std::unique_ptr<platform::TForm> Form = pt::CreateForm(200, 160);
    // Refers to the form, so it is declared after it and destroyed before it.
    pt::TSnapshotOnFailure Snapshot{*Form};
    TGBCCColGrid* Grid = new TGBCCColGrid(Form.get());
    TGBCCBitmap Bitmap;

    TGridScene(int32_t width, int32_t height)
    {
        Grid->SetParent(Form.get());
        Grid->SetBounds(5, 5, width, height);
        Grid->SetColor(0x336699);
    }
    void Show()
    {
        // Call this after changing the bitmap or the square size and before reading pixels: it
        // marks the grid for repainting and runs the message loop until the paint is done.
        Grid->Invalidate();
        pt::PumpUntilIdle();
    }
    // Shows a bitmap of varied colours, `width` x `height`, in squares of `side`.
    void ShowVaried(int32_t width, int32_t height, int32_t side)
    {
        FillVaried(Bitmap, width, height);
        Grid->CCBitmap = &Bitmap;
        Grid->PixelSize = side;
        Show();
    }
    // Compares every pixel of the grid with the bitmap enlarged by `side` from (0, 0), the rest
    // in the grid's background colour.
    void ExpectEnlarged(int32_t side, const std::string& what)
    {
        for (int32_t y = 0; y < Grid->GetHeight(); ++y)
            for (int32_t x = 0; x < Grid->GetWidth(); ++x) {
                // The products need 64 bits: 1000000 * 3000 is 3000000000, beyond the int32_t
                // range.
                const bool inside = x < int64_t{side} * Bitmap.GetWidth() && y < int64_t{side} * Bitmap.GetHeight();
                // The division runs only for a pixel inside the bitmap's area, so a side of 0
                // never divides.
                const TColor want = inside ? Bitmap.GetColors(x / side, y / side) : Grid->GetColor();
                const TColor got = pt::PixelAt(*Grid, x, y);
                // Stops at the first wrong pixel; otherwise one fault could report up to 2000
                // failures on a 50 x 40 grid.
                if (got != want) {
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex << got
                                  << ", expected " << want;
                    return;
                }
            }
    }
};

} // namespace

TEST(TGBCCColGrid, StartsWithoutBitmapOrSquareSize)
{
    // These defaults are two of the states in which nothing is drawn.
    TGBCCColGrid grid(nullptr);
    EXPECT_EQ(grid.CCBitmap, nullptr);
    EXPECT_EQ(grid.PixelSize, 0);
}

TEST(TGBCCColGrid, PaintsEachBitmapPixelAsASquareFromTheTopLeftCorner)
{
    TGridScene scene(50, 40);
    scene.ShowVaried(4, 3, 8);
    // A 32 x 24 area, in the 5-bit colours: the low three bits of every component are gone.
    EXPECT_EQ(pt::PixelAt(*scene.Grid, 0, 0), 0x00C80000u);
    // The last cell (3, 2) is set to red 127, green 125, blue 135, which lose their low three bits
    // and become 0x78, 0x78, 0x80.
    EXPECT_EQ(pt::PixelAt(*scene.Grid, 31, 23), 0x00807878u);
    EXPECT_EQ(pt::PixelAt(*scene.Grid, 32, 0), scene.Grid->GetColor());
    EXPECT_EQ(pt::PixelAt(*scene.Grid, 0, 24), scene.Grid->GetColor());
    scene.ExpectEnlarged(8, "4 x 3 at 8");

    // The area shrinks from 32 x 24 to 12 x 9, so the strip the larger squares covered must return
    // to the background.
    scene.Grid->PixelSize = 3;
    scene.Show();
    scene.ExpectEnlarged(3, "4 x 3 at 3");
}

TEST(TGBCCColGrid, AreaASmallerBitmapNoLongerCoversShowsTheBackgroundAgain)
{
    TGridScene scene(50, 40);
    scene.ShowVaried(4, 3, 8);
    // At side 8 the bitmap now covers 16 x 16 pixels instead of 32 x 24.
    scene.Bitmap.SetBounds(2, 2, true);
    scene.Show();
    scene.ExpectEnlarged(8, "shrunk to 2 x 2");
}

TEST(TGBCCColGrid, ALoadedPictureShowsInItsFiveBitColours)
{
    platform::TBitmap picture;
    picture.SetSize(3, 2);
    const TColor pixels[2][3] = {{0x808080, 0x0000FF, 0x00FF00}, {0xFF0000, 0xFFFFFF, 0x123456}};
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            picture.GetCanvas().SetPixels(x, y, pixels[y][x]);
    TGridScene scene(30, 20);
    scene.Bitmap.LoadBitmap(picture);
    scene.Grid->CCBitmap = &scene.Bitmap;
    scene.Grid->PixelSize = 5;
    scene.Show();
    const TColor shown[2][3] = {{0x808080, 0x0000F8, 0x00F800}, {0xF80000, 0xF8F8F8, 0x103050}};
    // Probes one pixel within each 5 x 5 square, in its middle column and bottom row.
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(pt::PixelAt(*scene.Grid, 5 * x + 2, 5 * y + 4), shown[y][x]) << x << ", " << y;
    scene.ExpectEnlarged(5, "loaded 3 x 2 at 5");
}

TEST(TGBCCColGrid, DrawsNothingWithoutSomethingToShow)
{
    // Each row breaks just one condition for drawing and keeps the rest valid.
    const struct {
        const char* Name;
        bool Assigned;
        int32_t Width, Height, PixelSize;
    } cases[] = {
        {"no bitmap", false, 4, 3, 8}, {"0 x 0 bitmap", true, 0, 0, 8},  {"no columns", true, 0, 3, 8},
        {"no rows", true, 4, 0, 8},    {"square size 0", true, 4, 3, 0}, {"negative square size", true, 4, 3, -8},
    };
    for (const auto& c : cases) {
        TGridScene scene(50, 40);
        FillVaried(scene.Bitmap, c.Width, c.Height);
        scene.Grid->CCBitmap = c.Assigned ? &scene.Bitmap : nullptr;
        scene.Grid->PixelSize = c.PixelSize;
        EXPECT_NO_THROW(scene.Show()) << c.Name;
        // Also paints directly, so an exception reaches this check without passing through the
        // message loop.
        EXPECT_NO_THROW(scene.Grid->Paint()) << c.Name;
        for (const auto& [x, y] : {std::pair{0, 0}, {20, 15}, {49, 39}})
            EXPECT_EQ(pt::PixelAt(*scene.Grid, x, y), scene.Grid->GetColor()) << c.Name;
    }
}

TEST(TGBCCColGrid, ABitmapLargerThanTheControlIsCutAtItsEdges)
{
    // In the first case 63 x 49 pixels meet a 40 x 30 control. In the second, cell (0, 0) alone
    // covers the whole control. The third has a total side of 3000000000 pixels, which 32-bit
    // arithmetic would wrap.
    const struct {
        const char* Name;
        int32_t Width, Height, PixelSize;
    } cases[] = {
        {"more squares than fit", 9, 7, 7},
        {"squares of the largest size", 2, 2, INT32_MAX},
        {"enlarged past 32 bits", 3000, 3000, 1000000},
    };
    for (const auto& c : cases) {
        TGridScene scene(40, 30);
        scene.ShowVaried(c.Width, c.Height, c.PixelSize);
        scene.ExpectEnlarged(c.PixelSize, c.Name);
    }
}
