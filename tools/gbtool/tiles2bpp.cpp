/*
 * Decodes 2bpp bytes into tile records and prints such records as text. Decode2bpp allocates the
 * tiles and adds them to an OwnedTileSet, whose destructor frees them, while TileSetAsText only
 * reads a list. The size given to the text step has to match the tiles in the list, as it decides
 * how many pixels are read from each.
 */
#include "tiles2bpp.h"

#include "cli.h"

#include <array>

namespace gbtool {

using pixlark::TGBTile;
using pixlark::TGBTileSize;

OwnedTileSet::~OwnedTileSet()
{
    // The list stores plain void pointers, so the cast is needed to delete each tile as its real
    // type. Only tiles made with new may be added.
    for (void* tile : Tiles)
        delete static_cast<TGBTile*>(tile);
}

namespace {

constexpr std::array<std::pair<std::string_view, TGBTileSize>, 4> SizeNames{{
    {"8x8", pixlark::gbts8x8},
    {"8x16", pixlark::gbts8x16},
    {"16x16", pixlark::gbts16x16},
    {"32x32", pixlark::gbts32x32},
}};

constexpr size_t BytesPer2bppTile = 16;

} // namespace

std::optional<TGBTileSize> ParseTileSize(std::string_view text)
{
    for (auto [name, size] : SizeNames)
        if (name == text)
            return size;
    return std::nullopt;
}

std::string TileSizeName(TGBTileSize size)
{
    for (auto [name, s] : SizeNames)
        if (s == size)
            return std::string(name);
    return "?";
}

void Decode2bpp(std::span<const uint8_t> data, const std::string& name, OwnedTileSet& set)
{
    // 40 bytes leave a remainder of 8, reported as a truncated tile at offset 32. The check runs
    // before any tile is made, and empty data passes it and adds nothing.
    if (size_t partial = data.size() % BytesPer2bppTile; partial != 0)
        Fail(name + ": truncated tile at offset " + std::to_string(data.size() - partial) + " (" +
             std::to_string(partial) + " of its 16 bytes)");
    for (size_t offset = 0; offset < data.size(); offset += BytesPer2bppTile) {
        auto* tile = new TGBTile();
        set.Tiles.Add(tile);
        for (int y = 0; y < 8; ++y) {
            uint8_t low = data[offset + 2 * y];
            uint8_t high = data[offset + 2 * y + 1];
            for (int x = 0; x < 8; ++x) {
                // The leftmost pixel is in bit 7. With low 0x80 and high 0xC0, x 0 gives 1 + 2 =
                // 3, x 1 gives 0 + 2 = 2 and the others 0, which prints as "#o......".
                int bit = 7 - x;
                tile->Pixels[y * 32 + x] = static_cast<uint8_t>(((low >> bit) & 1) | (((high >> bit) & 1) << 1));
            }
        }
    }
}

std::string TileSetAsText(const platform::TList& tiles, TGBTileSize size)
{
    static constexpr char Shades[4] = {'.', ':', 'o', '#'};
    int32_t width = 0;
    int32_t height = 0;
    pixlark::DetermineTileSize(size, width, height);
    std::string text;
    for (int32_t t = 0; t < tiles.GetCount(); ++t) {
        const auto& tile = *static_cast<const TGBTile*>(tiles.Get(t));
        text += "tile " + std::to_string(t) + " (" + TileSizeName(size) + ", colour sets " +
                std::to_string(tile.ColorSet[0]) + " " + std::to_string(tile.ColorSet[1]) + ")\n";
        // Uses the same 32-pixel row distance as Decode2bpp, so row 1 of an 8x8 tile starts at
        // Pixels[32], not at 8.
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x)
                text += Shades[tile.Pixels[y * 32 + x] & 3];
            text += '\n';
        }
    }
    return text;
}

} // namespace gbtool
