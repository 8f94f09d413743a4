// The tile area of the map grid (TMapGrid) as one paint draws it into the grid's surface: map
// cells as their tiles, zoomed or at half size, grid lines and double markers. Cells come from
// files and peers, so every value is read defensively: nothing is read past the map, the tile
// set, a tile record or a colour table, and nothing is drawn outside the surface.
#pragma once

#include <pixlark/gbconst.h>
#include <platform/base/Types.h>

#include <cstdint>
#include <vector>

namespace platform {
class TList;
}
namespace corvane {
class TShadowCanvas;
}

namespace pixlark {

class TGBColorController;

// A zone of map cells; all four bounds are inclusive.
struct TMapZone {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    bool Contains(int32_t Column, int32_t Row) const
    {
        return Column >= Left && Column <= Right && Row >= Top && Row <= Bottom;
    }
};

// What one paint shows: all of it is read when the paint starts and must stay valid during it.
struct TMapAreaView {
    const TGBMapType& Map;
    const platform::TList& Tiles; // item N points to tile N; items beyond the set are never read
    const TGBColorController& Colors;
    int32_t Zoom; // 0 half size, else 1..8 surface pixels per tile pixel
    int32_t TileWidth; // 8..32
    int32_t TileHeight; // 8..32
    int32_t Left; // the map column and row shown at the surface's top-left corner
    int32_t Top;
    TMapZone Zone; // drawn in the selection colours
    bool PropColors; // colour group of each cell (cell byte 2) chosen
};

class TMapGridArea {
public:
    TMapGridArea(corvane::TShadowCanvas& Surface, const TMapAreaView& View);

    // Surface size of one cell: Zoom x the tile, or half the tile at zoom 0.
    int32_t CellWidth() const;
    int32_t CellHeight() const;

    // Every cell that touches the surface. Cells outside the map, and cells naming a tile that
    // is not in the set, are empty: button face. Zoomed cells take the palette override and, in
    // the Game Boy Color modes, flag $10 mirrors left-right and $20 top-bottom; half-size cells
    // take the tile's own colour set and swap the two flags. With GridLines, black lines on
    // the last pixel column of every column of cells and the last pixel row of every row,
    // ending at the map's right and bottom edge.
    void DrawCells(bool GridLines);
    // Red crosses at the corners of the map's 16 x 16-pixel blocks, none on its right or bottom
    // edge. The crosses are those of the view shifted by (-OffsetX, -OffsetY), and only their
    // pixels inside Clip (surface pixels) are drawn.
    void DrawDoubleMarkers(int32_t OffsetX, int32_t OffsetY, const platform::TRect& Clip);
    // Map cell (Column, Row) at the surface's top-left corner, in selected or plain colours,
    // otherwise exactly as DrawCells draws it where it stands.
    void DrawCellAtCorner(int32_t Column, int32_t Row, bool Selected);

private:
    // How a cell is cut: Columns x Rows tile pixels, every Step-th of the tile, each a Scale x
    // Scale square; which flag bits mirror which way; whether the palette override applies.
    struct TCellScale {
        int32_t Columns;
        int32_t Rows;
        int32_t Step;
        int32_t Scale;
        uint8_t MirrorX;
        uint8_t MirrorY;
        bool Override;
    };
    // One cell as it is drawn: no tile for an empty cell.
    struct TCellLook {
        const TGBTile* Tile = nullptr;
        const uint32_t* Colors = nullptr; // the four colours of its set
        bool FlipX = false;
        bool FlipY = false;
        int32_t Twin = -1; // an earlier cell of its row that looks the same, or -1
        bool SameAs(const TCellLook& Other) const
        {
            return Tile == Other.Tile && Colors == Other.Colors && FlipX == Other.FlipX && FlipY == Other.FlipY;
        }
    };

    TCellScale Scale() const;
    const TGBTile* TileOf(const TGBMapCell& Cell) const;
    TCellLook LookOf(int32_t Column, int32_t Row, bool Selected) const;
    // Links every cell of a row to the first earlier one that looks the same (Twin).
    static void FindTwins(std::vector<TCellLook>& Looks, std::vector<int32_t>& Slots);
    // Tile pixel row i of Count cells side by side into surface row `Row`, up to column End; a
    // whole cell with a twin is a copy of the twin's pixels in the same row.
    template <int32_t Scale>
    void ComposeRow(uint32_t* Row, int32_t End, const TCellLook* Looks, int32_t Count, int32_t i) const;
    void ComposeAnyRow(uint32_t* Row, int32_t End, const TCellLook* Looks, int32_t Count, int32_t i) const;
    // How far the grid lines reach: to the map's last cell or across the surface.
    void GridExtent(int32_t& DrawnWidth, int32_t& DrawnHeight) const;
    // Copies columns X .. X + Width - 1 of surface row Y into the Count - 1 rows below it.
    void RepeatRow(int32_t Y, int32_t Count, int32_t X, int32_t Width) const;
    uint32_t* SurfaceRow(int32_t Y) const;
    void ClippedHorLine(int32_t X, int32_t Y, int32_t Length, const platform::TRect& Clip) const;
    void ClippedVerLine(int32_t X, int32_t Y, int32_t Length, const platform::TRect& Clip) const;

    corvane::TShadowCanvas& Surface;
    const TMapAreaView& View;
    const TCellScale Cut;
    const uint32_t Face; // the empty cell's button face as a surface pixel
};

} // namespace pixlark
