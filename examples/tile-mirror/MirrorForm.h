// The tile mirror's window: a read-only tile exchanger that follows a running tile editor, the
// received tile set in a tile list and the selected tile repeated in a showcase. A click on
// the list picks the tile to show; keys 1..5 switch the colour mode as in the editor.
#pragma once

#include <pixlark/GBTileExchanger.h>
#include <pixlark/GBTileSet.h>
#include <platform/base/List.h>
#include <platform/ui/Form.h>

#include <memory>
#include <string>

namespace pixlark {
class TGBShowCase;
class TGBTileList;
} // namespace pixlark

namespace tile_mirror {

class TMirrorForm : public platform::TForm {
public:
    explicit TMirrorForm(platform::TComponent* AOwner);
    ~TMirrorForm() override; // leaves the exchange, then frees the received tiles

    // Follows the exchange of that name from now on (GBColorController must exist): takes the
    // current state at once when a publisher is already running.
    void Follow(const std::string& ExchangeName);

    // The received tile set: tile records owned by the form, as the exchange last left them.
    const platform::TList& GetTiles() const { return Owned.Tiles; }
    const pixlark::TGBTileExchanger& GetExchanger() const { return *Exchanger; }
    pixlark::TGBTileList& GetList() { return *List; }

protected:
    void KeyDown(uint16_t& Key, platform::TShiftState Shift) override;

private:
    void Applied(pixlark::TGBTileExchangerChange Chg, int32_t TileNr);
    void LayOut();
    void ShowSelectedTile();
    void RepaintAll();
    void UpdateCaption();

    pixlark::TGBTileSet Owned; // the received tiles, freed with the form
    platform::TList& Tiles = Owned.Tiles;
    std::string ExchangeName;
    std::unique_ptr<pixlark::TGBTileExchanger> Exchanger;
    pixlark::TGBTileList* List;
    pixlark::TGBShowCase* Show;
};

} // namespace tile_mirror
