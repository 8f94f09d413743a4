// Where the ROM browser puts its views, how its status line is drawn, and the block shapes it
// steps through. Shared with the test that checks the browser's screenshot.
#pragma once

#include <pixlark/ROMGrid.h>
#include <platform/base/Types.h>

#include <array>
#include <cstdint>

namespace rom_browser {

constexpr int32_t Margin = 8;
constexpr int32_t ListWidth = 200;
constexpr int32_t StatusHeight = 20;
// Where the status line writes its text, in its own client pixels (on the button face colour,
// in the form's font and the button text colour).
constexpr platform::TPoint StatusTextAt{4, 3};

// Tiles across and down one block: 8 x 8 tiles, 8 x 16 sprites, 16 x 16 objects (key B).
struct TBlockShape {
    int32_t Width;
    int32_t Height;
};
constexpr std::array<TBlockShape, 3> BlockShapes{{{1, 1}, {1, 2}, {2, 2}}};

constexpr int32_t TileBytes = 16;
constexpr int32_t WheelNotch = 120; // one notch of the wheel moves one block

struct TBrowserLayout {
    platform::TRect List;
    platform::TRect Grid;
    platform::TRect Bar;
    platform::TRect Status;
    platform::TPoint ClientSize;
};

// The cartridge list on the left, as high as the grid inside its frame; the ROM grid beside it
// with its scroll bar; the status line under both.
inline TBrowserLayout LayoutFor(int32_t ScrollBarWidth)
{
    constexpr int32_t gridHeight = pixlark::TROMGrid::SurfaceHeight;
    TBrowserLayout l;
    l.List = platform::Bounds(Margin, Margin, ListWidth, gridHeight + 2);
    l.Grid = platform::Bounds(l.List.Right + Margin, Margin + 1, pixlark::TROMGrid::SurfaceWidth, gridHeight);
    l.Bar = platform::Bounds(l.Grid.Right, l.Grid.Top, ScrollBarWidth, gridHeight);
    l.Status = platform::Bounds(Margin, l.List.Bottom + Margin, l.Bar.Right - Margin, StatusHeight);
    l.ClientSize = {l.Bar.Right + Margin, l.Status.Bottom + Margin};
    return l;
}

} // namespace rom_browser
