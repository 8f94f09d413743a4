// The shared vocabulary of Pixlark: Game Boy tile sizes, colour modes, the tile record and
// palette, tile geometry and colour helpers, tile-size conversion of a whole set, and the map
// type that the map views edit.
#pragma once

#include <platform/base/LittleEndian.h>
#include <platform/base/ShortString.h>
#include <platform/graphics/Color.h>
#include <platform/ui/Input.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TList;
}

namespace pixlark {

using platform::TColor;

// Width x height in pixels: 8x8, 8x16 (8 wide, 16 tall), 16x16, 32x32.
enum TGBTileSize : uint8_t { gbts8x8, gbts8x16, gbts16x16, gbts32x32 };
// The names of the tile sizes by value, as a published TGBTileSize property stores them.
inline const std::vector<std::string_view> GBTileSizeNames{"gbts8x8", "gbts8x16", "gbts16x16", "gbts32x32"};
// How a tile larger than 8x8 is listed as 8x8 blocks: row by row, or column by column.
enum TSplitOrder : uint8_t { soLeftRightTopBottom, soTopBottomLeftRight };
// The host editor's tool: pen, flood fill, colour dropper.
enum TGBPenStyle : uint8_t { gbdsPen, gbdsFloodFill, gbdsDropper };
// How pixel values become screen colours; the colour controller keeps one table per mode.
enum TGBColorMode : uint8_t { gbcmPocket, gbcmGameBoy, gbcmGBC, gbcmSGB, gbcmGBCFiltered };
// How much a view redraws after an edit; the pixel grid treats all but gbumPixel as total.
enum TGBUpdateMode : uint8_t { gbumTotal, gbumPixel, gbumMap };

// Raised by the pixel grid for a pressed or dragged-over pixel; the handler edits the tile and
// sets Update to the redraw it needs.
using TPixelClickEvent =
    std::function<void(int32_t x, int32_t y, platform::TMouseButton Button, TGBUpdateMode& Update)>;
// Raised by the pixel grid after a full paint (0, 0, gbumTotal) or one pixel (x, y, gbumPixel).
using TAfterPaintEvent = std::function<void(int32_t x, int32_t y, TGBUpdateMode Update)>;

// Entry i is the shade number (0..3) shown for pixel value i; passed by value as 32 bits.
using TGBPalette = std::array<uint8_t, 4>;

// One tile, always stored as 32 x 32 pixel bytes (values 0..3; pixel (x, y) at y * 32 + x)
// whatever its size, then the colour-set numbers (0..7) for colour-set slots 0 and 1. A tile of
// W x H uses rows 0..H-1 and columns 0..W-1 only; the other bytes may hold anything. Records
// are allocated with `new TGBTile` and freed with `delete` by everyone. A tile set is a
// platform::TList whose item N points to tile N.
struct TGBTile {
    uint8_t Pixels[32 * 32];
    uint8_t ColorSet[2];
};
static_assert(sizeof(TGBTile) == 1026);

// The two colour-set bytes as one 16-bit word, ColorSet[0] in the low byte, as tiles travel.
inline uint16_t GetColorSetWord(const TGBTile& tile) { return platform::GetLE16(tile.ColorSet); }
inline void SetColorSetWord(TGBTile& tile, uint16_t word) { platform::PutLE16(tile.ColorSet, word); }

extern const std::string QuarrixTitle; // "Quarrix"
extern const std::string QuarrixVersion; // "2.2"

// (8,8), (8,16) and (16,16) name their sizes; every other pair gives gbts32x32.
TGBTileSize GetTileSize(int32_t Width, int32_t Height);
// The pixel dimensions of a tile size; an ordinal above 3 gives 32 x 32.
void DetermineTileSize(TGBTileSize TileSize, int32_t& Width, int32_t& Height);
// Swaps the lowest and third bytes ($00BBGGRR <-> $00RRGGBB); the top byte is dropped.
TColor FlipColor(TColor Color);
// Snaps to a Pocket shade by the high nibble of the red byte: 0 black, 8 grey, 12 silver,
// anything else white.
TColor NormalizeClipColor(TColor Color);
// Colors[Palette[Value]], shade numbers above 2 taking Colors[3]. Value is a pixel value
// 0..3; any other Value also gives Colors[3].
TColor IntToColor(int32_t Value, TGBPalette Palette, const std::array<TColor, 4>& Colors);
// The inverse of IntToColor: the shade of Color among Colors[0..2] (else 3), then the lowest
// pixel value whose palette entry is that shade among entries 0..2 (else 3).
int32_t ColorToInt(TColor Color, TGBPalette Palette, const std::array<TColor, 4>& Colors);

// Re-cuts the tile set in place from one tile size to another through 8 x 8 blocks taken top
// to bottom, then left to right. Finished tile k takes the colour-set word of source tile k
// (0 beyond the source count); blocks that fill no whole tile are dropped. Records may be
// reused or replaced, so pointers to them held elsewhere are invalid afterwards. Sets of any
// size are handled. On EOutOfMemory the set is left as it was.
void ConvertTileSize(TGBTileSize FromSize, TGBTileSize ToSize, platform::TList& Tiles);

// One map cell, 6 bytes little-endian. The map type only stores and copies cells.
struct TGBMapCell {
    uint16_t Tile; // tile number
    uint8_t ColorGroup; // colour group 0..2, shown when the map grid shows property colours
    uint8_t Flags; // bits $10 and $20 mirror the tile
    uint16_t Palette; // bits 0-3: GBC colour set + 1; bits 8-10: other modes' set + 1; 0 = none
};
static_assert(sizeof(TGBMapCell) == 6);
static_assert(std::endian::native == std::endian::little, "map cells are stored little-endian");

// A property definition: where it belongs, a host value, its name and another host value.
struct TGBPropDef {
    int32_t Loc;
    uint8_t Attr;
    platform::ShortString<20> Name;
    int32_t Extra;
};
static_assert(sizeof(TGBPropDef) == 32);

// One tile map as the map editor edits it: Width x Height cells (row after row) and up to 30
// properties, each with a definition, one 16-bit value per cell and one initial value per tile
// number. The object owns every array; the views read them while they hold the map.
class TGBMapType {
public:
    static constexpr int32_t MaxPropDefs = 30;

    TGBMapType(); // a 10 x 10 map of zero cells, no properties, TileCount 0
    ~TGBMapType();
    TGBMapType(const TGBMapType&) = delete;
    TGBMapType& operator=(const TGBMapType&) = delete;

    // Resizes cells and property data. With Keep, cells (c, r) inside both sizes are copied and
    // the rest are zero; without, every new value is zero. A negative size is taken as 0.
    // Initial values are not touched. On EOutOfMemory nothing has changed.
    void SetBounds(int32_t NewWidth, int32_t NewHeight, bool Keep);
    void SetWidth(int32_t Value) { SetBounds(Value, Height, true); }
    void SetHeight(int32_t Value) { SetBounds(Width, Value, true); }
    // Resizes every property's initial values, keeping the first min(old, new), then sets
    // TileCount. A negative count is taken as 0.
    void SetTileCount(int32_t Value);
    // Replaces property Prop's initial values by NewCount zeros, with Keep copying the first
    // min(NewCount, TileCount) old values. A Prop outside 0..PropCount-1 changes nothing.
    void ResizeInitVal(int32_t Prop, int32_t NewCount, bool Keep);

    // Index must be 0..PropCount-1; these do not check it.
    void GetPropDef(int32_t Index, TGBPropDef& Def) const { Def = PropDefs[Index]; }
    uint16_t* GetPropData(int32_t Index) const { return PropData[Index].get(); }
    uint16_t* GetPropInitVal(int32_t Index) const { return InitVals[Index].get(); }

    // Inserts Def (Loc included) at Index with all-zero data and initial values, moving the
    // definitions from Index on one place up. Ignored when 30 definitions exist or Index lies
    // outside 0..PropCount.
    void InsertPropDef(int32_t Index, const TGBPropDef& Def);
    // Removes the definition at Index with its arrays; an Index outside 0..PropCount-1 is ignored.
    void DeletePropDef(int32_t Index);
    // Applies one edited definition: Def.Loc -1 deletes the definition at Index; a Loc of an
    // existing definition updates its Attr, Name and Extra in place; a Loc at or past PropCount
    // inserts Def at Index. A Loc below -1 is ignored.
    void SetPropDefLoc(int32_t Index, const TGBPropDef& Def);

    int32_t Width = 0;
    int32_t Height = 0;
    std::unique_ptr<TGBMapCell[]> Cells; // cell (c, r) is Cells[r * Width + c]
    int32_t TileCount = 0;
    int32_t PropCount = 0; // read only for the host
    // Entry 30 of each array is a spare that is always unassigned between calls.
    std::array<std::unique_ptr<uint16_t[]>, MaxPropDefs + 1> PropData;
    std::array<TGBPropDef, MaxPropDefs + 1> PropDefs{};
    std::array<std::unique_ptr<uint16_t[]>, MaxPropDefs + 1> InitVals;
};

} // namespace pixlark
