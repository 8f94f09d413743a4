/*
 * Checks where an image control puts its picture and which pixel of it lands where, by painting
 * pictures whose colours spell out their own coordinates. A scene puts one image on a lime form
 * and gives it such a picture; the tests change a property, let the queue run empty and compare
 * pixels with the expected source pixel or with the background. Changes of bounds are checked
 * without that wait, as they take effect in the call itself.
 */
#include <platform/testing/Testing.h>
#include <platform/ui/Image.h>
#include <platform/ui/Panel.h>
#include <platform/ui/Screen.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
namespace pt = platform::testing;

namespace {

constexpr TColor Background = clLime;

// Every pixel tells where it came from: red = x, green = y (and blue 7, never the background).
TColor Coded(int32_t x, int32_t y) { return RGB(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7); }

// Coded keeps only the low eight bits of a coordinate, so a picture wider or higher than 256 would
// repeat colours and a wrong pixel could pass.
void MakeCoded(TBitmap& bitmap, int32_t w, int32_t h)
{
    bitmap.SetSize(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            bitmap.GetCanvas().SetPixels(x, y, Coded(x, y));
}

struct TImageScene {
    std::unique_ptr<TForm> Form = pt::CreateForm(200, 200);
    TImage* Image = new TImage(Form.get());
    TImageScene(TRect bounds, int32_t pictureWidth, int32_t pictureHeight)
    {
        Form->SetColor(Background);
        Image->SetParent(Form.get());
        Image->SetBoundsRect(bounds);
        TBitmap picture;
        MakeCoded(picture, pictureWidth, pictureHeight);
        Image->GetPicture().SetBitmap(picture);
        // Setting the picture only asks for a repaint, so the queue is run empty before a test
        // reads pixels.
        pt::PumpUntilIdle();
    }
    TColor At(int32_t x, int32_t y) { return pt::PixelAt(*Image, x, y); }
};

} // namespace

TEST(Image, StartsEmptyAtTheCornerUnscaled)
{
    TImage image(nullptr);
    EXPECT_EQ(image.GetBoundsRect(), Rect(0, 0, 105, 105));
    EXPECT_FALSE(image.GetCenter());
    EXPECT_FALSE(image.GetStretch());
    EXPECT_FALSE(image.GetAutoSize());
    EXPECT_FALSE(image.GetTransparent());
    EXPECT_EQ(image.GetPicture().GetWidth(), 0);
    EXPECT_TRUE(image.GetDestRect().IsEmpty());
}

TEST(Image, PlacesThePictureAtTheCornerOrCentred)
{
    struct Case {
        const char* Name;
        TPoint Image, Picture;
        bool Center;
        TPoint Offset; // image pixel = picture pixel + offset
    };
    // Half of the spare room goes in front, and an odd rest is dropped: (48 - 45) / 2 gives 1.
    // When the picture is larger the room is negative, (6 - 10) / 2 = -2, and its edges are cut
    // off on all sides.
    const Case cases[] = {
        {"corner", {47, 98}, {45, 96}, false, {0, 0}},
        {"centred one pixel in", {47, 98}, {45, 96}, true, {1, 1}},
        {"odd room rounds down", {48, 99}, {45, 96}, true, {1, 1}},
        {"larger than the image", {6, 6}, {10, 10}, true, {-2, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TImageScene s(Bounds(10, 10, c.Image.X, c.Image.Y), c.Picture.X, c.Picture.Y);
        s.Image->SetCenter(c.Center);
        pt::PumpUntilIdle();
        EXPECT_EQ(s.Image->GetDestRect(), Bounds(c.Offset.X, c.Offset.Y, c.Picture.X, c.Picture.Y));
        for (int32_t y = 0; y < c.Image.Y; ++y)
            for (int32_t x = 0; x < c.Image.X; ++x) {
                // Goes back from the image pixel to the picture pixel: with an offset of -2, image
                // pixel 0 shows picture pixel 2. Where this falls outside the picture, the form's
                // colour must show.
                const int32_t px = x - c.Offset.X, py = y - c.Offset.Y;
                const bool inside = px >= 0 && py >= 0 && px < c.Picture.X && py < c.Picture.Y;
                ASSERT_EQ(s.At(x, y), inside ? Coded(px, py) : Background) << x << "," << y;
            }
    }
}

TEST(Image, StretchScalesByTheNearestPixel)
{
    TImageScene s(Bounds(10, 10, 5, 3), 2, 2);
    s.Image->SetStretch(true);
    pt::PumpUntilIdle();
    // The source is the picture pixel under the middle of the image pixel. Column 1 of 5 over 2
    // pixels gives 1.5 * 2 / 5 = 0.6, so 0; column 2 gives 2.5 * 2 / 5 = 1, so 1.
    const int32_t columns[] = {0, 0, 1, 1, 1}, rows[] = {0, 1, 1};
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(s.At(x, y), Coded(columns[x], rows[y])) << x << "," << y;
    s.Image->SetBounds(10, 10, 40, 30); // shrinking below the picture works the same way
    TBitmap larger;
    MakeCoded(larger, 80, 90);
    s.Image->GetPicture().SetBitmap(larger);
    pt::PumpUntilIdle();
    // The same rule when shrinking 80 x 90 to 40 x 30: 0.5 * 2 = 1 and 0.5 * 3 = 1.5 give pixel 1,
    // 1, and at the far corner 39.5 * 2 = 79 and 29.5 * 3 = 88.5 give 79, 88.
    EXPECT_EQ(s.At(0, 0), Coded(1, 1));
    EXPECT_EQ(s.At(39, 29), Coded(79, 88));
}

TEST(Image, AFrameWithAnAlignedCentredImageShowsTheChartOnePixelIn)
{
    // The layout of a colour chart: a 49 x 100 frame with a lowered one-pixel bevel, an aligned,
    // auto-sized, centred image and a 45 x 96 picture.
    auto form = pt::CreateForm(120, 120);
    pt::TSnapshotOnFailure snapshot(*form);
    auto* frame = new TPanel(form.get());
    frame->SetParent(form.get());
    frame->SetBounds(2, 2, 49, 100);
    frame->SetBevelOuter(bvNone);
    frame->SetBevelInner(bvLowered);
    auto* image = new TImage(form.get());
    image->SetParent(frame);
    image->SetBounds(0, 0, 48, 98);
    image->SetAlign(alClient);
    image->SetAutoSize(true);
    image->SetCenter(true);
    TBitmap chart;
    MakeCoded(chart, 45, 96);
    image->GetPicture().SetBitmap(chart);
    pt::PumpUntilIdle();
    // The bevel takes one pixel on each side, so 49 x 100 leaves 47 x 98. The alignment wins over
    // both the automatic size, which would be 45 x 96, and the bounds set before.
    EXPECT_EQ(image->GetBoundsRect(), Bounds(1, 1, 47, 98));
    // One pixel of bevel and one of centring put the picture's first pixel at 2, 2 of the frame,
    // and its last at 2 + 44, 2 + 95.
    EXPECT_EQ(pt::PixelAt(*frame, 2, 2), Coded(0, 0));
    EXPECT_EQ(pt::PixelAt(*frame, 46, 97), Coded(44, 95));
    EXPECT_EQ(pt::PixelAt(*frame, 1, 1), ColorToRGB(clBtnFace));
}

TEST(Image, AutoSizeTakesThePictureSizeWhenThePictureChanges)
{
    TImageScene s(Bounds(10, 10, 30, 30), 12, 8);
    EXPECT_EQ(s.Image->GetBoundsRect(), Bounds(10, 10, 30, 30)); // off
    s.Image->SetAutoSize(true);
    EXPECT_EQ(s.Image->GetBoundsRect(), Bounds(10, 10, 12, 8));
    // Resizes the bitmap inside the picture, with no SetBitmap call, and the image must still
    // follow.
    s.Image->GetPicture().GetBitmap().SetSize(20, 5);
    EXPECT_EQ(s.Image->GetBoundsRect(), Bounds(10, 10, 20, 5));
    TBitmap empty;
    s.Image->GetPicture().SetBitmap(empty); // an empty picture leaves the size
    EXPECT_EQ(s.Image->GetBoundsRect(), Bounds(10, 10, 20, 5));
    pt::PumpUntilIdle();
    EXPECT_EQ(s.At(0, 0), Background);
}

TEST(Image, TransparentLeavesOutThePictureTransparentColourAlsoForANewPicture)
{
    TImageScene s(Bounds(10, 10, 12, 8), 12, 8);
    const TColor corner = Coded(0, 7); // tmAuto: the bottom-left pixel
    EXPECT_EQ(s.At(0, 7), corner);
    s.Image->SetTransparent(true);
    pt::PumpUntilIdle();
    EXPECT_EQ(s.At(0, 7), Background);
    // Differs from the transparent colour by one step of red, so only an exact match is left out.
    EXPECT_EQ(s.At(1, 7), Coded(1, 7));
    TBitmap next;
    MakeCoded(next, 12, 8);
    // A second pixel of the transparent colour away from the corner. The picture is as large as
    // the image, so stretching keeps every pixel in its place.
    next.GetCanvas().SetPixels(5, 5, corner);
    s.Image->GetPicture().SetBitmap(next);
    s.Image->SetStretch(true);
    pt::PumpUntilIdle();
    EXPECT_EQ(s.At(5, 5), Background);
    EXPECT_EQ(s.At(0, 7), Background);
}

TEST(Image, ReportsTheMouseInImagePixelsAndShowsItsCursor)
{
    TImageScene s(Bounds(30, 20, 47, 98), 45, 96);
    s.Image->SetCursor(crCross);
    std::vector<std::string> log;
    s.Image->OnMouseMove = [&](TObject*, TShiftState, int32_t x, int32_t y) {
        log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    };
    s.Image->OnClick = [&](TObject*) { log.push_back("click"); };
    // The image's last pixel, which lies outside the 45 x 96 picture: the mouse is reported for
    // the whole control, counted from its own corner and not the form's.
    pt::Click(*s.Image, {46, 97});
    EXPECT_EQ(log, (std::vector<std::string>{"move 46,97", "click"}));
    EXPECT_EQ(pt::Headless().GetCursorKind(), ckCross);
}
