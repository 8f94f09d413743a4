// Where the map editor puts its views, the zoom it starts at, the colour sets it shows until a
// tile editor publishes its own and the exchange it follows. Shared with the tests that check
// what the editor shows.
#pragma once

#include <pixlark/ColorController.h>
#include <platform/ui/System.h>

#include <cstdint>

namespace map_editor {

// The exchange the example tile editor publishes on, followed unless told otherwise.
constexpr const char* DefaultExchange = "Pixlark tile editor";

constexpr int32_t Margin = 8;
// The map grid at (Margin, Margin) of the client area, under the menu bar; the tile list right
// of it, the zoom bar under it. In the window's pixels (a screenshot's) the grid's top is
// GridWindowTop().
inline int32_t GridWindowTop() { return platform::GetSystemMetrics(platform::SM_CYMENU) + Margin; }
constexpr int32_t GridWidth = 560;
constexpr int32_t GridHeight = 400;
constexpr int32_t StartZoom = 2;

// The Game Boy Color colour sets until a tile editor publishes its own, lightest colour first:
// grass, brick, water, sand, stone, dusk, forest, ember.
constexpr pixlark::TGBColorSets StartColorSets{
    platform::RGB(232, 248, 200), platform::RGB(150, 200, 90),  platform::RGB(60, 120, 50),   platform::RGB(16, 40, 24),
    platform::RGB(250, 225, 200), platform::RGB(210, 110, 80),  platform::RGB(140, 50, 40),   platform::RGB(40, 16, 16),
    platform::RGB(220, 240, 255), platform::RGB(100, 160, 230), platform::RGB(30, 70, 160),   platform::RGB(10, 20, 50),
    platform::RGB(255, 245, 210), platform::RGB(230, 200, 120), platform::RGB(160, 120, 60),  platform::RGB(60, 40, 20),
    platform::RGB(235, 235, 235), platform::RGB(170, 170, 180), platform::RGB(100, 100, 115), platform::RGB(30, 30, 40),
    platform::RGB(250, 220, 240), platform::RGB(190, 130, 200), platform::RGB(100, 60, 140),  platform::RGB(30, 15, 50),
    platform::RGB(210, 240, 210), platform::RGB(90, 160, 110),  platform::RGB(30, 90, 60),    platform::RGB(5, 30, 20),
    platform::RGB(255, 230, 180), platform::RGB(250, 150, 60),  platform::RGB(190, 60, 20),   platform::RGB(50, 15, 5),
};

} // namespace map_editor
