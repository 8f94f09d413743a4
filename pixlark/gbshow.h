// TGBShowCase: previews one tile as it looks repeated. The tile is shown at three times its
// size, TileCount copies across and TileCount copies down, so the seams of a tile meant to
// repeat can be judged. It has no mouse handling and no events.
#pragma once

#include <pixlark/gbconst.h>
#include <platform/ui/CustomControl.h>

#include <cstdint>
#include <memory>

namespace corvane {
class TShadowCanvas;
}

namespace pixlark {

class TGBShowCase : public platform::TCustomControl {
public:
    static const platform::TClassInfo ClassInfo; // publishes TileSize, TileCount, Freezed
    const platform::TClassInfo& ClassType() const override { return ClassInfo; }

    explicit TGBShowCase(platform::TComponent* AOwner);
    ~TGBShowCase() override;

    // Geometry: tile pixel (x, y) is the 3 x 3 block at (3x, 3y) of a copy; copy (i, j) starts
    // at (3 * TW * i, 3 * TH * j); the control is 3 * TW * TileCount by 3 * TH * TileCount.
    // Both setters re-lay the control out at once; a size past platform::MaxSurfaceSide raises
    // EOutOfResources and changes nothing.
    TGBTileSize GetTileSize() const { return TileSize; }
    void SetTileSize(TGBTileSize Value);
    // Copies per row and per column; values below 1 are stored as 1.
    int32_t GetTileCount() const { return TileCount; }
    void SetTileCount(int32_t Value);

    // While true, neither Paint nor DrawPixel draws anything.
    bool Freezed = false;
    // The tile shown; not owned, may be nullptr (nothing is drawn). Assigning it does not
    // repaint: invalidate or call DrawPixel afterwards.
    TGBTile* TileData = nullptr;

    // Redraws tile pixel (x, y) in the first copy on the control's canvas, then copies the
    // first copy's screen area to every other copy. A pixel outside the tile is not drawn.
    void DrawPixel(int32_t x, int32_t y);
    // Re-layout: a new one-copy surface of 3 * TW x 3 * TH and the control's bounds (same left
    // and top).
    void SetControlSize();

protected:
    // Composes one magnified copy in the surface and copies it TileCount^2 times.
    void Paint() override;

private:
    bool CanDraw() const;
    // Top-left corners of the copies after the first, in drawing order: the rest of row 0,
    // then rows 1 .. TileCount - 1 from left to right.
    template <class F>
    void ForEachOtherCopy(F&& copyTo) const;

    TGBTileSize TileSize = gbts8x8;
    int32_t TileCount = 0;
    int32_t TW = 0; // tile width and height in pixels, 0 until TileSize is first assigned
    int32_t TH = 0;
    std::unique_ptr<corvane::TShadowCanvas> Surface;
};

} // namespace pixlark
