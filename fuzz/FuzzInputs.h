// How the fuzz targets with structured input read their bytes. The targets decode with these
// layouts and make_seeds encodes its seed corpora with them, so the two cannot drift apart.
#pragma once

#include <pixlark/GBTileExchanger.h>

#include <cstddef>
#include <cstdint>

namespace fuzz_inputs {

// fuzz_gbofile: [0] flags, [1..6] the ID, object ID and third ID to work on, [7] the read
// buffer's size in 16-byte units (little-endian words), then the file. With GBOWholeFile the
// file is taken as it is, so the signature check is fuzzed too; without it, it is the records
// behind a good signature of the version being exercised. Shorter inputs are ignored.
constexpr size_t GBOControlSize = 8;
constexpr uint8_t GBOWholeFile = 1;

// fuzz_tileexchange: [0] the receiver's tile count before, [1..2] the announced code
// (little-endian), then the block's parts in the order below, each as far as the input
// reaches; the rest of the block is zero. The parts a receiver checks come first, so that
// short inputs reach them.
constexpr size_t ExchangeControlSize = 3;

struct TBlockPart {
    int32_t Offset;
    int32_t Size;
};

// Tile count, width, height, palette and colour sets (the block's tail); the tiles' colour-set
// words; the pixel area.
constexpr TBlockPart ExchangeBlockParts[] = {
    {pixlark::TGBTileExchanger::CountOffset,
     pixlark::TGBTileExchanger::BlockSize - pixlark::TGBTileExchanger::CountOffset},
    {pixlark::TGBTileExchanger::ColorSetsOffset, 2 * pixlark::TGBTileExchanger::ColorSetWords},
    {pixlark::TGBTileExchanger::PixelsOffset, pixlark::TGBTileExchanger::PixelAreaSize},
};

} // namespace fuzz_inputs
