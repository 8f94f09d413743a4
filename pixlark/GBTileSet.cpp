/*
 * Frees the tile records a set owns, on clearing and on destruction.
 */
#include <pixlark/GBTileSet.h>

#include <pixlark/gbconst.h>

namespace pixlark {

TGBTileSet::~TGBTileSet() { Clear(); }

void TGBTileSet::Clear()
{
    for (void* tile : Tiles)
        delete static_cast<TGBTile*>(tile);
    Tiles.Clear();
}

} // namespace pixlark
