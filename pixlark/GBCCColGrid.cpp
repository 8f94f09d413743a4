#include <pixlark/GBCCColGrid.h>

#include <corvane/ShadowCanvas.h>
#include <pixlark/GBCCBitmap.h>

#include <algorithm>

namespace pixlark {

const platform::TClassInfo TGBCCColGrid::ClassInfo = platform::MakeClassInfo<TGBCCColGrid>(
    "TGBCCColGrid", &platform::TWinControl::ClassInfo,
    {
        platform::TPublished<TGBCCColGrid>::Integer("PixelSize", &TGBCCColGrid::PixelSize, &TGBCCColGrid::PixelSize),
    });

void TGBCCColGrid::Paint()
{
    if (!CCBitmap || CCBitmap->GetWidth() <= 0 || CCBitmap->GetHeight() <= 0 || PixelSize <= 0)
        return;
    // The enlarged bitmap, cut to the control: its full size may not fit in 32 bits, let alone
    // in memory, and nothing beyond the control would be seen.
    const int64_t side = PixelSize;
    const auto width = static_cast<int32_t>(std::min<int64_t>(side * CCBitmap->GetWidth(), GetClientWidth()));
    const auto height = static_cast<int32_t>(std::min<int64_t>(side * CCBitmap->GetHeight(), GetClientHeight()));
    if (width <= 0 || height <= 0)
        return;
    corvane::TShadowCanvas surface(width, height);
    for (int32_t y = 0; y < CCBitmap->GetHeight() && y * side < height; ++y)
        for (int32_t x = 0; x < CCBitmap->GetWidth() && x * side < width; ++x)
            surface.RectangleSized(x * PixelSize, y * PixelSize, PixelSize, PixelSize,
                                   corvane::GetShadowColor(CCBitmap->GetColors(x, y)));
    surface.Draw(GetCanvas().GetHandle(), 0, 0);
}

} // namespace pixlark
