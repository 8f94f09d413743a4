/*
 * Calls into corvane, pixlark and platform from a small program that exits 0 only if both checked
 * results are right.
 */
#include <corvane/mainlib.h>
#include <pixlark/gbconst.h>
#include <platform/base/List.h>

int main()
{
    platform::TList tiles;
    tiles.Add(new pixlark::TGBTile());
    pixlark::ConvertTileSize(pixlark::gbts8x8, pixlark::gbts8x8, tiles);
    delete static_cast<pixlark::TGBTile*>(tiles.Get(0));
    return pixlark::GetTileSize(8, 16) == pixlark::gbts8x16 && corvane::BitsNeeded(255) == 8 ? 0 : 1;
}
