// The tile editor's window: the selected tile magnified in a pixel grid, the tile set in a tile
// list, the tile repeated in a showcase, the pens under the grid, the colour column (the tile's
// colour set, the colour being edited and the gamma panel that edits it) and a status line with
// the tile and the pixel under the pointer. It keeps one tile-set document, with unlimited undo.
//
// Mouse: the left and right buttons paint with their pens on the grid; a left or right click on
// a pen picks it; a click on the tile list selects a tile.
// Menu shortcuts (they work wherever the focus is):
//   Ctrl+N new          Ctrl+O open        Ctrl+S save           Ctrl+Shift+S save as
//   Ctrl+I import       Ctrl+E export      Ctrl+Q quit           Alt+F/E/V or F10 opens the menus
//   Ctrl+Z undo         Ctrl+Y redo        Ctrl+C copy tile      Ctrl+V paste tile
//   Ctrl+Del clear tile Ctrl+L flip left to right                Ctrl+T flip top to bottom
//   Ins insert tile     Shift+Del delete tile                    Ctrl+Up/Down move tile left/right
//   Ctrl+1..5 colour mode                  Ctrl+G grid lines     Ctrl+M nibble markers
// Keys while the tile list (not an edit box) has the focus:
//   1..5  Pocket, Game Boy, Game Boy Color, Super Game Boy, filtered Game Boy Color
//   S     next tile size (8x8, 8x16, 16x16, 32x32), re-cutting the tile set
//   C     next colour set for the selected tile      B  bookmark the selected tile
//   G     grid lines on or off                       N  nibble markers on or off
//   Up/Down  previous/next tile                      PageUp/PageDown  scroll the list
#pragma once

#include <examples/tile-editor/EditHistory.h>
#include <examples/tile-editor/Layout.h>
#include <examples/tile-editor/TileExport.h>

#include <pixlark/GBTileDocument.h>
#include <pixlark/gbconst.h>
#include <platform/ui/Form.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class TList;
class TPanel;
} // namespace platform
namespace corvane {
class TAppMessage;
class TMRUFileList;
} // namespace corvane
namespace pixlark {
class TGBTileExchanger;
class TGBPixelGrid;
class TGBShowCase;
class TGBTileList;
} // namespace pixlark

namespace tile_editor {

class TColorPanel;
class TEditorMenu;
class TPenPanel;

enum class TFlip : uint8_t { Horizontal, Vertical };

class TEditorForm : public platform::TForm {
public:
    // A new document of one blank 8 x 8 tile.
    explicit TEditorForm(platform::TComponent* AOwner);
    ~TEditorForm() override;

    // Shows the document; GBColorController must exist by then.
    void Start();

    // ---- Documents ----
    // Replaces the document by the file, by its content: a tile-set document, or a PNG sheet or
    // 2bpp tiles as a new untitled document in the colours now in use. Raises what the readers
    // raise (naming the file); the document stays as it was then. Asks nothing.
    void LoadFile(const std::string& FileName);
    // Saves to FileName, which becomes the document's name; a failure (a file another program
    // holds, a folder that cannot be written) is shown in an error box. Returns success.
    bool SaveTo(const std::string& FileName);
    // When the document has unsaved changes, asks with Msg whether to save them: Yes saves (false
    // when that fails or is cancelled), No discards, Cancel keeps them (false).
    bool ConfirmDiscard();
    bool IsModified() const;
    const std::string& GetFileName() const { return FileName; } // "" while untitled
    // Where the recent-files list is kept: an ini file (a bare name lives in the platform's ini
    // folder); "" keeps it for this run only.
    void UseRecentFiles(const std::string& IniFile);

    // ---- Commands of the menu (each one undoable edit, published to the exchange) ----
    void FileNew();
    void FileOpen();
    bool FileSave();
    bool FileSaveAs();
    void FileImport(); // appends the tiles of a 2bpp file or PNG sheet, re-cut to the tile size
    void FileExport();
    void Undo();
    void Redo();
    bool CanUndo() const { return History.CanUndo(); }
    bool CanRedo() const { return History.CanRedo(); }
    void CopyTile();
    void PasteTile();
    void ClearTile();
    void FlipTile(TFlip Flip);
    void InsertTile(); // a blank tile at the selected place, in the selected tile's colour sets
    void DeleteTile();
    void MoveTile(int32_t Delta); // -1: one place towards tile 0, +1: one place on
    void NextColorSet();
    void AssignColorSet(int32_t Set);
    void EditColor(int32_t Set, int32_t Index, platform::TColor Color);
    void SetColorMode(pixlark::TGBColorMode Mode);
    void SetTileSize(pixlark::TGBTileSize Size); // re-cuts the tile set
    void ToggleGridLines();
    void ToggleNibbleMarkers();
    void BookmarkSelected();
    void HandleKey(uint16_t Key);

    pixlark::TGBTileSize GetTileSize() const { return Doc.TileSize; }
    platform::TList& GetTiles() { return Doc.Tiles.Tiles; }
    int32_t SelectedIndex() const; // -1 for none
    const std::string& GetStatusText() const;

    pixlark::TGBPixelGrid& GetGrid() { return *Grid; }
    pixlark::TGBTileList& GetList() { return *List; }
    pixlark::TGBShowCase& GetShow() { return *Show; }
    TPenPanel& GetPens() { return *Pens; }
    TColorPanel& GetColors() { return *Colors; }
    platform::TPanel& GetStatus() { return *Status; }
    corvane::TMRUFileList& GetRecentFiles() { return *RecentFiles; }

    // Publishes every edit of the tile set when set (not owned; must outlive its assignment).
    pixlark::TGBTileExchanger* Exchanger = nullptr;
    // Announces insertions, deletions and moves of tiles before the exchange publishes the new
    // tile set (examples/shared/TileRenumbering.h); not owned, may stay unset.
    corvane::TAppMessage* Renumbering = nullptr;

protected:
    // Keys reach the focused control (the tile list) or, with none focused, the form.
    void KeyDown(uint16_t& Key, platform::TShiftState Shift) override;
    // Up and Down pick tiles instead of moving the focus among the views.
    void CMDialogKey(platform::TMessage& Message) override;

private:
    void LayOut();
    void ShowSelectedTile();
    void RefreshViews();
    void UpdateCaption();
    void UpdateStatus();
    pixlark::TGBTile* SelectedTile() const;
    void PixelClicked(int32_t x, int32_t y, platform::TMouseButton Button, pixlark::TGBUpdateMode& Update);
    void GridMessage(platform::TMessage& Message);

    // Undo steps: Record before an edit; then the edit changes the data.
    TEditStep CurrentStep() const;
    void Record(std::optional<examples_shared::TTileRenumber> Notice = std::nullopt);
    // The views drop their tile records before the records are replaced, and take them again.
    void DetachViews();
    void AttachViews(int32_t SelTile);
    void RestoreStep(const TEditStep& Step, std::optional<examples_shared::TTileRenumber> Notice);
    // One undoable edit of the selected tile: Change works on a copy, and a change that changes
    // nothing is no step.
    void EditSelected(const std::function<void(pixlark::TGBTile&)>& Change);
    void TilesRenumbered(const examples_shared::TTileRenumber& Notice, int32_t SelTile);
    void RenumberBookmarks(const examples_shared::TTileRenumber& Notice);
    void ClearBookmarks();
    void DocumentReplaced(); // a new, opened or imported document: no history, not modified
    void PublishSelectedTile();
    void PublishColors();
    void PublishAll();
    void MarkSaved();
    void ReplaceTiles(platform::TList& NewTiles, pixlark::TGBTileSize Size);
    std::optional<std::string> AskFileName(const std::string& Title, bool ToSave, std::vector<std::string> Extensions,
                                           const std::string& DefaultExtension);
    void OpenNamed(const std::string& FileName); // LoadFile, reporting a failure
    void ShowError(const std::string& Text);

    pixlark::TGBTileDocument Doc;
    std::string FileName;
    TEditState Saved;
    pixlark::TGBColorMode SavedMode = pixlark::gbcmPocket;
    int32_t SavedSlot = 0;
    TEditHistory History;
    bool StrokeRecorded = false; // the pixels of this mouse press are one undo step
    TExportOptions LastExport;
    int32_t NextBookmark = 0;
    std::string StatusText;
    std::optional<platform::TPoint> PointedPixel;

    pixlark::TGBPixelGrid* Grid;
    pixlark::TGBTileList* List;
    pixlark::TGBShowCase* Show;
    TPenPanel* Pens;
    std::unique_ptr<TColorPanel> Colors;
    platform::TPanel* Status;
    corvane::TMRUFileList* RecentFiles;
    std::unique_ptr<TEditorMenu> Menu;
    std::function<void(platform::TMessage&)> GridWindowProc; // the grid's own, called after ours
};

} // namespace tile_editor
