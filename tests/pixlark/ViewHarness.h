// What the tests of the tile views share: a shown form on the headless backend, a colour
// controller whose table entries are all distinct (so a wrong index shows as a wrong colour),
// a tile whose pixels vary, and an independent expectation of what a picture must look like.
#pragma once

#include <pixlark/ColorController.h>
#include <pixlark/gbconst.h>
#include <platform/graphics/Bitmap.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Form.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace viewtest {

using pixlark::TGBTile;
using platform::TColor;

// The colour a picture must show at client pixel (x, y).
using Picture = std::function<TColor(int32_t x, int32_t y)>;

// GBC colour k of set s: distinct for all 32 entries, none black or pure blue.
inline TColor SetColour(int32_t s, int32_t k)
{
    return platform::RGB(static_cast<uint8_t>(20 + 25 * s), static_cast<uint8_t>(60 + 50 * k), 90);
}

// Pixel values that differ between neighbours in both directions; the bytes outside the
// tile's W x H hold values outside the model, which no view may show.
inline TGBTile PatternTile(int32_t w, int32_t h, uint8_t set0, uint8_t set1)
{
    TGBTile tile;
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x)
            tile.Pixels[y * 32 + x] = x < w && y < h ? static_cast<uint8_t>((x + 2 * y + x * y) % 4) : 0xEE;
    tile.ColorSet[0] = set0;
    tile.ColorSet[1] = set1;
    return tile;
}

// Platform colour of tile pixel (x, y) of `tile` in GBC mode under slot 0.
inline TColor TileColour(const TGBTile& tile, int32_t x, int32_t y)
{
    return SetColour(tile.ColorSet[0], tile.Pixels[y * 32 + x]);
}

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The control's pixel at client (x, y), read back from its form's surface.
    static TColor PixelOf(platform::TControl& control, int32_t x, int32_t y)
    {
        return platform::testing::PixelAt(control, x, y);
    }
    // Compares every pixel of the control with `expected` and reports the first that differs
    // (the form is saved as PNG when the test fails).
    static void ExpectPicture(platform::TControl& control, const Picture& expected, const std::string& what);

    std::unique_ptr<platform::TForm> Form;
    std::unique_ptr<platform::testing::TSnapshotOnFailure> Snapshot;
    platform::TBitmap DeviceContext; // true-colour device for the controller's nearest colours
    std::unique_ptr<pixlark::TGBColorController> Controller;
};

} // namespace viewtest
