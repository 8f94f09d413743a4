// The console's 2-bit-per-pixel tile format, as tiles sit in cartridge ROM and video memory:
// 16 bytes per 8 x 8 tile, row by row, each row a byte of the pixels' low bits then a byte of
// their high bits, the leftmost pixel in bit 7. Tile sets of other sizes travel as 8 x 8 tiles
// in the block order of ConvertTileSize.
#pragma once

#include <platform/base/Exception.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {
class TList;
}

namespace pixlark {

constexpr int32_t Tile2bppBytes = 16; // one 8 x 8 tile
// The most a 2bpp file may hold for Load2bppTiles: twice the largest cartridge ROM.
constexpr int64_t Max2bppFileBytes = 16 << 20;

// The pixel values (0..3) of one tile row from its two bytes, leftmost pixel first: bit 7 - x
// of Low is bit 0 of pixel x, the same bit of High its bit 1.
constexpr std::array<uint8_t, 8> Decode2bppRow(uint8_t Low, uint8_t High)
{
    std::array<uint8_t, 8> row{};
    for (int32_t x = 0; x < 8; ++x) {
        const int32_t bit = 7 - x;
        row[x] = static_cast<uint8_t>(((Low >> bit) & 1) | (((High >> bit) & 1) << 1));
    }
    return row;
}

// Data the format cannot carry: a file cut inside a tile, a pixel value wider than 2 bits, a
// file beyond Max2bppFileBytes. The message names the file and offset, or the tile and pixel.
class EGBTiles2bpp : public platform::Exception {
public:
    using Exception::Exception;
};

// Appends one new 8 x 8 tile record (allocated with new, owned by the caller) per 16 bytes of
// Data to Tiles; the records' other pixels and their colour sets are 0. Name is what messages
// call the data, usually its file. A size that is not a multiple of 16 is refused before
// anything is added: "NAME: truncated tile at offset 48 (5 of its 16 bytes)".
void Decode2bppTiles(std::span<const uint8_t> Data, const std::string& Name, platform::TList& Tiles);

// The top-left 8 x 8 pixels of every record in Tiles, 16 bytes each, in list order. Refuses,
// before anything is returned, a missing record ("tile 2: no tile record") and a pixel value
// above 3 ("tile 2: pixel (3, 5) holds 7, more than 2 bits").
std::vector<uint8_t> Encode2bppTiles(const platform::TList& Tiles);

// Reads the file whole and decodes it as Decode2bppTiles does, messages naming the file. A
// file that cannot be opened or read raises the file stream's EStreamError (which names it);
// one beyond Max2bppFileBytes, including an endless device, raises EGBTiles2bpp
// ("NAME: larger than 16777216 bytes") without reading further.
void Load2bppTiles(const std::string& FileName, platform::TList& Tiles);

} // namespace pixlark
