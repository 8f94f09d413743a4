#include <tools/gallery/PickerExhibits.h>

#include <pixlark/GBCCBitmap.h>
#include <pixlark/GBCCColGrid.h>
#include <platform/graphics/Bitmap.h>
#include <platform/ui/Form.h>

namespace gallery {

namespace {

// A sunset over the sea in full 8-bit colour: a sky from violet to orange, a sun, and dark
// water below the horizon with the sun's reflection.
void PaintSunset(platform::TBitmap& picture)
{
    constexpr int32_t width = 24, height = 16, horizon = 10;
    picture.SetSize(width, height);
    platform::TCanvas& canvas = picture.GetCanvas();
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const int32_t dx = x - 15, dy = y - 8;
            platform::TColor colour;
            if (y < horizon && dx * dx + dy * dy <= 9)
                colour = platform::RGB(255, 236, 120);
            else if (y < horizon)
                colour = platform::RGB(static_cast<uint8_t>(90 + 16 * y), static_cast<uint8_t>(40 + 13 * y),
                                       static_cast<uint8_t>(150 - 12 * y));
            else if (x >= 13 && x <= 17 && (x + y) % 2 == 0)
                colour = platform::RGB(230, 160, 70);
            else
                colour = platform::RGB(20, static_cast<uint8_t>(50 + 9 * (y - horizon)),
                                       static_cast<uint8_t>(110 + 11 * (y - horizon)));
            canvas.SetPixels(x, y, colour);
        }
}

// What the exhibits' controls read; they outlive every exhibit's form.
struct TShared {
    TShared()
    {
        platform::TBitmap sunset;
        PaintSunset(sunset);
        SunsetBitmap.LoadBitmap(sunset);
    }
    pixlark::TGBCCBitmap SunsetBitmap;
};

TShared& Shared()
{
    static TShared shared;
    return shared;
}

} // namespace

void AddColorGrid(platform::TForm& form)
{
    auto* grid = new pixlark::TGBCCColGrid(&form);
    grid->SetParent(&form);
    grid->SetBounds(10, 10, 24 * 6, 16 * 6);
    grid->CCBitmap = &Shared().SunsetBitmap;
    grid->PixelSize = 6;
}

} // namespace gallery
