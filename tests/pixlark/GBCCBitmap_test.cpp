/*
 * Checks a bitmap that keeps each pixel as a 16-bit value with five bits per component, and the
 * conversions between that value and a TColor. Red takes bits 0 to 4, green bits 5 to 9 and blue
 * bits 11 to 15, while bit 10 carries no colour. The tests go from the bare conversions to cell
 * access, then to resizing and to loading a picture.
 */
#include <pixlark/GBCCBitmap.h>

#include <platform/base/Exception.h>

#include <gtest/gtest.h>

using pixlark::TGBCCBitmap;
using platform::EArrayError;

TEST(TGBCCBitmap, ConversionsTruncateToFiveBitsWithBlueAboveBitTen)
{
    // Each row goes from color to the stored comp and back. 0x00123456 has red 0x56, green 0x34
    // and blue 0x12; shifted right by three they are 0x0A, 6 and 2, and 0x0A + (6 << 5) + (2 <<
    // 11) = 0x10CA. Going back leaves the lost bits 0: 0x00103050.
    const struct {
        platform::TColor color;
        uint16_t comp;
        platform::TColor back;
    } cases[] = {
        {0x00FFFFFF, 0xFBFF, 0x00F8F8F8}, {0x000000FF, 0x001F, 0x000000F8}, {0x0000FF00, 0x03E0, 0x0000F800},
        {0x00FF0000, 0xF800, 0x00F80000}, {0x00123456, 0x10CA, 0x00103050}, {0x00808080, 0x8210, 0x00808080},
        {0x8000000F, 0x0001, 0x00000008}, // a system colour is not resolved: its low bytes count
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TGBCCBitmap::ColorToComp(c.color), c.comp) << std::hex << c.color;
        EXPECT_EQ(TGBCCBitmap::CompToColor(c.comp), c.back) << std::hex << c.comp;
    }
    EXPECT_EQ(TGBCCBitmap::CompToColor(0x0400), 0u); // bit 10 ignored
    EXPECT_EQ(TGBCCBitmap::CompToColor(0xFFFF), 0x00F8F8F8u);
}

TEST(TGBCCBitmap, StoresCompColoursAsGivenAndChecksEveryIndex)
{
    TGBCCBitmap bitmap;
    // A new bitmap has no cells, so even (0, 0) is out of range.
    EXPECT_THROW(bitmap.GetCompColors(0, 0), EArrayError);
    bitmap.SetBounds(4, 3, false);
    // The raw value keeps bit 10 in the cell, though the colour read from it is black.
    bitmap.SetCompColors(0, 0, 0x0400);
    EXPECT_EQ(bitmap.GetCompColors(0, 0), 0x0400);
    EXPECT_EQ(bitmap.GetColors(0, 0), 0u);
    bitmap.SetColors(3, 2, 0x00123456);
    EXPECT_EQ(bitmap.GetCompColors(3, 2), 0x10CA);

    // One step past each edge of the 4 x 3 bitmap.
    const std::pair<int32_t, int32_t> outside[] = {{4, 0}, {0, 3}, {-1, 0}, {0, -1}};
    for (auto [x, y] : outside) {
        try {
            bitmap.SetColors(x, y, 0xFFFFFF);
            ADD_FAILURE() << x << "," << y;
        } catch (const EArrayError& e) {
            EXPECT_STREQ(e.what(), "Array out of bounds");
        }
        EXPECT_THROW(bitmap.GetColors(x, y), EArrayError);
        EXPECT_THROW(bitmap.GetCompColors(x, y), EArrayError);
        EXPECT_THROW(bitmap.SetCompColors(x, y, 1), EArrayError);
    }
}

TEST(TGBCCBitmap, ResizingKeepsTheOverlapAndClearsTheRest)
{
    TGBCCBitmap bitmap;
    bitmap.SetBounds(4, 3, false);
    // Values start at 1, so a kept cell can never be mistaken for a cleared one.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
            bitmap.SetCompColors(x, y, static_cast<uint16_t>(y * 16 + x + 1));
    // Narrowing must discard columns 2 and 3 for good: cell (2, 0) held 3 and has to read 0 after
    // widening.
    bitmap.SetWidth(2);
    bitmap.SetWidth(6);
    EXPECT_EQ(bitmap.GetWidth(), 6);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 6; ++x)
            EXPECT_EQ(bitmap.GetCompColors(x, y), x < 2 ? y * 16 + x + 1 : 0) << x << "," << y;

    // With false as the last argument even the overlap is cleared: cell (1, 1) held 18 before.
    bitmap.SetBounds(2, 2, false);
    EXPECT_EQ(bitmap.GetCompColors(1, 1), 0);
#ifndef __SANITIZE_ADDRESS__ // that sanitizer's allocator aborts on an impossible size instead of failing
    EXPECT_THROW(bitmap.SetBounds(1 << 30, 1 << 30, true), platform::EOutOfMemory);
    EXPECT_EQ(bitmap.GetWidth(), 2); // the failed allocation left the old array
    EXPECT_EQ(bitmap.GetCompColors(1, 1), 0);
#endif
    // A negative width counts as 0, which leaves no cells despite the height of 5.
    bitmap.SetBounds(-3, 5, true);
    EXPECT_EQ(bitmap.GetWidth(), 0);
    EXPECT_THROW(bitmap.GetCompColors(0, 0), EArrayError);
}

TEST(TGBCCBitmap, LoadBitmapTakesSizeAndEveryPixel)
{
    platform::TBitmap picture;
    picture.SetSize(2, 1);
    picture.GetCanvas().SetPixels(0, 0, 0x00808080);
    picture.GetCanvas().SetPixels(1, 0, 0x00123456);
    TGBCCBitmap bitmap;
    // Starts larger than the picture, so the old size must be replaced and not merely filled in
    // part.
    bitmap.SetBounds(5, 5, false);
    bitmap.LoadBitmap(picture);
    EXPECT_EQ(bitmap.GetWidth(), 2);
    EXPECT_EQ(bitmap.GetHeight(), 1);
    EXPECT_EQ(bitmap.GetCompColors(0, 0), 0x8210);
    EXPECT_EQ(bitmap.GetColors(0, 0), 0x00808080u);
    EXPECT_EQ(bitmap.GetCompColors(1, 0), 0x10CA);
}
