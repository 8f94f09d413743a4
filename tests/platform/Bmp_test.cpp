/*
 * Checks BMP coding, bitmap files, named resources and colour-keyed copying, mostly by comparing
 * whole pixel arrays. Some images go through EncodeBmp and back through DecodeBmp; others come
 * from HandMadeBmp, which bypasses the encoder, so a mistake made alike in both directions still
 * shows. Expected surfaces list 0xRRGGBB pixels with the top row first, whatever row order the
 * file uses. The tests share no objects, but the file test writes fixed names into the temporary
 * directory.
 */
#include <platform/base/Exception.h>
#include <platform/graphics/Bitmap.h>
#include <platform/graphics/Bmp.h>
#include <platform/graphics/Resources.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

using namespace platform;

namespace {

// Gives the same picture for the same seed, because the standard fixes the output sequence of
// mt19937; a failure can therefore be reproduced.
TSurface Noise(int32_t w, int32_t h, uint32_t seed)
{
    TSurface s;
    s.Resize(w, h);
    std::mt19937 random(seed);
    // The top byte is cleared because a 24-bit file has no room for it, and the round trips
    // compare whole 32-bit values.
    for (uint32_t& p : s.Pixels)
        p = random() & 0xFFFFFF;
    return s;
}

std::string TempPath(const std::string& name) { return (std::filesystem::temp_directory_path() / name).string(); }

// A BMP image built field by field: 40-byte header, `palette`, then `rows` as given.
std::vector<uint8_t> HandMadeBmp(int32_t w, int32_t h, uint16_t bits, const std::vector<uint32_t>& palette,
                                 const std::vector<uint8_t>& rows)
{
    std::vector<uint8_t> out;
    // Writes the low byte first, as BMP requires: put(0x4D42, 2) yields 0x42, 0x4D, the letters
    // "BM".
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // Pixels start after the 14-byte file header, the 40-byte info header and four bytes per
    // palette entry: one colour gives 58, the offset named in the truncation case below.
    const uint32_t offset = 54 + static_cast<uint32_t>(palette.size()) * 4;
    put(0x4D42, 2), put(offset + static_cast<uint32_t>(rows.size()), 4), put(0, 4), put(offset, 4);
    // This line starts at byte 14, so width is at 18, height at 22 and bits at 28. A negative
    // height keeps its two's complement bits through the cast and marks a top-down image.
    put(40, 4), put(static_cast<uint32_t>(w), 4), put(static_cast<uint32_t>(h), 4), put(1, 2), put(bits, 2);
    // Compression lands at byte 30 and the palette count at 46. The damaged-file cases patch these
    // positions, so a change in field order or size must be carried over to them.
    put(0, 4), put(static_cast<uint32_t>(rows.size()), 4), put(0, 4), put(0, 4),
        put(static_cast<uint32_t>(palette.size()), 4), put(0, 4);
    // An entry 0x112233 becomes the bytes 33 22 11 00, the blue, green, red, zero order of BMP
    // palettes.
    for (uint32_t c : palette)
        put(c, 4);
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

} // namespace

TEST(Bmp, RoundTripsKeepEveryPixelAt24And32Bits)
{
    for (int32_t bits : {24, 32}) {
        for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {7, 5}}) { // widths that need row padding
            // The seed depends on size and depth, so each combination gets its own pixels.
            const TSurface s = Noise(w, h, static_cast<uint32_t>(w * 100 + bits));
            const std::vector<uint8_t> image = EncodeBmp(s, bits);
            TSurface back;
            DecodeBmp(back, image.data(), image.size(), "memory");
            EXPECT_EQ(back.Width, w);
            EXPECT_EQ(back.Pixels, s.Pixels) << bits << " bits, " << w << "x" << h;
        }
    }
}

TEST(Bmp, OneBitFilesAreBlackAndWhite)
{
    TSurface s;
    // Ten pixels take two bytes per row at one bit each, so pixel 9 tests the step into the second
    // byte.
    s.Resize(10, 2, 0xFFFFFF);
    s.Row(0)[0] = 0x000000;
    s.Row(1)[9] = 0x7F7F7F; // just below half grey
    s.Row(1)[3] = 0x808080;
    const std::vector<uint8_t> image = EncodeBmp(s, 1);
    TSurface back;
    DecodeBmp(back, image.data(), image.size(), "memory");
    TSurface expected = s;
    expected.Row(1)[9] = 0;
    expected.Row(1)[3] = 0xFFFFFF;
    EXPECT_EQ(back.Pixels, expected.Pixels);
}

TEST(Bmp, PalettedAndTopDownFilesDecode)
{
    // 4 bits, 3 x 2, bottom-up: the file's first row is the bottom one. Rows pad to 4 bytes.
    const auto four = HandMadeBmp(3, 2, 4, {0x000000, 0x112233, 0xFFFFFF}, {0x12, 0x00, 0, 0, 0x21, 0x20, 0, 0});
    TSurface s;
    DecodeBmp(s, four.data(), four.size(), "four");
    // The second file row, 0x21 0x20, holds indexes 2, 1, 2 and comes out first; the high half of
    // a byte is the left pixel.
    EXPECT_EQ(s.Pixels, (std::vector<uint32_t>{0xFFFFFF, 0x112233, 0xFFFFFF, 0x112233, 0xFFFFFF, 0x000000}));
    // 8 bits, 2 x 2, top-down; index 9 lies outside the palette and reads as black.
    const auto eight = HandMadeBmp(2, -2, 8, {0x0000FF, 0x00FF00}, {1, 0, 0, 0, 9, 1, 0, 0});
    DecodeBmp(s, eight.data(), eight.size(), "eight");
    EXPECT_EQ(s.Pixels, (std::vector<uint32_t>{0x00FF00, 0x0000FF, 0x000000, 0x00FF00}));
}

TEST(Bmp, DamagedFilesRaiseNamingTheFaultAndKeepTheSurface)
{
    // A valid 66-byte file: 54 header bytes, one palette entry and two rows of 4 bytes. Each
    // damaged case but the empty one differs from it by a single byte, so one fault is met at a
    // time.
    const auto good = HandMadeBmp(2, 2, 8, {0x0000FF}, std::vector<uint8_t>(8, 0));
    auto with = [&](size_t offset, uint8_t value) {
        auto bad = good;
        bad[offset] = value;
        return bad;
    };
    // Byte 47 is the second byte of the palette count, so setting it to 1 turns a count of 1 into
    // 1 + 256 = 257.
    const struct {
        std::vector<uint8_t> data;
        const char* fault;
    } cases[] = {
        {{}, "truncated header at offset 0"},
        {with(0, 'X'), "not a BMP file"},
        {with(14, 12), "unsupported header size 12"},
        {with(18, 0), "bad size 0 x 2"},
        {with(28, 16), "unsupported bits per pixel 16"},
        {with(30, 1), "unsupported compression 1"},
        {with(47, 1), "palette of 257 colours"},
        {std::vector<uint8_t>(good.begin(), good.end() - 1), "truncated pixel data at offset 58"},
    };
    TSurface s;
    // A marker pixel that no decoded case could leave behind by chance; the check after the loop
    // shows that none of the failed calls touched the surface.
    s.Resize(1, 1, 7);
    for (const auto& c : cases) {
        try {
            DecodeBmp(s, c.data.data(), c.data.size(), "pic.bmp");
            ADD_FAILURE() << c.fault;
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
            // Searching backwards from position 0 can match only at the very start, so this tests
            // that the message begins with the given name.
            EXPECT_EQ(std::string(e.what()).rfind("pic.bmp: ", 0), 0u) << e.what();
        }
    }
    EXPECT_EQ(s.Pixels, std::vector<uint32_t>{7});
}

TEST(TBitmap, FilesRoundTripAsBmpAndPng)
{
    const struct {
        const char* name;
        TPixelFormat format, loaded;
    } cases[] = {{"bitmap_rt.bmp", pf24bit, pf24bit},
                 {"bitmap_rt32.bmp", pf32bit, pf32bit},
                 {"bitmap_rt.PNG", pf32bit, pf24bit}};
    for (const auto& c : cases) {
        TBitmap bitmap;
        bitmap.SetSize(5, 3);
        bitmap.GetSurface().Pixels = Noise(5, 3, 9).Pixels;
        bitmap.SetPixelFormat(c.format);
        const std::string path = TempPath(c.name);
        bitmap.SaveToFile(path);
        TBitmap loaded;
        int changes = 0;
        loaded.OnChange = [&](TBitmap&) { ++changes; };
        loaded.LoadFromFile(path);
        // Removed before the comparisons, so a failed expectation leaves no file behind.
        std::filesystem::remove(path);
        EXPECT_EQ(loaded.GetSurface().Pixels, bitmap.GetSurface().Pixels) << c.name;
        EXPECT_EQ(loaded.GetPixelFormat(), c.loaded) << c.name;
        // Compared before the canvas draws below, so the count covers the load alone.
        EXPECT_EQ(changes, 1);
        loaded.GetCanvas().SetPixels(4, 2, clBlack); // the canvas draws on the loaded pixels
        EXPECT_EQ(loaded.GetSurface().Row(2)[4], 0u);
    }
    TBitmap bitmap;
    EXPECT_THROW(bitmap.LoadFromFile(TempPath("no_such_picture.bmp")), EInvalidGraphic);
}

TEST(TResourceModule, ResourcesAreFoundByNameInAnyCaseAndMadeOnce)
{
    TResourceModule module("test");
    // Counts runs of the factory; two lookups with different spellings must share one result.
    int made = 0;
    module.AddBitmap("CHART", [&] {
        ++made;
        TBitmapResource r;
        r.Pixels.Resize(2, 1, 0x123456);
        return r;
    });
    module.AddCursor("Pen", [] { return TCursorImage{2, 2, {1, 0}, {0, 1, 2, 0}}; });
    EXPECT_EQ(module.FindBitmap("chart"), module.FindBitmap("Chart"));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(module.FindBitmap("PEN"), nullptr); // a cursor is not a bitmap
    // ASSERT stops the test here on null, since the next line dereferences the result.
    ASSERT_NE(LoadCursorA(&module, "PEN"), nullptr);
    EXPECT_EQ(LoadCursorA(&module, "PEN")->HotSpot, Point(1, 0));
    EXPECT_EQ(LoadCursorA(nullptr, "PEN"), nullptr); // not a system cursor
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->HotSpot, Point(0, 0));
    EXPECT_EQ(arrow->Pixels[0], 1); // the tip is black

    TBitmap bitmap;
    bitmap.LoadFromResourceName(&module, "chart");
    EXPECT_EQ(bitmap.GetWidth(), 2);
    // Canvas colours and surface pixels order their bytes differently, so the stored value is
    // converted before comparing.
    EXPECT_EQ(bitmap.GetCanvas().GetPixels(1, 0), PixelToColor(0x123456));
    EXPECT_EQ(bitmap.GetPixelFormat(), pf24bit);
    try {
        bitmap.LoadFromResourceName(&module, "MISSING");
        ADD_FAILURE();
    } catch (const EResNotFound& e) {
        EXPECT_STREQ(e.what(), "Resource MISSING not found");
    }
    // The failed load must leave the earlier picture in place.
    EXPECT_EQ(bitmap.GetWidth(), 2);
}

TEST(TCanvas, BrushCopyLeavesTheTransparentColourUndrawn)
{
    TBitmap icon;
    icon.SetSize(3, 2); // white
    icon.GetCanvas().SetPixels(1, 0, clRed);
    icon.GetCanvas().SetPixels(2, 1, clBlack);
    TSurface screen;
    screen.Resize(4, 3, 0x00FF00);
    TCanvas canvas;
    canvas.SetTarget(&screen);
    canvas.BrushCopy(Rect(1, 1, 4, 3), icon, Rect(0, 0, 3, 2), clWhite);
    const uint32_t g = 0x00FF00, r = 0xFF0000;
    // Icon pixel (1, 0) lands on (2, 1), index 1 * 4 + 2 = 6, and (2, 1) lands on (3, 2), index
    // 11. The white ones leave the green screen showing.
    EXPECT_EQ(screen.Pixels, (std::vector<uint32_t>{g, g, g, g, g, g, r, g, g, g, g, 0}));
}
