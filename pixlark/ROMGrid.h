// TROMGrid: raw bytes, typically a window into a cartridge image, shown as the console's 2bpp
// tiles at twice their size in four greys, so a user can spot graphics by scrolling a start
// offset through the data. No input handling and no events: the host sets the fields and paints.
#pragma once

#include <platform/ui/CustomControl.h>

#include <array>
#include <cstdint>
#include <memory>

namespace corvane {
class TShadowCanvas;
}

namespace pixlark {

// The surface pixels ($00RRGGBB) of the pixel values 0 to 3: white, light grey, dark grey, black.
constexpr std::array<uint32_t, 4> ROMGridShades{0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000};

// Geometry: tiles are grouped in blocks of BlockWidth x BlockHeight tiles, filled row by row from
// consecutive tiles of the data; blocks fill the control left to right, then top to bottom, as
// many whole blocks as fit across (W div (BlockWidth * 16)) and down (H div (BlockHeight * 16)).
// Tile pixel (k, j) of the tile at tile column tx and tile row ty of the grid is the 2 x 2
// square at (2 * (8 * tx + k), 2 * (8 * ty + j)). Only the first 320 x 288 pixels of the control
// are drawn (twice the console's screen); the rest shows the control's background.
class TROMGrid : public platform::TCustomControl {
public:
    static const platform::TClassInfo ClassInfo; // publishes nothing of its own
    const platform::TClassInfo& ClassType() const override { return ClassInfo; }

    static constexpr int32_t SurfaceWidth = 320;
    static constexpr int32_t SurfaceHeight = 288;

    explicit TROMGrid(platform::TComponent* AOwner);
    ~TROMGrid() override;

    // Decodes the tiles into the off-screen surface and copies it to the control in one go;
    // nothing at all without data. Every value of the fields below is safe: a tile row is drawn
    // only when both of its bytes lie in ROMData[0 .. ROMSize - 1], and every other row, like
    // the part of the surface no whole block covers, is white (an empty tile), so nothing of an
    // earlier paint stays. Blocks of less than one tile across or down show no tiles.
    void Paint() override;

private:
    std::unique_ptr<corvane::TShadowCanvas> FShadow; // the 2x screen, never resized

public:
    // The data shown: not owned, read only while painting; nullptr (the initial value) shows
    // nothing. The host keeps ROMSize bytes readable there while it is assigned.
    const uint8_t* ROMData = nullptr;
    int32_t ROMSize = 0; // number of valid bytes at ROMData
    int32_t ROMOffset = 0; // index of the first byte shown; may lie before or past the data
    int32_t BlockWidth = 1; // tiles across one block: 1 for 8 x 8 tiles, 2 for 16 x 16 objects
    int32_t BlockHeight = 1; // tiles down one block: 2 for 8 x 16 sprites and 16 x 16 objects

private:
    // The tiles of the grid that fall on the surface, each decoded from its place in the data.
    void DrawTiles();
    // The tile whose first byte is at Offset (any value), its top-left square at (X, Y).
    void DrawTile(int64_t Offset, int32_t X, int32_t Y);
};

} // namespace pixlark
