// Cartridge images for tests, made by our own code: a header with the fields asked for and both
// checksums as the console's header defines them, then tile data. The boot logo area is left
// zero (no image made here would start on a console, and none needs to).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cartimage {

using Bytes = std::vector<uint8_t>;

struct TCartFields {
    std::string Title{}; // from $134, cut to 16 bytes (15 for a colour cartridge)
    uint8_t CGBFlag = 0; // written at $143 when not 0
    uint8_t CartType = 0;
    uint8_t ROMSizeCode = 0;
    uint8_t RAMSizeCode = 0;
    size_t Size = 0x8000; // bytes in the image; at least $150
    size_t TileOffset = 0x150;
    Bytes Tiles{}; // written from TileOffset, cut at Size
};

// Recomputes the header checksum ($14D) and the global checksum ($14E-$14F, big-endian) of an
// image of at least $150 bytes.
inline void FixChecksums(Bytes& image)
{
    uint8_t x = 0;
    for (size_t i = 0x134; i < 0x14D; ++i)
        x = static_cast<uint8_t>(x - image[i] - 1);
    image[0x14D] = x;
    uint32_t sum = 0;
    for (size_t i = 0; i < image.size(); ++i)
        if (i != 0x14E && i != 0x14F)
            sum += image[i];
    image[0x14E] = static_cast<uint8_t>(sum >> 8);
    image[0x14F] = static_cast<uint8_t>(sum);
}

// The tiles go in first: where they reach into the header, the header's fields overwrite them.
inline Bytes MakeImage(const TCartFields& fields)
{
    Bytes image(std::max<size_t>(fields.Size, 0x150), 0);
    for (size_t i = 0; i < fields.Tiles.size() && fields.TileOffset + i < image.size(); ++i)
        image[fields.TileOffset + i] = fields.Tiles[i];
    image[0x100] = 0x00; // nop; jp $0150: the entry point of every cartridge
    image[0x101] = 0xC3;
    image[0x102] = 0x50;
    image[0x103] = 0x01;
    const size_t titleRoom = (fields.CGBFlag & 0x80) ? 15 : 16;
    std::fill_n(image.begin() + 0x134, 16, 0);
    std::copy_n(fields.Title.begin(), std::min(fields.Title.size(), titleRoom), image.begin() + 0x134);
    if (fields.CGBFlag != 0)
        image[0x143] = fields.CGBFlag;
    image[0x147] = fields.CartType;
    image[0x148] = fields.ROMSizeCode;
    image[0x149] = fields.RAMSizeCode;
    FixChecksums(image);
    return image;
}

// `count` tiles that differ from each other and row by row: tile n's row r is the byte pair
// (n * 37 + r * 11, n * 53 + r * 29) modulo 256, so a wrong offset or order shows.
inline Bytes PatternTiles(int32_t count)
{
    Bytes tiles;
    for (int32_t n = 0; n < count; ++n)
        for (int32_t r = 0; r < 8; ++r) {
            tiles.push_back(static_cast<uint8_t>(n * 37 + r * 11));
            tiles.push_back(static_cast<uint8_t>(n * 53 + r * 29));
        }
    return tiles;
}

// `count` tiles a person can look at that still differ from each other: row 0 of tile n holds n
// itself (its low byte as the low bits, its high byte as the high bits), rows 1 to 7 one of
// four shapes (a frame, a diagonal, a ball, a checker board by n % 4) in one of three shades
// (1 + n / 4 % 3).
inline Bytes ShapeTiles(int32_t count)
{
    static constexpr uint8_t shapes[4][7] = {
        {0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00},
        {0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
        {0x3C, 0x7E, 0x7E, 0x7E, 0x3C, 0x00, 0x00},
        {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA},
    };
    Bytes tiles;
    for (int32_t n = 0; n < count; ++n) {
        tiles.push_back(static_cast<uint8_t>(n));
        tiles.push_back(static_cast<uint8_t>(n >> 8));
        const int32_t shade = 1 + n / 4 % 3;
        for (const uint8_t row : shapes[n % 4]) {
            tiles.push_back((shade & 1) ? row : 0);
            tiles.push_back((shade & 2) ? row : 0);
        }
    }
    return tiles;
}

} // namespace cartimage
