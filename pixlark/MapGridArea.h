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
    bool GridLines; // drawn with the cells
    bool DoubleMarkers; // drawn with the cells
};

// One cell as it is drawn.
struct TCellLook {
    const TGBTile* Tile = nullptr; // none: an empty cell, button face
    const uint32_t* Colors = nullptr; // the four colours of its set
    bool FlipX = false;
    bool FlipY = false;
    bool Lined = false; // black on its last pixel column and row: a cell of the map under grid lines
};

// The pictures of the cells of one paint, each drawn once (rows top-down, without gaps; what
// a picture holds is TMapGridArea's) and found again by a key made of what decides a cell's
// look, so that a cell is drawn by copying rows of its picture. Maps repeat a few tiles over
// and over, which makes this the cheap way to fill a large surface. The grid keeps one between
// paints only to reuse its memory: tiles and colours may change between two paints, so every
// paint starts it afresh.
class TCellPictures {
public:
    // Forgets every picture; pictures of Width x Height pixels from now on, room for at least
    // MinCount of them at once.
    void Start(int32_t Width, int32_t Height, size_t MinCount);
    void Forget();
    // The picture of Key; Fresh tells that it is new and still to be drawn. nullptr when a new
    // one does not fit. Valid until the next Start or Forget. Inline: it runs for every cell.
    uint32_t* Find(uint64_t Key, bool& Fresh)
    {
        // Fibonacci hashing: the top bits of the key times 2^64 / golden ratio. The table is
        // never more than half full, so the search ends.
        const size_t mask = Slots.size() - 1;
        size_t slot = static_cast<size_t>(Key * 0x9E3779B97F4A7C15u >> Shift);
        for (; Slots[slot].Index >= 0; slot = (slot + 1) & mask)
            if (Slots[slot].Key == Key) {
                Fresh = false;
                return Pixels.data() + static_cast<size_t>(Slots[slot].Index) * Size;
            }
        if (Count == Capacity)
            return nullptr;
        Slots[slot] = {Key, static_cast<int32_t>(Count)};
        Fresh = true;
        return Pixels.data() + Count++ * Size;
    }

private:
    struct TSlot {
        uint64_t Key = 0;
        int32_t Index = -1; // of the picture, -1 for a free slot
    };
    size_t Size = 0; // pixels of one picture
    size_t Capacity = 0; // pictures that fit at once
    size_t Count = 0; // pictures drawn so far
    std::vector<uint32_t> Pixels; // Capacity pictures
    std::vector<TSlot> Slots; // open-addressed table of the pictures' keys
    int32_t Shift = 63; // 64 - log2 of the table's size (at least 2 slots)
};

class TMapGridArea {
public:
    TMapGridArea(corvane::TShadowCanvas& Surface, const TMapAreaView& View);

    // Surface size of one cell: Zoom x the tile, or half the tile at zoom 0.
    int32_t CellWidth() const { return Cut.Columns * Cut.Scale; }
    int32_t CellHeight() const { return Cut.Rows * Cut.Scale; }

    // Every cell that touches the surface, from pictures of its distinct looks kept in
    // Pictures. Cells outside the map, and cells naming a tile that is not in the set, are
    // empty: button face. Zoomed cells take the palette override and, in the Game Boy Color
    // modes, flag $10 mirrors left-right and $20 top-bottom; half-size cells take the tile's
    // own colour set and swap the two flags. With GridLines, black lines on the last pixel
    // column of every column of cells and the last pixel row of every row, ending at the map's
    // right and bottom edge; with DoubleMarkers, the crosses of DrawDoubleMarkers over them.
    void DrawCells(TCellPictures& Pictures);
    // Red crosses at the corners of the map's 16 x 16-pixel blocks, none on its right or bottom
    // edge. The crosses are those of the view shifted by (-OffsetX, -OffsetY), and only their
    // pixels inside Clip (surface pixels) are drawn.
    void DrawDoubleMarkers(int32_t OffsetX, int32_t OffsetY, const platform::TRect& Clip);
    // Map cell (Column, Row) at the surface's top-left corner, in selected or plain colours,
    // otherwise exactly as DrawCells draws it where it stands (without grid lines).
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

    TCellScale Scale() const;
    const TGBTile* TileOf(const TGBMapCell& Cell) const;
    TCellLook LookOf(int32_t Column, int32_t Row, bool Selected) const;
    // The picture of every cell of surface row of cells r into Cells (drawing those that are
    // new); false when they did not all fit among the pictures.
    bool FindRowPictures(int32_t r, TCellPictures& Pictures, std::vector<const uint32_t*>& Cells) const;
    // A picture holds each tile pixel row once, at the cell's width (the surface rows of a
    // zoomed pixel are copies of its first), and then the cell's last surface row, which grid
    // lines make black: PictureRows rows of CellWidth pixels.
    int32_t PictureRows() const;
    // The picture row that surface row i of a cell shows.
    int32_t PictureRowOf(int32_t i, bool GridLines) const
    {
        return GridLines && i == CellHeight() - 1 ? Cut.Rows : i / Cut.Scale;
    }
    void DrawPicture(const TCellLook& Look, uint32_t* Picture) const;
    uint32_t* SurfaceRow(int32_t Y) const { return Pixels + static_cast<ptrdiff_t>(Height - 1 - Y) * Width; }

    uint32_t* const Pixels; // the surface's, bottom-up rows
    const int32_t Width;
    const int32_t Height;
    const TMapAreaView& View;
    const TCellScale Cut;
    const uint32_t Face; // the empty cell's button face as a surface pixel
    const bool CGB; // the colour mode's, read once for the paint
    const uint32_t* const PlainColors;
    const uint32_t* const SelectedColors;
};

} // namespace pixlark
