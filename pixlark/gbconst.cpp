#include <pixlark/gbconst.h>

#include <platform/base/Exception.h>
#include <platform/base/List.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace pixlark {

const std::string QuarrixTitle = "Quarrix";
const std::string QuarrixVersion = "2.2";

// ---- Tile geometry and colours --------------------------------------------------------------

TGBTileSize GetTileSize(int32_t Width, int32_t Height)
{
    if (Width == 8 && Height == 8)
        return gbts8x8;
    if (Width == 8 && Height == 16)
        return gbts8x16;
    if (Width == 16 && Height == 16)
        return gbts16x16;
    return gbts32x32;
}

void DetermineTileSize(TGBTileSize TileSize, int32_t& Width, int32_t& Height)
{
    switch (TileSize) {
    case gbts8x8:
        Width = 8;
        Height = 8;
        break;
    case gbts8x16:
        Width = 8;
        Height = 16;
        break;
    case gbts16x16:
        Width = 16;
        Height = 16;
        break;
    default:
        Width = 32;
        Height = 32;
        break;
    }
}

TColor FlipColor(TColor Color) { return ((Color & 0xFF) << 16) + (Color & 0xFF00) + ((Color & 0xFF0000) >> 16); }

TColor NormalizeClipColor(TColor Color)
{
    switch ((Color & 0xF0) >> 4) {
    case 0: return 0x000000;
    case 8: return 0x808080;
    case 12: return 0xC0C0C0;
    default: return 0xFFFFFF;
    }
}

TColor IntToColor(int32_t Value, TGBPalette Palette, const std::array<TColor, 4>& Colors)
{
    if (Value < 0 || Value > 3)
        return Colors[3];
    uint8_t shade = Palette[static_cast<size_t>(Value)];
    return Colors[std::min<size_t>(shade, 3)];
}

int32_t ColorToInt(TColor Color, TGBPalette Palette, const std::array<TColor, 4>& Colors)
{
    uint8_t shade = 3;
    for (uint8_t k = 0; k < 3; ++k)
        if (Color == Colors[k]) {
            shade = k;
            break;
        }
    for (int32_t value = 0; value < 3; ++value)
        if (Palette[static_cast<size_t>(value)] == shade)
            return value;
    return 3;
}

// ---- Tile-size conversion -------------------------------------------------------------------

namespace {

// Number of 8 x 8 blocks in a tile of the size.
size_t BlocksPerTile(TGBTileSize size)
{
    switch (size) {
    case gbts8x8: return 1;
    case gbts8x16: return 2;
    case gbts16x16: return 4;
    default: return 16;
    }
}

// Top-left pixel of block j inside its tile. Blocks go top to bottom, then left to right, and a
// 32 x 32 tile is four 16 x 16 quadrants in that same order, so the bits of j read as
// (quadrant column, quadrant row, column, row) from high to low.
struct BlockOrigin {
    int row;
    int col;
};
BlockOrigin OriginOfBlock(size_t j)
{
    return {static_cast<int>((j & 1) * 8 + ((j >> 2) & 1) * 16),
            static_cast<int>(((j >> 1) & 1) * 8 + ((j >> 3) & 1) * 16)};
}

void CopyBlock(const TGBTile& from, BlockOrigin src, TGBTile& to, BlockOrigin dst)
{
    for (int r = 0; r < 8; ++r)
        std::memcpy(&to.Pixels[(dst.row + r) * 32 + dst.col], &from.Pixels[(src.row + r) * 32 + src.col], 8);
}

// Phase 1 for one source tile: its blocks in block order. The record itself serves as the first
// block of sizes up to 16 x 16 (block 0 is already in place); a 32 x 32 tile is cut into sixteen
// new records, and the caller releases the source.
void CutTile(TGBTile* tile, TGBTileSize size, std::vector<TGBTile*>& blocks)
{
    size_t count = BlocksPerTile(size);
    size_t first = 0;
    if (size != gbts32x32) {
        blocks.push_back(tile);
        first = 1;
    }
    for (size_t j = first; j < count; ++j) {
        auto* block = new TGBTile();
        CopyBlock(*tile, OriginOfBlock(j), *block, {0, 0});
        blocks.push_back(block);
    }
}

// Phase 2 for one group: the first block becomes the tile, the others are copied in and freed.
TGBTile* JoinTile(TGBTile* const* group, size_t count, uint16_t colorSetWord)
{
    TGBTile* tile = group[0];
    SetColorSetWord(*tile, colorSetWord);
    for (size_t j = 1; j < count; ++j) {
        CopyBlock(*group[j], {0, 0}, *tile, OriginOfBlock(j));
        delete group[j];
    }
    return tile;
}

} // namespace

void ConvertTileSize(TGBTileSize FromSize, TGBTileSize ToSize, platform::TList& Tiles)
{
    const auto sourceCount = static_cast<size_t>(Tiles.GetCount());
    const size_t blocksPerSource = BlocksPerTile(FromSize);
    const size_t groupSize = BlocksPerTile(ToSize);

    // The colour-set memory holds one word per source tile: finished tile k takes word k.
    std::vector<uint16_t> colorSetWords;
    std::vector<TGBTile*> blocks;
    const bool sourceIsFirstBlock = FromSize != gbts32x32;
    try {
        colorSetWords.reserve(sourceCount);
        blocks.reserve(sourceCount * blocksPerSource);
        for (size_t k = 0; k < sourceCount; ++k) {
            auto* tile = static_cast<TGBTile*>(Tiles.Get(static_cast<int32_t>(k)));
            colorSetWords.push_back(GetColorSetWord(*tile));
            CutTile(tile, FromSize, blocks);
        }
    } catch (const std::bad_alloc&) {
        // Undo: free only the records made here; the host's records and list are untouched.
        for (size_t j = 0; j < blocks.size(); ++j)
            if (!sourceIsFirstBlock || j % blocksPerSource != 0)
                delete blocks[j];
        throw platform::EOutOfMemory();
    }
    if (!sourceIsFirstBlock)
        for (void* tile : Tiles)
            delete static_cast<TGBTile*>(tile);

    const size_t finishedCount = blocks.size() / groupSize;
    Tiles.Clear();
    for (size_t k = 0; k < finishedCount; ++k) {
        uint16_t word = k < colorSetWords.size() ? colorSetWords[k] : 0;
        Tiles.Add(JoinTile(&blocks[k * groupSize], groupSize, word));
    }
    for (size_t j = finishedCount * groupSize; j < blocks.size(); ++j)
        delete blocks[j];
}

// ---- Map type -------------------------------------------------------------------------------

namespace {

template <class T>
std::unique_ptr<T[]> NewZeroed(int64_t count)
{
    return platform::GuardAllocation([&] { return std::make_unique<T[]>(static_cast<size_t>(count)); });
}

// A new Width x Height array; with `old`, the values inside both sizes are copied from it.
template <class T>
std::unique_ptr<T[]> ResizeGrid(const T* old, int32_t oldWidth, int32_t oldHeight, int32_t newWidth, int32_t newHeight)
{
    auto grid = NewZeroed<T>(static_cast<int64_t>(newWidth) * newHeight);
    if (old) {
        int32_t rows = std::min(oldHeight, newHeight);
        int32_t cols = std::min(oldWidth, newWidth);
        for (int32_t r = 0; r < rows; ++r)
            std::copy_n(old + static_cast<int64_t>(r) * oldWidth, cols,
                        grid.get() + static_cast<int64_t>(r) * newWidth);
    }
    return grid;
}

} // namespace

TGBMapType::TGBMapType() { SetBounds(10, 10, true); }

TGBMapType::~TGBMapType() = default;

void TGBMapType::SetBounds(int32_t NewWidth, int32_t NewHeight, bool Keep)
{
    NewWidth = std::max(NewWidth, 0);
    NewHeight = std::max(NewHeight, 0);

    // Build everything first, so that a failed allocation leaves the map as it was.
    auto cells = ResizeGrid<TGBMapCell>(Keep ? Cells.get() : nullptr, Width, Height, NewWidth, NewHeight);
    std::array<std::unique_ptr<uint16_t[]>, MaxPropDefs + 1> data;
    for (int32_t p = 0; p < PropCount; ++p)
        data[p] = ResizeGrid<uint16_t>(Keep ? PropData[p].get() : nullptr, Width, Height, NewWidth, NewHeight);

    Cells = std::move(cells);
    for (int32_t p = 0; p < PropCount; ++p)
        PropData[p] = std::move(data[p]);
    Width = NewWidth;
    Height = NewHeight;
}

void TGBMapType::ResizeInitVal(int32_t Prop, int32_t NewCount, bool Keep)
{
    if (Prop < 0 || Prop >= PropCount)
        return;
    NewCount = std::max(NewCount, 0);
    auto values = NewZeroed<uint16_t>(NewCount);
    if (Keep && InitVals[Prop])
        std::copy_n(InitVals[Prop].get(), std::min(NewCount, std::max(TileCount, 0)), values.get());
    InitVals[Prop] = std::move(values);
}

void TGBMapType::SetTileCount(int32_t Value)
{
    Value = std::max(Value, 0);
    for (int32_t p = 0; p < PropCount; ++p)
        ResizeInitVal(p, Value, true);
    TileCount = Value;
}

void TGBMapType::InsertPropDef(int32_t Index, const TGBPropDef& Def)
{
    if (PropCount >= MaxPropDefs || Index < 0 || Index > PropCount)
        return;
    auto data = NewZeroed<uint16_t>(static_cast<int64_t>(Width) * Height);
    auto initVals = NewZeroed<uint16_t>(TileCount);

    // Rotating [Index, 31) one place up moves the always-empty spare (entry 30) to Index.
    std::rotate(PropData.begin() + Index, PropData.begin() + MaxPropDefs, PropData.end());
    std::rotate(PropDefs.begin() + Index, PropDefs.begin() + MaxPropDefs, PropDefs.end());
    std::rotate(InitVals.begin() + Index, InitVals.begin() + MaxPropDefs, InitVals.end());
    PropData[Index] = std::move(data);
    PropDefs[Index] = Def;
    InitVals[Index] = std::move(initVals);
    ++PropCount;
}

void TGBMapType::DeletePropDef(int32_t Index)
{
    if (Index < 0 || Index >= PropCount)
        return;
    std::rotate(PropData.begin() + Index, PropData.begin() + Index + 1, PropData.end());
    std::rotate(PropDefs.begin() + Index, PropDefs.begin() + Index + 1, PropDefs.end());
    std::rotate(InitVals.begin() + Index, InitVals.begin() + Index + 1, InitVals.end());
    PropData[MaxPropDefs].reset();
    PropDefs[MaxPropDefs] = {};
    InitVals[MaxPropDefs].reset();
    --PropCount;
}

void TGBMapType::SetPropDefLoc(int32_t Index, const TGBPropDef& Def)
{
    if (Def.Loc == -1) {
        DeletePropDef(Index);
    } else if (Def.Loc >= 0 && Def.Loc < PropCount) {
        TGBPropDef& target = PropDefs[Def.Loc];
        target.Attr = Def.Attr;
        target.Name.Assign(Def.Name.View());
        target.Extra = Def.Extra;
    } else if (Def.Loc >= PropCount) {
        InsertPropDef(Index, Def);
    }
}

} // namespace pixlark
