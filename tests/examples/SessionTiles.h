// The tile set as the tile editor's scripted session leaves it, for the tests that check what
// the editor shows and what it publishes.
#pragma once

#include <pixlark/GBTileSet.h>
#include <pixlark/GBTiles2bpp.h>
#include <pixlark/gbconst.h>

namespace tile_editor_test {

// The sample 8 x 8 tiles re-cut to 16 x 16, with the edits the scripted session makes.
class ExpectedTiles {
public:
    ExpectedTiles()
    {
        pixlark::Load2bppTiles(TILE_EDITOR_SAMPLE, Set.Tiles);
        pixlark::ConvertTileSize(pixlark::gbts8x8, pixlark::gbts16x16, Set.Tiles);
        pixlark::TGBTile& edited = Tile(1);
        edited.ColorSet[0] = 1;
        for (int32_t x = 0; x < 16; ++x)
            edited.Pixels[2 * 32 + x] = 3; // dragged over with the left pen
        edited.Pixels[5 * 32 + 5] = 1; // clicked with the right pen
        Tile(0).ColorSet[0] = 2;
    }
    pixlark::TGBTile& Tile(int32_t n) { return *static_cast<pixlark::TGBTile*>(Set.Tiles.Get(n)); }
    int32_t Count() const { return Set.Tiles.GetCount(); }

private:
    pixlark::TGBTileSet Set;
};

} // namespace tile_editor_test
