// Where the tile editor puts its views for each tile size, and the Game Boy Color colour sets
// it starts with. Shared with the test that checks the editor's screenshot.
#pragma once

#include <pixlark/ColorController.h>
#include <pixlark/gbconst.h>
#include <platform/base/Types.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace tile_editor {

// How big each view is for one tile size: the grid's pixel size, the tile list's rows and the
// showcase's copies per row, chosen so every size fits the same window.
struct TSizeChoice {
    pixlark::TGBTileSize Size;
    int32_t PixelSize;
    int32_t ListRows;
    int32_t ShowCopies;
};
constexpr std::array<TSizeChoice, 4> SizeChoices{{
    {pixlark::gbts8x8, 24, 16, 3},
    {pixlark::gbts8x16, 16, 8, 2},
    {pixlark::gbts16x16, 16, 8, 2},
    {pixlark::gbts32x32, 8, 4, 1},
}};

constexpr int32_t Margin = 8;

// The tile exchange the editor publishes on, and the tile mirror follows, unless told otherwise.
constexpr const char* ExchangeName = "Pixlark tile editor";
constexpr int32_t SwatchSize = 24; // one pen colour of the pen panel
constexpr int32_t SwatchCount = 4;

constexpr int32_t ColorColumnWidth = 95; // the colour combo's width; the gamma panel is 53 wide
constexpr int32_t SelectorSquare = 23; // one colour of the colour-set selector
constexpr int32_t GammaHeight = 230;
constexpr int32_t StatusHeight = 20;

// Client rectangles of the views for one tile size (the client area starts below the menu bar).
struct TEditorLayout {
    platform::TRect Grid;
    platform::TRect List;
    platform::TRect Show;
    platform::TRect Pens;
    platform::TRect Combo; // the colour set of the selected tile
    platform::TRect Selector; // the colour of that set being edited
    platform::TRect Gamma; // the gamma panel that edits it
    platform::TRect Status;
    platform::TPoint ClientSize;
};

// Left to right: grid, tile list, showcase, the colour
// column (combo, selector, gamma panel); the pen panel under the grid; the status line across
// the bottom. The tile list's width depends on the scroll bar's, which the platform decides.
inline TEditorLayout LayoutFor(const TSizeChoice& choice, int32_t scrollBarWidth)
{
    int32_t tw = 0;
    int32_t th = 0;
    pixlark::DetermineTileSize(choice.Size, tw, th);
    const int32_t top = Margin;
    TEditorLayout l;
    l.Grid = platform::Bounds(Margin, top, tw * choice.PixelSize + 1, th * choice.PixelSize + 1);
    l.List = platform::Bounds(l.Grid.Right + Margin, top, 23 + 2 * tw + scrollBarWidth + 2,
                              choice.ListRows * (2 * th + 1) + 1);
    l.Show = platform::Bounds(l.List.Right + Margin, top, 3 * tw * choice.ShowCopies, 3 * th * choice.ShowCopies);
    l.Pens = platform::Bounds(Margin, l.Grid.Bottom + Margin, SwatchCount * (SwatchSize + 1) + 1, SwatchSize + 2);
    const int32_t column = l.Show.Right + Margin;
    l.Combo = platform::Bounds(column, top, ColorColumnWidth, SelectorSquare);
    l.Selector = platform::Bounds(column, l.Combo.Bottom + Margin, 4 * SelectorSquare, SelectorSquare);
    l.Gamma = platform::Bounds(column, l.Selector.Bottom + Margin, 53, GammaHeight);
    const int32_t bottom = std::max({l.Pens.Bottom, l.List.Bottom, l.Show.Bottom, l.Gamma.Bottom}) + Margin;
    const int32_t width = column + ColorColumnWidth + Margin;
    l.Status = platform::Bounds(0, bottom, width, StatusHeight);
    l.ClientSize = {width, l.Status.Bottom};
    return l;
}

// Eight colour sets for the Game Boy Color modes, lightest colour first.
constexpr pixlark::TGBColorSets DemoColorSets{
    platform::RGB(224, 248, 208), platform::RGB(136, 192, 112), platform::RGB(52, 104, 86),  platform::RGB(8, 24, 32),
    platform::RGB(255, 236, 214), platform::RGB(255, 140, 100), platform::RGB(180, 40, 40),  platform::RGB(50, 10, 20),
    platform::RGB(230, 240, 255), platform::RGB(120, 170, 255), platform::RGB(40, 70, 180),  platform::RGB(10, 15, 50),
    platform::RGB(255, 250, 200), platform::RGB(240, 200, 80),  platform::RGB(160, 110, 20), platform::RGB(60, 30, 0),
    platform::RGB(245, 230, 255), platform::RGB(190, 140, 230), platform::RGB(110, 50, 160), platform::RGB(35, 10, 55),
    platform::RGB(220, 255, 250), platform::RGB(100, 210, 200), platform::RGB(20, 120, 120), platform::RGB(0, 40, 45),
    platform::RGB(240, 230, 220), platform::RGB(180, 150, 120), platform::RGB(110, 80, 60),  platform::RGB(40, 25, 20),
    platform::RGB(255, 235, 245), platform::RGB(250, 150, 200), platform::RGB(190, 50, 120), platform::RGB(60, 10, 40),
};

} // namespace tile_editor
