// The tile list's exhibits for the gallery: the sample tile set (samples/tiles.2bpp) in a few
// states, in eight colour sets of the gallery's own.
#pragma once

#include <pixlark/gbconst.h>

#include <array>
#include <cstdint>

namespace platform {
class TForm;
}
namespace pixlark {
class TGBTileSet;
}

namespace gallery {

// The sample tiles cut to `size`, tile n in colour set n % 8, with the gallery's colour
// controller installed (created on first use: Game Boy Color mode with eight distinct colour
// sets). The set lives for the whole run.
pixlark::TGBTileSet& SampleTiles(pixlark::TGBTileSize size);

// Puts a tile list at (10, 10) on `form` over the sample tiles cut to `size`, with `rows` rows,
// tile `select` selected and the given bookmarks (-1 for none).
void AddTileList(platform::TForm& form, pixlark::TGBTileSize size, int32_t rows, int32_t select,
                 std::array<int32_t, 3> bookmarks);

} // namespace gallery
