#include <tools/gallery/TileListExhibits.h>

#include <pixlark/ColorController.h>
#include <pixlark/GBTileSet.h>
#include <pixlark/GBTiles2bpp.h>
#include <pixlark/gbtlst.h>
#include <platform/graphics/Bitmap.h>
#include <platform/ui/Form.h>

#include <map>
#include <memory>

namespace gallery {

namespace {

// One channel of a colour scaled by numerator / 8, or blended that far from white when light.
uint8_t Shade(uint8_t channel, int32_t numerator, bool light)
{
    return static_cast<uint8_t>(light ? 255 - (255 - channel) * numerator / 8 : channel * numerator / 8);
}

// Eight colour sets, one hue each, lightest colour first: the hue washed out, itself, and two
// darker shades of it, so that every set is told apart at a glance.
pixlark::TGBColorSets HueSets()
{
    static constexpr platform::TColor Hues[8] = {
        platform::RGB(80, 170, 90),  platform::RGB(220, 80, 60),   platform::RGB(70, 110, 220),
        platform::RGB(230, 180, 40), platform::RGB(150, 80, 200),  platform::RGB(40, 180, 180),
        platform::RGB(160, 110, 70), platform::RGB(230, 100, 170),
    };
    pixlark::TGBColorSets sets{};
    for (size_t s = 0; s < 8; ++s) {
        const uint8_t r = platform::GetRValue(Hues[s]), g = platform::GetGValue(Hues[s]),
                      b = platform::GetBValue(Hues[s]);
        static constexpr struct {
            int32_t Numerator;
            bool Light;
        } Steps[4] = {{3, true}, {8, false}, {5, false}, {2, false}};
        for (size_t k = 0; k < 4; ++k)
            sets[4 * s + k] = platform::RGB(Shade(r, Steps[k].Numerator, Steps[k].Light),
                                            Shade(g, Steps[k].Numerator, Steps[k].Light),
                                            Shade(b, Steps[k].Numerator, Steps[k].Light));
    }
    return sets;
}

// The controller and tile sets live for the whole run: forms of earlier exhibits are gone by
// the time the program ends, but the views of each must not outlive what they read.
struct TShared {
    TShared() : Controller(Device.GetCanvas().GetHandle())
    {
        Controller.SetCGBSets(HueSets());
        Controller.ColorMode = pixlark::gbcmGBC;
    }
    pixlark::TGBTileSet& Tiles(pixlark::TGBTileSize size)
    {
        std::unique_ptr<pixlark::TGBTileSet>& set = Sets[size];
        if (!set) {
            set = std::make_unique<pixlark::TGBTileSet>();
            pixlark::Load2bppTiles(GALLERY_SAMPLE_TILES, set->Tiles);
            pixlark::ConvertTileSize(pixlark::gbts8x8, size, set->Tiles);
            for (int32_t n = 0; n < set->Tiles.GetCount(); ++n)
                static_cast<pixlark::TGBTile*>(set->Tiles.Get(n))->ColorSet[0] = static_cast<uint8_t>(n % 8);
        }
        return *set;
    }

    platform::TBitmap Device;
    pixlark::TGBColorController Controller;
    std::map<pixlark::TGBTileSize, std::unique_ptr<pixlark::TGBTileSet>> Sets;
};

// The shared state, with this exhibit's controller installed for the list about to paint.
TShared& Shared()
{
    static TShared shared;
    pixlark::GBColorController = &shared.Controller;
    return shared;
}

} // namespace

pixlark::TGBTileSet& SampleTiles(pixlark::TGBTileSize size) { return Shared().Tiles(size); }

void AddTileList(platform::TForm& form, pixlark::TGBTileSize size, int32_t rows, int32_t select,
                 std::array<int32_t, 3> bookmarks)
{
    auto* list = new pixlark::TGBTileList(&form);
    list->SetParent(&form);
    list->SetBounds(10, 10, 1, 1);
    list->SetTileSize(size);
    list->SetTileCount(rows);
    list->SetTileData(&SampleTiles(size).Tiles);
    list->RefreshList();
    list->SetSelTile(select);
    for (int32_t i = 0; i < 3; ++i)
        list->SetBookmark(i, bookmarks[i]);
}

} // namespace gallery
