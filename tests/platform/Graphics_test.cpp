/*
 * Checks colours, fonts, bitmaps, PNG conversion and surface limits, mostly through values that
 * must survive a round trip or a refused call. The colour scheme is shared by the whole process,
 * so the test that replaces it puts the classic one back. PNG tests that need a file write it to
 * the temporary directory and remove it afterwards.
 */
#include <platform/base/Exception.h>
#include <platform/graphics/Bitmap.h>
#include <platform/graphics/Color.h>
#include <platform/graphics/GraphicsObjects.h>
#include <platform/graphics/Png.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace platform;

TEST(Color, SystemColoursResolveThroughTheReplaceableScheme)
{
    // The top bit marks a system colour and the low bits are its index: 15 for the button face, 5
    // for the window.
    EXPECT_EQ(clBtnFace, 0x8000000Fu);
    EXPECT_EQ(clWindow, 0x80000005u);
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(ColorToRGB(clBtnShadow), RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(ColorToRGB(clBtnHighlight), clWhite);
    EXPECT_EQ(ColorToRGB(cl3DDkShadow), clBlack);
    EXPECT_EQ(ColorToRGB(clHighlight), clNavy);
    // Colours that are not system colours come back unchanged, including the special values clNone
    // and clDefault.
    for (TColor plain : {clRed, RGB(1, 2, 3), clNone, clDefault})
        EXPECT_EQ(ColorToRGB(plain), plain);
    EXPECT_EQ(ColorToRGB(SystemColorFlag | 0x7F), 0u); // no such system colour

    TSystemColorScheme dark = ClassicColorScheme();
    dark.Colors[COLOR_BTNFACE] = RGB(0x20, 0x20, 0x20);
    SetSystemColorScheme(dark);
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0x20, 0x20, 0x20));
    EXPECT_EQ(ColorToPixel(clBtnFace), 0x202020u);
    // Must run before the test ends, or later tests would see the dark button face.
    SetSystemColorScheme(ClassicColorScheme());
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0xC0, 0xC0, 0xC0));
}

TEST(TFont, SizeAndHeightConvertAt96Dpi)
{
    // Height is -points * 96 / 72, rounded to nearest: 8 pt gives -10.67, so -11, and 7 pt gives
    // -9.33, so -9. The way back needs rounding too: 9 * 72 / 96 is 6.75, which truncation would
    // turn into 6 instead of 7.
    const struct {
        int32_t points, height;
    } cases[] = {{8, -11}, {7, -9}, {10, -13}, {12, -16}, {0, 0}};
    for (auto c : cases) {
        TFont font;
        font.SetSize(c.points);
        EXPECT_EQ(font.GetHeight(), c.height) << c.points << " pt";
        EXPECT_EQ(font.GetSize(), c.points) << c.points << " pt";
    }
    TFont font;
    EXPECT_EQ(font.GetName(), "MS Sans Serif");
    EXPECT_EQ(font.GetHeight(), -11);
}

TEST(TFont, HandleIsSharedExactlyWhenAllButTheColourAgree)
{
    TFont a, b;
    b.SetColor(clRed);
    EXPECT_EQ(a.GetHandle(), b.GetHandle());
    // Varies one attribute at a time on a fresh font, so a handle lookup that ignored any of them
    // would return the default font's handle.
    const auto changes = std::initializer_list<void (*)(TFont&)>{
        [](TFont& f) { f.SetName("Arial"); },
        [](TFont& f) { f.SetHeight(-12); },
        [](TFont& f) { f.SetPitch(fpFixed); },
        [](TFont& f) { f.SetStyle(fsBold); },
    };
    for (auto change : changes) {
        TFont c;
        change(c);
        EXPECT_NE(c.GetHandle(), a.GetHandle());
        b.Assign(c);
        EXPECT_EQ(b.GetHandle(), c.GetHandle());
    }
}

TEST(TFont, OnChangeFiresForRealChangesAndAssign)
{
    TFont font, other;
    int changes = 0;
    font.OnChange = [&](TFont& sender) {
        EXPECT_EQ(&sender, &font);
        ++changes;
    };
    font.SetSize(8); // already 8 pt
    font.SetColor(font.GetColor());
    EXPECT_EQ(changes, 0);
    font.SetColor(clRed);
    font.SetStyle(fsItalic | fsUnderline);
    EXPECT_EQ(changes, 2);
    font.Assign(other);
    // Both colour and style go back to their defaults here, yet Assign reports them as one change.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(font.GetStyle(), 0);
    EXPECT_EQ(font.GetColor(), clWindowText);
    EXPECT_TRUE(font.OnChange); // Assign keeps the handler
}

TEST(TBitmap, ResizeKeepsPixelsAndWhitensNewOnes)
{
    TBitmap bitmap;
    int changes = 0;
    bitmap.OnChange = [&](TBitmap&) { ++changes; };
    bitmap.SetSize(2, 2);
    bitmap.GetCanvas().SetPixels(1, 1, clRed);
    bitmap.SetWidth(3);
    bitmap.SetHeight(3);
    bitmap.SetHeight(3);
    // One each for SetSize, SetWidth and the first SetHeight. The repeated height is silent, and
    // so is drawing a pixel.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(bitmap.GetCanvas().GetPixels(1, 1), clRed);
    EXPECT_EQ(bitmap.GetCanvas().GetPixels(2, 2), clWhite);
    bitmap.GetCanvas().SetPixels(2, 2, clBlack); // the canvas follows the resize
    EXPECT_EQ(bitmap.GetSurface().Row(2)[2], 0u);
    // Three rows are numbered 0 to 2, so 3 is the first invalid index.
    EXPECT_THROW(bitmap.ScanLine(3), EInvalidGraphic);

    // A bitmap given its height first has rows but no pixels to keep.
    TBitmap strip;
    strip.SetHeight(16);
    strip.SetWidth(4);
    // The last pixel of the 4 x 16 strip, which shows that the white reaches the far corner.
    EXPECT_EQ(strip.GetCanvas().GetPixels(3, 15), clWhite);
}

TEST(TBitmap, AssignCopiesPixelsFormatAndTransparency)
{
    TBitmap source, copy;
    source.SetSize(4, 3);
    source.SetPixelFormat(pf24bit);
    // Row 2 is the bottom of the three, so this is the pixel that decides the transparent colour
    // below.
    source.GetCanvas().SetPixels(0, 2, clLime);
    source.SetTransparent(true);
    EXPECT_EQ(source.GetTransparentColor(), clLime); // bottom-left in tmAuto
    bool changed = false;
    copy.OnChange = [&](TBitmap&) { changed = true; };
    copy.Assign(source);
    EXPECT_TRUE(changed);
    EXPECT_EQ(copy.GetSurface().Pixels, source.GetSurface().Pixels);
    EXPECT_EQ(copy.GetPixelFormat(), pf24bit);
    EXPECT_TRUE(copy.GetTransparent());
    copy.GetCanvas().SetPixels(0, 0, clBlack); // the copy's canvas draws on the copy
    EXPECT_EQ(source.GetCanvas().GetPixels(0, 0), clWhite);
}

TEST(Png, RoundTripKeepsEveryPixel)
{
    TSurface surface;
    surface.Resize(7, 5);
    // Gives the pixels differing values in all three channels; the mask keeps the unused top byte
    // zero so that whole words can be compared.
    for (size_t i = 0; i < surface.Pixels.size(); ++i)
        surface.Pixels[i] = static_cast<uint32_t>(i * 0x0B1F37u) & 0xFFFFFF;
    const auto path = (std::filesystem::temp_directory_path() / "platform_png_round_trip.png").string();
    SaveSurfaceToPng(surface, path);
    TSurface loaded;
    LoadSurfaceFromPng(loaded, path);
    std::filesystem::remove(path);
    EXPECT_EQ(loaded.Width, 7);
    EXPECT_EQ(loaded.Height, 5);
    EXPECT_EQ(loaded.Pixels, surface.Pixels);
}

TEST(Png, EncodingInMemoryWritesWhatTheFileWould)
{
    TSurface surface;
    surface.Resize(9, 4);
    for (size_t i = 0; i < surface.Pixels.size(); ++i)
        surface.Pixels[i] = static_cast<uint32_t>(i * 0x1C2B3Au) & 0xFFFFFF;
    const auto path = (std::filesystem::temp_directory_path() / "platform_png_in_memory.png").string();
    SaveSurfaceToPng(surface, path);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    EXPECT_EQ(EncodeSurfaceToPng(surface), file);

    TSurface empty;
    // A surface that was never sized has no pixels to encode.
    EXPECT_THROW(EncodeSurfaceToPng(empty), EInvalidGraphic);
}

TEST(Png, BytesRoundTripAndOversizedPicturesAreRefusedUnread)
{
    TSurface surface;
    surface.Resize(6, 4);
    for (size_t i = 0; i < surface.Pixels.size(); ++i)
        surface.Pixels[i] = static_cast<uint32_t>(i * 0x2A0F13u) & 0xFFFFFF;
    const std::vector<uint8_t> png = EncodeSurfaceToPng(surface);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    TSurface loaded;
    // The limit of 24 is exactly 6 x 4, so it is inclusive; the first refused case below lowers it
    // by one.
    DecodeSurfaceFromPng(loaded, png, "sheet", 24);
    EXPECT_EQ(loaded.Width, 6);
    EXPECT_EQ(loaded.Height, 4);
    EXPECT_EQ(loaded.Pixels, surface.Pixels);

    TSurface kept;
    kept.Resize(1, 1, 42);
    // The 40-byte cut falls after the PNG signature and header, 33 bytes together, so the size is
    // readable but the picture data is not. An empty Reason means that the rest of the message is
    // not compared.
    const struct {
        std::vector<uint8_t> Bytes;
        int64_t MaxPixels;
        std::string Reason;
    } refused[] = {
        {png, 23, "the picture is 6x4 pixels, more than 23"},
        {std::vector<uint8_t>(png.begin(), png.begin() + 40), 24, ""},
        {{'n', 'o'}, 24, ""},
    };
    for (const auto& c : refused) {
        try {
            DecodeSurfaceFromPng(kept, c.Bytes, "sheet", c.MaxPixels);
            ADD_FAILURE() << c.Reason;
        } catch (const EInvalidGraphic& e) {
            const std::string what = e.what();
            // Searching backwards from position 0 can match at the start alone, which makes this a
            // prefix test.
            EXPECT_EQ(what.rfind("Cannot read PNG \"sheet\": ", 0), 0u) << what;
            if (!c.Reason.empty()) {
                EXPECT_EQ(what, "Cannot read PNG \"sheet\": " + c.Reason);
            }
        }
    }
    // The single pixel of 42 must survive all three failures, so decoding may not touch the target
    // before it has succeeded.
    EXPECT_EQ(kept.Pixels, std::vector<uint32_t>{42});
}

TEST(Png, FailuresNameTheFileAndLeaveTheSurface)
{
    const auto path = (std::filesystem::temp_directory_path() / "platform_png_not_a_png.png").string();
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("BM not a png", f);
    std::fclose(f);
    TSurface surface;
    surface.Resize(1, 1, 42);
    // One file exists with the wrong content, the other does not exist; both errors must contain
    // the full path.
    for (const std::string& bad : {path, path + ".missing"}) {
        try {
            LoadSurfaceFromPng(surface, bad);
            ADD_FAILURE() << bad;
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove(path);
    EXPECT_EQ(surface.Pixels, std::vector<uint32_t>{42});
    EXPECT_THROW(SaveSurfaceToPng(surface, "/nonexistent-dir/x.png"), EInvalidGraphic);
}

TEST(TSurface, ASizePastTheBoundsIsRefusedAndTheSurfaceKept)
{
    TSurface surface;
    surface.Resize(3, 2, 7);
    // Long on one side is fine; too long a side, or too many pixels in all, is not.
    EXPECT_NO_THROW(surface.Resize(3, 70000, 7));
    surface.Resize(3, 2, 7);
    // One case for each limit: width, height, and the pixel total, where 8193 x 8192 is one column
    // of 8192 pixels too many although both sides are allowed.
    for (auto [w, h] : {std::pair{MaxSurfaceSide + 1, 1}, std::pair{1, MaxSurfaceSide + 1}, std::pair{8193, 8192}})
        EXPECT_THROW(surface.Resize(w, h), EOutOfResources) << w << " x " << h;
    EXPECT_EQ(surface.Width, 3);
    // Six pixels of 7 are the state set before the refused calls.
    EXPECT_EQ(surface.Pixels, std::vector<uint32_t>(6, 7));
    EXPECT_NO_THROW(surface.Resize(8192, 8192)); // exactly the pixel bound
}
