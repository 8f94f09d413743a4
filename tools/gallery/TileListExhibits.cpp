#include "TileListExhibits.h"

#include <Layout.h>
#include <cli.h>
#include <tiles2bpp.h>

#include <pixlark/ColorController.h>
#include <pixlark/gbtlst.h>
#include <platform/graphics/Bitmap.h>
#include <platform/ui/Form.h>

#include <map>
#include <memory>

namespace gallery {

namespace {

// The controller and tile sets live for the whole run: forms of earlier exhibits are gone by
// the time the program ends, but the views of each must not outlive what they read.
struct TShared {
    TShared() : Controller(Device.GetCanvas().GetHandle())
    {
        Controller.SetCGBSets(tile_editor::DemoColorSets);
        Controller.ColorMode = pixlark::gbcmGBC;
    }
    gbtool::OwnedTileSet& Tiles(pixlark::TGBTileSize size)
    {
        std::unique_ptr<gbtool::OwnedTileSet>& set = Sets[size];
        if (!set) {
            set = std::make_unique<gbtool::OwnedTileSet>();
            gbtool::Decode2bpp(gbtool::ReadInput(GALLERY_SAMPLE_TILES), GALLERY_SAMPLE_TILES, *set);
            pixlark::ConvertTileSize(pixlark::gbts8x8, size, set->Tiles);
            for (int32_t n = 0; n < set->Tiles.GetCount(); ++n)
                static_cast<pixlark::TGBTile*>(set->Tiles.Get(n))->ColorSet[0] = static_cast<uint8_t>(n % 8);
        }
        return *set;
    }

    platform::TBitmap Device;
    pixlark::TGBColorController Controller;
    std::map<pixlark::TGBTileSize, std::unique_ptr<gbtool::OwnedTileSet>> Sets;
};

// The shared state, with this exhibit's controller installed for the list about to paint.
TShared& Shared()
{
    static TShared shared;
    pixlark::GBColorController = &shared.Controller;
    return shared;
}

} // namespace

void AddTileList(platform::TForm& form, pixlark::TGBTileSize size, int32_t rows, int32_t select,
                 std::array<int32_t, 3> bookmarks)
{
    TShared& shared = Shared();
    auto* list = new pixlark::TGBTileList(&form);
    list->SetParent(&form);
    list->SetBounds(10, 10, 1, 1);
    list->SetTileSize(size);
    list->SetTileCount(rows);
    list->SetTileData(&shared.Tiles(size).Tiles);
    list->RefreshList();
    list->SetSelTile(select);
    for (int32_t i = 0; i < 3; ++i)
        list->SetBookmark(i, bookmarks[i]);
}

} // namespace gallery
