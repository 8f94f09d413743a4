// The map editor's window: the map document in a map grid, the tile set in a tile list right of
// it, a zoom bar under the grid, a property strip per property of the map, a menu bar and a
// status line. It follows a running tile editor through the tile exchange (read only): the tile
// set, the tile size, the palette and the colour sets arrive live, and the cells that use a
// changed tile are drawn again. When the tile editor inserts, deletes or moves tiles it says so
// first (examples/shared/TileRenumbering.h) and the cells, and the undo history, are renumbered
// so that they keep showing the same pictures; a cell whose tile was deleted shows tile 0 then
// and the status line says how many did.
//   mouse on the grid: a left drag fills the zone with the tile selected in the list; the right
//                      button selects a cell; the strips show and take the selected cell's values
//   keys (while the tile list has the focus) for the cell under the pointer: X mirror
//                      left-right, Y mirror top-bottom, P next Game Boy Color palette override
//                      (none, 1 to 8), R next colour group
//   G grid lines, D double markers, C colour groups shown; + and - zoom (or the zoom bar);
//   1..5 colour modes as in the tile editor
//   menu shortcuts:    Ctrl+N new, Ctrl+O open, Ctrl+S save, Ctrl+Shift+S save as, Ctrl+E export,
//                      Ctrl+Q quit; Ctrl+Z undo, Ctrl+Y redo; Ctrl+M map size, Ctrl+T tile-set
//                      document, Ctrl+P property definitions; Ctrl+Up / Ctrl+Down zoom, Ctrl+G
//                      grid, Ctrl+D double markers, Ctrl+L property colours
#pragma once

#include <examples/map-editor/MapExport.h>
#include <examples/map-editor/MapFile.h>
#include <examples/map-editor/MapHistory.h>
#include <examples/shared/TileRenumbering.h>

#include <corvane/AppMessage.h>
#include <pixlark/GBTileExchanger.h>
#include <pixlark/gbconst.h>
#include <platform/ui/Form.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class TLabel;
class TMainMenu;
class TMenuItem;
class TScrollBar;
} // namespace platform
namespace corvane {
class TMRUFileList;
}
namespace pixlark {
class TGBPropEdit;
class TGBTileList;
class TMapGrid;
} // namespace pixlark

namespace map_editor {

class TMapForm : public platform::TForm {
public:
    static constexpr int32_t MapWidth = 32; // the map shown at start without a document
    static constexpr int32_t MapHeight = 24;
    static constexpr int32_t NewMapSide = 32; // File, New: the console's background
    static constexpr const char* SettingsFile = "map-editor.ini"; // the recent files

    explicit TMapForm(platform::TComponent* AOwner);
    ~TMapForm() override; // leaves the exchange, then frees the tiles

    // The tile set: what the host or a document loads, then what the exchange brings. Owned by
    // the form.
    platform::TList& GetTiles() { return File.Tiles.Tiles.Tiles; }
    pixlark::TGBMapType& GetMap() { return File.Doc.Map; }
    TMapFile& GetFile() { return File; }
    pixlark::TMapGrid& GetGrid() { return *Grid; }
    pixlark::TGBTileList& GetList() { return *List; }
    platform::TScrollBar& GetZoomBar() { return *ZoomBar; }
    // The strip of property p of the map.
    pixlark::TGBPropEdit& GetStrip(int32_t p) { return *Strips[p]; }
    const std::string& GetStatusText() const;
    // The map differs from its file (or, without a file, from how it started).
    bool IsModified() const { return !History.AtSaved(); }

    // Keeps the recent files in the ini file FileName (a bare name: in the settings folder)
    // instead of SettingsFile, reading them from there now.
    void UseSettings(const std::string& FileName);
    // Shows the tiles; GBColorController must exist by then.
    void Start();
    // Follows the exchange of that name from now on: takes the current state at once when a
    // tile editor is already publishing, and hears its renumbering notices.
    void Follow(const std::string& ExchangeName);
    // Opens a map document (File, Open without the dialog); false, with the problem shown,
    // when it cannot be read. Does not ask about unsaved changes.
    bool OpenDocument(const std::string& FileName);

    // The commands of the menu, also for tests and scripts. The ones that would discard unsaved
    // changes ask first (Msg) and do nothing when the answer is Cancel or a save fails.
    void NewMap();
    void OpenMap(); // asks for the file
    bool SaveMap(); // Save As when the map has no file yet; false when nothing was saved
    bool SaveMapAs();
    void Undo();
    void Redo();
    void ChooseMapSize();
    void ChooseTileSet();
    void EditPropertyDefinitions();
    void ExportMap();
    // Yes saves, No discards, Cancel keeps: whether the caller may go on.
    bool AskToDiscard();
    // Renumbers the cells and the history after the tile editor's notice.
    void Renumber(const examples_shared::TTileRenumber& Notice);

    // Where map cell (Column, Row) shows as the grid stands, and its centre, in the grid's own
    // client pixels (outside the tile area when the cell is scrolled out of view).
    platform::TRect CellRect(int32_t Column, int32_t Row);
    platform::TPoint CellCentre(int32_t Column, int32_t Row);
    void HandleKey(uint16_t Key);
    void HandleChar(char Ch);

    // Called with its caption whenever one of the editor's modal forms has been shown (for a
    // program that drives the editor line by line); empty: nothing.
    std::function<void(const std::string& Caption)> OnDialogShown;

protected:
    void KeyDown(uint16_t& Key, platform::TShiftState Shift) override;
    void KeyPress(char& Key) override;

private:
    void MakeStartMap();
    void MakeMenu();
    void LayOut();
    void Applied(pixlark::TGBTileExchangerChange Chg, int32_t TileNr);
    void TileSetChanged();
    void ApplyTileDocument();
    void RepaintAll();
    void UpdateCaption();
    void UpdateMenu();
    void SetNote(const std::string& Note);
    void ShowError(const std::string& Text);
    void FillZone();
    void RebuildStrips();
    // The cell the strips show: the top-left cell of the selection, or -1 outside the map.
    int32_t StripCell() const;
    void ShowCellValues();
    void ValueTyped(int32_t Prop);
    // The map cell under the pointer, when the pointer is on the grid's tile area; its number.
    int32_t CellUnderPointer() const;
    void ShowStatus();
    // Records one step of edited cells: Edit changes the cells whose numbers are given. With
    // ejJoinLast the changes join the last step when they can (the fills of one drag).
    enum TEditJoin : uint8_t { ejNewStep, ejJoinLast };
    void EditCells(const std::string& What, const std::vector<int32_t>& Cells,
                   const std::function<void(pixlark::TGBMapCell&)>& Edit, TEditJoin Join = ejNewStep);
    // Records one step that may change the whole map (size, property definitions).
    void EditWhole(const std::string& What, const std::function<void(pixlark::TGBMapType&)>& Edit);
    // After undo, redo, a whole-map edit or a new document: the views show the map as it is.
    void MapChanged();
    void DocumentReplaced();
    bool SaveTo(const std::string& FileName);
    void Remember(const std::string& FileName);
    void LoadRecentFiles();
    void OpenRecent(const std::string& FileName);
    platform::TModalResult RunDialog(platform::TForm& Dialog);

    TMapFile File;
    TMapHistory History;
    std::string ExchangeName;
    std::unique_ptr<pixlark::TGBTileExchanger> Exchanger;
    std::unique_ptr<corvane::TAppMessage> RenumberMessage;
    pixlark::TMapGrid* Grid;
    pixlark::TGBTileList* List;
    platform::TScrollBar* ZoomBar;
    platform::TLabel* Status;
    platform::TMainMenu* Menu;
    corvane::TMRUFileList* Recent;
    struct TMenuItems {
        platform::TMenuItem *Undo = nullptr, *Redo = nullptr, *Grid = nullptr, *DoubleMarkers = nullptr,
                            *PropColors = nullptr, *Quit = nullptr;
    } Items;
    std::vector<pixlark::TGBPropEdit*> Strips; // owned by the form
    bool ShowingValues = false; // the strips' texts are being set, not typed
    bool TypingValue = false; // a value is being typed into a strip since the cell was selected
    std::function<void(platform::TMessage&)> GridProc; // the grid's window procedure before ours
    platform::TPoint Pointer; // the last pointer position over the grid
    bool PointerOnGrid = false;
    platform::TMouseButton SelectButton = platform::mbRight; // of the selection in progress
    bool PlacingSelection = false; // the selection is set by the editor itself
    bool Joining = false; // the exchanger is being activated
    bool DragFilled = false; // the left button's press in progress has filled a zone
    std::string Note; // the status line's last note (a refused value, a renumbering)
    std::string StatusText;
    TExportChoice LastChoice; // what was last exported, proposed next time
    std::string LastExport; // the file of the last export
};

} // namespace map_editor
