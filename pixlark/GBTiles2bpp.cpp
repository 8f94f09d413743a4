/*
 * Converts between tile records and packed 2-bit tile data, 16 bytes a tile with two bytes for
 * each row of 8 pixels. Loading reads a size-limited file and hands its bytes to the decoder,
 * which appends records to the caller's list; encoding walks a list and returns a new buffer.
 */
#include <pixlark/GBTiles2bpp.h>

#include <pixlark/GBTileSet.h>
#include <pixlark/gbconst.h>
#include <platform/base/List.h>
#include <platform/base/Stream.h>

#include <algorithm>

namespace pixlark {

namespace {

constexpr int32_t TileSide = 8;

void DecodeTile(const uint8_t* bytes, TGBTile& tile)
{
    for (int32_t y = 0; y < TileSide; ++y) {
        const std::array<uint8_t, 8> row = Decode2bppRow(bytes[2 * y], bytes[2 * y + 1]);
        std::copy(row.begin(), row.end(), tile.Pixels + y * 32);
    }
}

void EncodeTile(const TGBTile& tile, int32_t number, uint8_t* bytes)
{
    for (int32_t y = 0; y < TileSide; ++y) {
        uint8_t low = 0, high = 0;
        for (int32_t x = 0; x < TileSide; ++x) {
            const uint8_t value = tile.Pixels[y * 32 + x];
            if (value > 3)
                throw EGBTiles2bpp("tile " + std::to_string(number) + ": pixel (" + std::to_string(x) + ", " +
                                   std::to_string(y) + ") holds " + std::to_string(value) + ", more than 2 bits");
            // Bits shift in from the right, so the leftmost pixel ends in bit 7. The row 0 1 2 3 0
            // 0 0 0 gives low 0x50 and high 0x30.
            low = static_cast<uint8_t>(low << 1 | (value & 1));
            high = static_cast<uint8_t>(high << 1 | value >> 1);
        }
        bytes[2 * y] = low;
        bytes[2 * y + 1] = high;
    }
}

} // namespace

void Decode2bppTiles(std::span<const uint8_t> Data, const std::string& Name, platform::TList& Tiles)
{
    // Checked before the loop so that a refused input adds no tiles. For 40 bytes, 8 are left over
    // and the reported offset is 32.
    if (const size_t partial = Data.size() % Tile2bppBytes; partial != 0)
        throw EGBTiles2bpp(Name + ": truncated tile at offset " + std::to_string(Data.size() - partial) + " (" +
                           std::to_string(partial) + " of its 16 bytes)");
    for (size_t offset = 0; offset < Data.size(); offset += Tile2bppBytes) {
        auto* tile = platform::GuardAllocation([] { return new TGBTile(); });
        try {
            Tiles.Add(tile);
        } catch (...) {
            // The list takes over the record only once Add succeeds; until then it must be freed
            // here.
            delete tile;
            throw;
        }
        DecodeTile(Data.data() + offset, *tile);
    }
}

std::vector<uint8_t> Encode2bppTiles(const platform::TList& Tiles)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(Tiles.GetCount()) * Tile2bppBytes);
    for (int32_t n = 0; n < Tiles.GetCount(); ++n) {
        EncodeTile(TileRecordAt<EGBTiles2bpp>(Tiles, n), n, bytes.data() + static_cast<size_t>(n) * Tile2bppBytes);
    }
    return bytes;
}

void Load2bppTiles(const std::string& FileName, platform::TList& Tiles)
{
    // An empty result means the file exceeds the limit, which is reported before decoding touches
    // the list.
    const std::optional<std::vector<uint8_t>> data = platform::ReadFileUpTo(FileName, Max2bppFileBytes);
    if (!data)
        throw EGBTiles2bpp(FileName + ": larger than " + std::to_string(Max2bppFileBytes) + " bytes");
    Decode2bppTiles(*data, FileName, Tiles);
}

} // namespace pixlark
