// Tile sets for the command line: the console's 2-bit-per-pixel format (16 bytes per 8 x 8
// block: per row a low bit plane byte then a high one, leftmost pixel in bit 7), and text art.
#pragma once

#include <pixlark/gbconst.h>
#include <platform/base/List.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace gbtool {

// A tile set that owns its records (the library's views and routines only borrow them).
class OwnedTileSet {
public:
    OwnedTileSet() = default;
    ~OwnedTileSet();
    OwnedTileSet(const OwnedTileSet&) = delete;
    OwnedTileSet& operator=(const OwnedTileSet&) = delete;

    platform::TList Tiles;
};

std::optional<pixlark::TGBTileSize> ParseTileSize(std::string_view text); // "8x8", "8x16", ...
std::string TileSizeName(pixlark::TGBTileSize size);

// One 8 x 8 tile per 16 bytes; the size must be a multiple of 16 (errors name `name`).
void Decode2bpp(std::span<const uint8_t> data, const std::string& name, OwnedTileSet& set);

// Each tile as a header line and H lines of W characters, '.', ':', 'o', '#' for values 0..3.
std::string TileSetAsText(const platform::TList& tiles, pixlark::TGBTileSize size);

} // namespace gbtool
