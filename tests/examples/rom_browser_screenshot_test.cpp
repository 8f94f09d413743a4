// Checks the screenshots of the ROM browser's scripted session against what the test images,
// the session's input and the views' geometry say the window must show: on the main folder the
// second image's tiles from byte 192 in 2 x 2 blocks, the list of the folder's images with the
// second selected, and the status line; on a folder of one image that is too large, the refusal.
#include "RomFolder.h"

#include <examples/rom-browser/Layout.h>
#include <pixlark/CartInfo.h>
#include <pixlark/GBCartList.h>
#include <platform/base/List.h>
#include <platform/graphics/Bitmap.h>
#include <platform/graphics/Png.h>
#include <platform/testing/Testing.h>
#include <platform/ui/System.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using platform::TColor;
using rom_folder_test::TTestCart;

namespace {

TColor Grey(int32_t value)
{
    static constexpr TColor greys[4] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000};
    return greys[value];
}

class RomBrowserScreenshot : public ::testing::Test {
protected:
    void Load(const char* path) { platform::LoadSurfaceFromPng(Shot, path); }
    TColor At(int32_t x, int32_t y) const { return platform::PixelToColor(Shot.Row(y)[x]); }

    // The list the browser must show, drawn by a list of the same size over the same items.
    void ExpectList(const std::vector<const TTestCart*>& carts, int32_t selected)
    {
        auto form = platform::testing::CreateForm(Layout.ClientSize.X, Layout.ClientSize.Y);
        std::vector<std::unique_ptr<pixlark::TCartInfo>> items;
        platform::TList list;
        for (const TTestCart* cart : carts) {
            items.push_back(std::make_unique<pixlark::TCartInfo>());
            items.back()->SetName(cart->Listed);
            items.back()->GBCCart = cart->Colour;
            list.Add(items.back().get());
        }
        auto* reference = new pixlark::TGBCartList(form.get());
        reference->SetParent(form.get());
        reference->SetBoundsRect(Layout.List);
        reference->SetLstCart(&list);
        reference->SetSelected(selected);
        for (int32_t y = Layout.List.Top; y < Layout.List.Bottom; ++y)
            for (int32_t x = Layout.List.Left; x < Layout.List.Right; ++x)
                ASSERT_EQ(At(x, y), platform::PixelToColor(form->GetSurface().Row(y)[x]))
                    << "list at (" << x << ", " << y << ")";
    }

    // The status line's text as the status line writes it.
    void ExpectStatus(const std::string& text)
    {
        platform::TBitmap expected;
        expected.SetSize(Layout.Status.Width(), Layout.Status.Height());
        platform::TCanvas& canvas = expected.GetCanvas();
        canvas.Brush.Color = platform::clBtnFace;
        canvas.FillRect(platform::Rect(0, 0, expected.GetWidth(), expected.GetHeight()));
        canvas.Brush.Style = platform::bsClear;
        canvas.Font.SetColor(platform::clBtnText);
        canvas.TextOut(rom_browser::StatusTextAt.X, rom_browser::StatusTextAt.Y, text);
        for (int32_t y = 0; y < expected.GetHeight(); ++y)
            for (int32_t x = 0; x < expected.GetWidth(); ++x)
                ASSERT_EQ(At(Layout.Status.Left + x, Layout.Status.Top + y), canvas.GetPixels(x, y))
                    << "status line at (" << x << ", " << y << "), expected \"" << text << "\"";
    }

    platform::TSurface Shot;
    const rom_browser::TBrowserLayout Layout =
        rom_browser::LayoutFor(platform::GetSystemMetrics(platform::SM_CXVSCROLL));
};

TEST_F(RomBrowserScreenshot, MainFolderWindowHasItsLayout)
{
    Load(ROM_BROWSER_SCREENSHOT);
    EXPECT_EQ(Shot.Width, Layout.ClientSize.X);
    EXPECT_EQ(Shot.Height, Layout.ClientSize.Y);
}

// Tile pixel (k, j) of the tile at tile column tx and row ty is the 2 x 2 square at
// (2 * (8 * tx + k), 2 * (8 * ty + j)); with 2 x 2 blocks, 10 blocks across, the tile there is
// number ((ty / 2 * 10 + tx / 2) * 2 + ty % 2) * 2 + tx % 2 of the data from byte 192.
TEST_F(RomBrowserScreenshot, GridShowsTheSecondImageFromByte192In2x2Blocks)
{
    Load(ROM_BROWSER_SCREENSHOT);
    const TTestCart& beta = rom_folder_test::MainFolder()[1];
    const cartimage::Bytes image = rom_folder_test::FileBytes(beta);
    for (int32_t y = 0; y < Layout.Grid.Height(); ++y)
        for (int32_t x = 0; x < Layout.Grid.Width(); ++x) {
            const int32_t tx = x / 16, ty = y / 16;
            const int32_t tile = ((ty / 2 * 10 + tx / 2) * 2 + ty % 2) * 2 + tx % 2;
            const size_t row = 192 + static_cast<size_t>(tile) * 16 + 2 * (y % 16 / 2);
            const int32_t bit = 7 - x % 16 / 2;
            const int32_t value = ((image[row + 1] >> bit) & 1) * 2 + ((image[row] >> bit) & 1);
            ASSERT_EQ(At(Layout.Grid.Left + x, Layout.Grid.Top + y), Grey(value))
                << "grid at (" << x << ", " << y << ")";
        }
}

TEST_F(RomBrowserScreenshot, ListShowsTheFoldersImagesWithTheSecondSelected)
{
    Load(ROM_BROWSER_SCREENSHOT);
    std::vector<const TTestCart*> carts;
    for (const TTestCart& cart : rom_folder_test::MainFolder())
        carts.push_back(&cart);
    ExpectList(carts, 1);
}

TEST_F(RomBrowserScreenshot, StatusLineNamesTheOffsetAndBlocks)
{
    Load(ROM_BROWSER_SCREENSHOT);
    ExpectStatus("beta.gbc: offset 192 of 65536 bytes, blocks of 2 x 2 tiles");
}

TEST_F(RomBrowserScreenshot, AnImageTooLargeIsRefusedByName)
{
    Load(ROM_BROWSER_LARGE_SCREENSHOT);
    ExpectList({&rom_folder_test::LargeFolderCart()}, 0);
    ExpectStatus(std::string(ROM_FOLDER_LARGE) + "/huge.gb: larger than 16777216 bytes, the most a cartridge image "
                                                 "may hold");
    // The grid has no data: it shows only its background.
    const TColor background = platform::ColorToRGB(platform::clWindow);
    for (int32_t y = 0; y < Layout.Grid.Height(); ++y)
        for (int32_t x = 0; x < Layout.Grid.Width(); ++x)
            ASSERT_EQ(At(Layout.Grid.Left + x, Layout.Grid.Top + y), background)
                << "grid at (" << x << ", " << y << ")";
}

} // namespace
