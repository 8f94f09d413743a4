// A tile set that owns its tile records. The views, the conversions and the tile exchange only
// borrow a tile set (a platform::TList of TGBTile pointers); a host that has no document of its
// own to keep the records in can keep them here.
#pragma once

#include <platform/base/List.h>

namespace pixlark {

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
