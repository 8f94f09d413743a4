// A tile set that owns its tile records. The views, the conversions and the tile exchange only
// borrow a tile set (a platform::TList of TGBTile pointers); a host that has no document of its
// own to keep the records in can keep them here.
#pragma once

#include <pixlark/gbconst.h>
#include <platform/base/List.h>

#include <string>

namespace pixlark {

// Record n of a borrowed tile set, whose items may be null: a missing record raises
// TError(Prefix + "tile N: no tile record"), for readers and writers that name the tile.
template <class TError>
const TGBTile& TileRecordAt(const platform::TList& Tiles, int32_t N, const std::string& Prefix = "")
{
    const auto* tile = static_cast<const TGBTile*>(Tiles.Get(N));
    if (!tile)
        throw TError(Prefix + "tile " + std::to_string(N) + ": no tile record");
    return *tile;
}

class TGBTileSet {
public:
    TGBTileSet() = default;
    ~TGBTileSet(); // frees every record in Tiles
    TGBTileSet(const TGBTileSet&) = delete;
    TGBTileSet& operator=(const TGBTileSet&) = delete;

    // Frees every record and empties the list.
    void Clear();

    // The records, allocated with `new TGBTile`; whatever is in the list when the set is
    // cleared or freed is freed with it (ConvertTileSize may replace them meanwhile).
    platform::TList Tiles;
};

} // namespace pixlark
