// TGBCCColGrid: a TGBCCBitmap shown enlarged, each of its pixels a PixelSize x PixelSize square
// in the colour its 5-bit components give, so a host can look at a picture brought down to the
// Game Boy Color's colour depth.
#pragma once

#include <platform/ui/CustomControl.h>

#include <cstdint>

namespace pixlark {

class TGBCCBitmap;

class TGBCCColGrid : public platform::TCustomControl {
public:
    static const platform::TClassInfo ClassInfo;
    const platform::TClassInfo& ClassType() const override { return ClassInfo; }

    using platform::TCustomControl::TCustomControl;

    // Bitmap pixel (x, y) fills the square at (x * PixelSize, y * PixelSize) with its screen
    // colour (GetColors); the squares are composed off screen and copied in one go from (0, 0).
    // The rest of the control keeps the background the platform erased. Nothing is drawn
    // without a bitmap, for one with no pixels, or with a PixelSize below 1; only the part that
    // falls on the control is composed, so any size of bitmap and square is safe.
    void Paint() override;

    TGBCCBitmap* CCBitmap = nullptr; // not owned; the host repaints after assigning or changing it
    int32_t PixelSize = 0; // side of one bitmap pixel's square, in screen pixels
};

} // namespace pixlark
