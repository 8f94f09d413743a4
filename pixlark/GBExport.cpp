/*
 * Turns tiles and maps into the bytes of Game Boy video memory, counting in 8 x 8 blocks whatever
 * the tile size. BlockOrder fixes how a tile's blocks are numbered; tile data is cut in that order
 * and map entries are numbered by it, so both exports must use the same tile size. The two map
 * exports share ForEachEntry and MapByte, which keeps tile numbers and attribute bytes in step,
 * entry for entry. A refusal leaves as EGBExport and returns no bytes.
 */
#include <pixlark/GBExport.h>

#include <pixlark/GBPack.h>
#include <pixlark/GBTileSet.h>
#include <pixlark/GBTiles2bpp.h>
#include <platform/base/List.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace pixlark {

namespace {

struct TBlock {
    int32_t X, Y; // in blocks, from the tile's top-left
};

// A tile's 8 x 8 blocks in the order of ConvertTileSize: top to bottom, then left to right, a
// 32 x 32 tile quadrant by quadrant.
std::vector<TBlock> BlockOrder(TGBTileSize size)
{
    switch (size) {
    case gbts8x8: return {{0, 0}};
    case gbts8x16: return {{0, 0}, {0, 1}};
    case gbts16x16: return {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    default: break;
    }
    // Any size not listed above is built as 32 x 32. A quadrant is two blocks wide and high, hence
    // the doubling: quadrant (1, 0) and block (0, 1) give block (2, 1) at index 2 * 4 + 1 = 9.
    std::vector<TBlock> blocks;
    for (const TBlock quadrant : BlockOrder(gbts16x16))
        for (const TBlock block : BlockOrder(gbts16x16))
            blocks.push_back({quadrant.X * 2 + block.X, quadrant.Y * 2 + block.Y});
    return blocks;
}

// In a 16 x 16 tile the block at (1, 0) has index 2, not 1, since the left column comes first. A
// position outside the tile would yield order.size(), which leads to the next tile's first block,
// so callers keep x and y within BlocksAcross.
int32_t BlockIndex(const std::vector<TBlock>& order, int32_t x, int32_t y)
{
    const auto at = std::find_if(order.begin(), order.end(), [&](TBlock b) { return b.X == x && b.Y == y; });
    return static_cast<int32_t>(at - order.begin());
}

TBlock BlocksAcross(TGBTileSize size)
{
    int32_t width = 0, height = 0;
    DetermineTileSize(size, width, height);
    return {width / 8, height / 8};
}

const char* ConsoleName(TGBExportTarget target) { return IsGBCTarget(target) ? "GBC" : "DMG"; }

[[noreturn]] void Refuse(const std::string& message) { throw EGBExport(message); }

std::string CellName(int32_t c, int32_t r) { return "map cell (" + std::to_string(c) + ", " + std::to_string(r) + ")"; }

// Pixel values above 3 are refused here, naming the tile as the document numbers it, before the
// tile is cut into blocks that the 2bpp encoder would number instead.
void CheckPixels(const TGBTile& tile, int32_t number, TGBTileSize size)
{
    int32_t width = 0, height = 0;
    DetermineTileSize(size, width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (const uint8_t value = tile.Pixels[y * 32 + x]; value > 3)
                Refuse("tile " + std::to_string(number) + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") holds " + std::to_string(value) + ", more than 2 bits");
}

// Appends the tile's blocks as 8 x 8 records to `blocks`.
void CutIntoBlocks(const TGBTile& tile, const std::vector<TBlock>& order, TGBTileSet& blocks)
{
    for (const TBlock b : order) {
        auto block = platform::GuardAllocation([] { return std::make_unique<TGBTile>(); });
        // The list gets the block while the unique_ptr still owns it, so a failing Add frees it;
        // release must come after.
        blocks.Tiles.Add(block.get());
        TGBTile& cutOut = *block.release(); // the set's now
        // Block (1, 1) of a 16 x 16 tile starts at source offset 8 * 32 + 8 = 264. Rows lie 32
        // bytes apart in both records, whatever the tile size.
        for (int32_t y = 0; y < 8; ++y)
            std::memcpy(cutOut.Pixels + y * 32, tile.Pixels + (b.Y * 8 + y) * 32 + b.X * 8, 8);
    }
}

// One entry of a map export: the cell it belongs to and the number of its 8 x 8 block among
// the blocks of the tile data.
struct TEntry {
    const TGBMapCell& Cell;
    int32_t Column, Row;
    int32_t Block;
};

// Calls visit for every entry of the map, row by row of blocks. Mirroring flags turn a cell's
// blocks around on the GBC, whose background mirrors; the DMG shows every tile as it is.
template <class Visit>
void ForEachEntry(const TGBMapType& map, TGBTileSize size, TGBExportTarget target, Visit visit)
{
    const std::vector<TBlock> order = BlockOrder(size);
    const TBlock across = BlocksAcross(size);
    const int32_t perTile = static_cast<int32_t>(order.size());
    const bool mirrors = IsGBCTarget(target);
    // The block row y runs outside the column c, so one output row crosses the whole map: two 16 x
    // 16 cells side by side give the upper blocks of both before the lower ones.
    for (int32_t r = 0; r < map.Height; ++r)
        for (int32_t y = 0; y < across.Y; ++y)
            for (int32_t c = 0; c < map.Width; ++c)
                for (int32_t x = 0; x < across.X; ++x) {
                    const TGBMapCell& cell = map.Cells[static_cast<size_t>(r) * map.Width + c];
                    // With 16 x 16 tiles, a cell of tile 5 flagged 0x10 has bx = 2 - 1 - 0 = 1 at
                    // its top left, which is index 2, so the entry is 5 * 4 + 2 = 22 instead of
                    // 20. This moves whole blocks; the pixels inside them are turned by the
                    // attribute's mirror bits.
                    const int32_t bx = mirrors && (cell.Flags & 0x10) ? across.X - 1 - x : x;
                    const int32_t by = mirrors && (cell.Flags & 0x20) ? across.Y - 1 - y : y;
                    visit(TEntry{cell, c, r, cell.Tile * perTile + BlockIndex(order, bx, by)});
                }
}

void CheckMapFits(const TGBMapType& map, const platform::TList& tiles, TGBTileSize size, TGBExportTarget target)
{
    const TBlock across = BlocksAcross(size);
    // Multiplied in 64 bits, so that a huge side cannot wrap round to one that fits.
    const int64_t width = int64_t{map.Width} * across.X, height = int64_t{map.Height} * across.Y;
    const bool background = target == gbetDMGBackground || target == gbetGBCBackground;
    if (background && (width > BackgroundSide || height > BackgroundSide))
        Refuse("the map takes " + std::to_string(width) + "x" + std::to_string(height) +
               " tiles of 8x8 pixels, more than the 32x32 of the background");
    if (width == 0 || height == 0)
        Refuse("the map has no cells");
    if (const std::string problem = MissingTileProblem(map, tiles.GetCount()); !problem.empty())
        Refuse(problem);
}

// The bank and the map byte that name an entry's block, refusing a block no map byte names.
std::pair<int32_t, uint8_t> MapByte(const TEntry& e, TGBExportTarget target)
{
    const std::string where = CellName(e.Column, e.Row) + ": 8x8 tile " + std::to_string(e.Block);
    if (!IsGBCTarget(target)) {
        if (e.Block >= MapByteTiles)
            Refuse(where + " lies beyond the 256 a DMG map byte names (0-255)");
        return {0, static_cast<uint8_t>(e.Block)};
    }
    // Block 400 becomes bank 1, index 16. Block 300 stays in bank 0 with index 300, too large for
    // a byte, and block 768 would need a third bank; both are refused.
    const int32_t bank = e.Block / DMGTileMemory, index = e.Block % DMGTileMemory;
    if (bank > 1 || index >= MapByteTiles)
        Refuse(where + " lies outside the tiles a GBC map byte names (0-255 in bank 0, 384-639 in bank 1)");
    return {bank, static_cast<uint8_t>(index)};
}

uint8_t Attribute(const TEntry& e, const platform::TList& tiles, int32_t colorSetSlot, int32_t bank)
{
    // The low four bits hold the palette plus one: 0 means no override, 1 to 8 give palettes 0 to
    // 7, and 9 to 15 fall to the check below. That check covers the tile's own colour set too, as
    // a larger number would spill into the bank bit.
    const int32_t override = e.Cell.Palette & 0x0F;
    const int32_t palette = override != 0
                                ? override - 1
                                : TileRecordAt<EGBExport>(tiles, e.Cell.Tile).ColorSet[std::clamp(colorSetSlot, 0, 1)];
    if (palette >= BackgroundPalettes)
        Refuse(CellName(e.Column, e.Row) + " uses GBC palette " + std::to_string(palette) +
               ", beyond the 8 background palettes (0-7)");
    // Palette 3 in bank 1 with cell flags 0x90 gives 3 + 8 + 0x20 + 0x80 = 0xAB.
    return static_cast<uint8_t>(palette | bank << 3 | (e.Cell.Flags & 0x10 ? 0x20 : 0) |
                                (e.Cell.Flags & 0x20 ? 0x40 : 0) | (e.Cell.Flags & 0x80));
}

} // namespace

bool IsGBCTarget(TGBExportTarget target) { return target == gbetGBC || target == gbetGBCBackground; }

std::vector<uint8_t> ExportTileData(const platform::TList& tiles, TGBTileSize size, TGBExportTarget target)
{
    const std::vector<TBlock> order = BlockOrder(size);
    const int64_t blocks = int64_t{tiles.GetCount()} * static_cast<int64_t>(order.size());
    const int32_t memory = IsGBCTarget(target) ? GBCTileMemory : DMGTileMemory;
    if (blocks == 0)
        Refuse("the tile set holds no tiles");
    // Refused before any tile is cut, so the number of blocks allocated stays within the target's
    // tile memory.
    if (blocks > memory)
        Refuse(std::to_string(blocks) + " tiles of 8x8 pixels, more than the " + std::to_string(memory) + " of " +
               ConsoleName(target) + " video memory" + (IsGBCTarget(target) ? " (384 in each of its two banks)" : ""));
    TGBTileSet cut;
    for (int32_t n = 0; n < tiles.GetCount(); ++n) {
        CheckPixels(TileRecordAt<EGBExport>(tiles, n), n, size);
        CutIntoBlocks(TileRecordAt<EGBExport>(tiles, n), order, cut);
    }
    return Encode2bppTiles(cut.Tiles);
}

std::vector<uint8_t> ExportMapTiles(const TGBMapType& map, const platform::TList& tiles, TGBTileSize size,
                                    TGBExportTarget target)
{
    CheckMapFits(map, tiles, size, target);
    std::vector<uint8_t> bytes;
    ForEachEntry(map, size, target, [&](const TEntry& e) { bytes.push_back(MapByte(e, target).second); });
    return bytes;
}

std::vector<uint8_t> ExportMapAttributes(const TGBMapType& map, const platform::TList& tiles, TGBTileSize size,
                                         int32_t colorSetSlot, TGBExportTarget target)
{
    if (!IsGBCTarget(target))
        Refuse("attribute bytes are for the GBC; the DMG has none");
    CheckMapFits(map, tiles, size, target);
    std::vector<uint8_t> bytes;
    ForEachEntry(map, size, target, [&](const TEntry& e) {
        // MapByte is evaluated before Attribute runs, so an entry with both a bad block and a bad
        // palette is refused for its block, as ExportMapTiles would refuse it.
        bytes.push_back(Attribute(e, tiles, colorSetSlot, MapByte(e, target).first));
    });
    return bytes;
}

std::string MissingTileProblem(const TGBMapType& map, int32_t tileCount)
{
    // Valid numbers run from 0 to tileCount - 1, so with 32 tiles a cell naming tile 32 is
    // reported. A map without cells passes here; CheckMapFits refuses it separately.
    for (int32_t r = 0; r < map.Height; ++r)
        for (int32_t c = 0; c < map.Width; ++c)
            if (const uint16_t tile = map.Cells[static_cast<size_t>(r) * map.Width + c].Tile; tile >= tileCount)
                return CellName(c, r) + " names tile " + std::to_string(tile) + ", but the tile set holds " +
                       std::to_string(tileCount) + (tileCount == 1 ? " tile" : " tiles");
    return "";
}

std::vector<uint8_t> PackExport(std::vector<uint8_t> data, TGBExportPacking packing)
{
    return packing == gbepPacked ? GBPack(data) : data;
}

} // namespace pixlark
