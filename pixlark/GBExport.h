// Tile sets and maps as the console's video memory takes them: tile data in the 2bpp format,
// maps as tile numbers and, on the GBC, attribute bytes, each checked against what the chosen
// console holds before anything goes out, and optionally packed with GBPack.
//
// The budgets, and why:
// - Tile memory: the DMG has 6 KiB of tile data (0x8000-0x97FF), 384 tiles of 8 x 8; the GBC has
//   two such banks, 768 tiles, tiles 0-383 of an export going to bank 0 and 384-767 to bank 1.
// - A map byte names one of 256 tiles of a bank (with LCDC bit 4 set: tiles 0-255 from 0x8000),
//   so a map can use tiles 0-255 on the DMG and 0-255 and 384-639 (bank 1's first 256) on the
//   GBC, where the attribute byte carries the bank.
// - The GBC has 8 background palettes, so an attribute's 3 palette bits name colour sets 0-7.
// - The background map is 32 x 32 tiles; the background targets refuse larger maps, the others
//   take maps of any size (for programs that scroll through a larger map and copy parts).
// Tiles larger than 8 x 8 go out as their 8 x 8 blocks in the order of ConvertTileSize (top to
// bottom, then left to right), and a map cell of such a tile as the map entries of its blocks.
#pragma once

#include <pixlark/gbconst.h>
#include <platform/base/Exception.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class TList;
}

namespace pixlark {

// The console an export is for; the background targets also hold the map to the 32 x 32
// background.
enum TGBExportTarget : uint8_t { gbetDMG, gbetDMGBackground, gbetGBC, gbetGBCBackground };
// Whether an export goes out as it is or packed with GBPack.
enum TGBExportPacking : uint8_t { gbepPlain, gbepPacked };

constexpr int32_t DMGTileMemory = 384; // 8 x 8 tiles
constexpr int32_t GBCTileMemory = 768; // 8 x 8 tiles, in two banks of 384
constexpr int32_t MapByteTiles = 256; // the tiles of a bank one map byte names
constexpr int32_t BackgroundSide = 32; // tiles across and down the background map
constexpr int32_t BackgroundPalettes = 8; // on the GBC

// An export the target console cannot take, or one that cannot be made; the message names the
// tile or cell and the limit ("map cell (3, 1): 8x8 tile 300 lies beyond the 256 ...").
class EGBExport : public platform::Exception {
public:
    using Exception::Exception;
};

bool IsGBCTarget(TGBExportTarget target);

// The tile data: every tile of `tiles` (records of size `size`) as its 8 x 8 blocks, 16 bytes
// each in the 2bpp format. Refuses more blocks than the target's tile memory holds, no tiles,
// and what Encode2bppTiles refuses.
std::vector<uint8_t> ExportTileData(const platform::TList& tiles, TGBTileSize size, TGBExportTarget target);

// The map's tile numbers: one byte per 8 x 8 block of the map, row by row of blocks. On the GBC
// a number is taken within its bank (tile t of an export is tile t mod 384 of bank t div 384),
// and a cell mirrored by its flags lists its blocks mirrored too. Refuses (in this order) a map
// larger than the background for a background target, a map without cells, a cell whose tile
// the set lacks (MissingTileProblem) and a block that no map byte can name.
std::vector<uint8_t> ExportMapTiles(const TGBMapType& map, const platform::TList& tiles, TGBTileSize size,
                                    TGBExportTarget target);
// The map's GBC attribute bytes, one per entry of ExportMapTiles: palette (bits 0-2: the cell's
// GBC palette override, else the tile's colour set for colorSetSlot), VRAM bank (bit 3), mirrored
// left to right (bit 5, cell flag $10), top to bottom (bit 6, flag $20) and priority over sprites
// (bit 7, flag $80). Refuses what ExportMapTiles refuses, a DMG target (which has no
// attributes), and a palette above 7: "map cell (1, 2) uses GBC palette 9, beyond the 8
// background palettes (0-7)".
std::vector<uint8_t> ExportMapAttributes(const TGBMapType& map, const platform::TList& tiles, TGBTileSize size,
                                         int32_t colorSetSlot, TGBExportTarget target);

// The first cell, row by row, whose tile a set of tileCount tiles lacks, as a message ("map cell
// (2, 1) names tile 40, but the tile set holds 32 tiles"); "" when every cell's tile is there.
std::string MissingTileProblem(const TGBMapType& map, int32_t tileCount);

// data as it is, or packed with GBPack.
std::vector<uint8_t> PackExport(std::vector<uint8_t> data, TGBExportPacking packing);

} // namespace pixlark
