// The map editor's window: a map of its own in a map grid, the tile set in a tile list right of
// it, a zoom bar under the grid and a property strip per property of the map. It follows a
// running tile editor through the tile exchange (read only): the tile set, the tile size, the
// palette and the colour sets arrive live, and the cells that use a changed tile are drawn
// again.
//   mouse on the grid: a left drag fills the zone with the tile selected in the list; the right
//                      button selects a cell; the strips show and take the selected cell's values
//   keys (while the tile list has the focus) for the cell under the pointer: X mirror
//                      left-right, Y mirror top-bottom, P next Game Boy Color palette override
//                      (none, 1 to 8), R next colour group
//   G grid lines, D double markers, C colour groups shown; + and - zoom (or the zoom bar);
//   1..5 colour modes as in the tile editor
#pragma once

#include <pixlark/GBTileExchanger.h>
#include <pixlark/GBTileSet.h>
#include <pixlark/gbconst.h>
#include <platform/ui/Form.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class TScrollBar;
}
namespace pixlark {
class TGBPropEdit;
class TGBTileList;
class TMapGrid;
} // namespace pixlark

namespace map_editor {

class TMapForm : public platform::TForm {
public:
    static constexpr int32_t MapWidth = 32;
    static constexpr int32_t MapHeight = 24;

    explicit TMapForm(platform::TComponent* AOwner);
    ~TMapForm() override; // leaves the exchange, then frees the tiles

    // The tile set: 8 x 8 tiles to start with (the host loads them), then what the exchange
    // brings. Owned by the form.
    platform::TList& GetTiles() { return Owned.Tiles; }
    pixlark::TGBMapType& GetMap() { return Map; }
    pixlark::TMapGrid& GetGrid() { return *Grid; }
    pixlark::TGBTileList& GetList() { return *List; }
    platform::TScrollBar& GetZoomBar() { return *ZoomBar; }
    // The strip of property p of the map.
    pixlark::TGBPropEdit& GetStrip(int32_t p) { return *Strips[p]; }

    // Shows the tiles; GBColorController must exist by then.
    void Start();
    // Follows the exchange of that name from now on: takes the current state at once when a
    // tile editor is already publishing.
    void Follow(const std::string& ExchangeName);

    // Where map cell (Column, Row) shows as the grid stands, and its centre, in the grid's own
    // client pixels (outside the tile area when the cell is scrolled out of view).
    platform::TRect CellRect(int32_t Column, int32_t Row);
    platform::TPoint CellCentre(int32_t Column, int32_t Row);
    void HandleKey(uint16_t Key);
    void HandleChar(char Ch);

protected:
    void KeyDown(uint16_t& Key, platform::TShiftState Shift) override;
    void KeyPress(char& Key) override;

private:
    void MakeMap();
    void LayOut();
    void Applied(pixlark::TGBTileExchangerChange Chg, int32_t TileNr);
    void TileSetChanged();
    void RepaintAll();
    void UpdateCaption();
    void FillZone();
    void AddStrips();
    // The cell the strips show: the top-left cell of the selection, or -1 outside the map.
    int32_t StripCell() const;
    void ShowCellValues();
    void ValueTyped(int32_t Prop);
    // The map cell under the pointer, when the pointer is on the grid's tile area.
    pixlark::TGBMapCell* CellUnderPointer();
    void EditCellUnderPointer(const std::function<void(pixlark::TGBMapCell&)>& Edit);

    pixlark::TGBTileSet Owned;
    pixlark::TGBMapType Map;
    std::string ExchangeName;
    std::unique_ptr<pixlark::TGBTileExchanger> Exchanger;
    pixlark::TMapGrid* Grid;
    pixlark::TGBTileList* List;
    platform::TScrollBar* ZoomBar;
    std::vector<pixlark::TGBPropEdit*> Strips; // owned by the form
    bool ShowingValues = false; // the strips' texts are being set, not typed
    std::function<void(platform::TMessage&)> GridProc; // the grid's window procedure before ours
    platform::TPoint Pointer; // the last pointer position over the grid
    bool PointerOnGrid = false;
    platform::TMouseButton SelectButton = platform::mbRight; // of the selection in progress
};

} // namespace map_editor
