// The tile editor's window: the selected tile magnified in a pixel grid, the tile set in a tile
// list, the tile repeated in a showcase, and the pen panel. The left and right mouse buttons
// paint with their pens; keys switch colour modes and tile sizes:
//   1..5  Pocket, Game Boy, Game Boy Color, Super Game Boy, filtered Game Boy Color
//   S     next tile size (8x8, 8x16, 16x16, 32x32), re-cutting the tile set
//   C     next colour set for the selected tile      B  bookmark the selected tile
//   G     grid lines on or off                       N  nibble markers on or off
//   Up/Down  previous/next tile                      PageUp/PageDown  scroll the list
#pragma once

#include <examples/tile-editor/Layout.h>

#include <pixlark/gbconst.h>
#include <platform/ui/Form.h>

#include <cstdint>

namespace platform {
class TList;
}
namespace pixlark {
class TGBTileExchanger;
class TGBPixelGrid;
class TGBShowCase;
class TGBTileList;
} // namespace pixlark

namespace tile_editor {

class TPenPanel;

class TEditorForm : public platform::TForm {
public:
    // Edits Tiles (not owned; 8 x 8 tiles, at least one) in place.
    TEditorForm(platform::TComponent* AOwner, platform::TList& Tiles);

    // Shows the tile set; GBColorController must exist by then.
    void Start();

    void HandleKey(uint16_t Key);
    void SetColorMode(pixlark::TGBColorMode Mode);
    void SetTileSize(pixlark::TGBTileSize Size);
    pixlark::TGBTileSize GetTileSize() const { return TileSize; }

    pixlark::TGBPixelGrid& GetGrid() { return *Grid; }
    pixlark::TGBTileList& GetList() { return *List; }
    pixlark::TGBShowCase& GetShow() { return *Show; }
    TPenPanel& GetPens() { return *Pens; }

    // Publishes every edit of the tile set when set (not owned; must outlive its assignment).
    pixlark::TGBTileExchanger* Exchanger = nullptr;

protected:
    // Keys reach the focused control (the tile list) or, with none focused, the form.
    void KeyDown(uint16_t& Key, platform::TShiftState Shift) override;
    // Up and Down pick tiles instead of moving the focus among the views.
    void CMDialogKey(platform::TMessage& Message) override;

private:
    void LayOut();
    void ShowSelectedTile();
    void RepaintAll();
    void UpdateCaption();
    pixlark::TGBTile* SelectedTile() const;
    void PixelClicked(int32_t x, int32_t y, platform::TMouseButton Button, pixlark::TGBUpdateMode& Update);
    void NextColorSet();
    void BookmarkSelected();
    void PublishSelectedTile();

    platform::TList& Tiles;
    pixlark::TGBTileSize TileSize = pixlark::gbts8x8;
    int32_t NextBookmark = 0;
    pixlark::TGBPixelGrid* Grid;
    pixlark::TGBTileList* List;
    pixlark::TGBShowCase* Show;
    TPenPanel* Pens;
};

} // namespace tile_editor
