// The tile editor's menu bar: File, Edit and View with their shortcuts, the recent-files list in
// the File menu, and which commands are possible now (Update).
#pragma once

#include <pixlark/gbconst.h>

#include <array>

namespace platform {
class TMainMenu;
class TMenuItem;
} // namespace platform
namespace corvane {
class TMRUFileList;
}

namespace tile_editor {

class TEditorForm;

class TEditorMenu {
public:
    // Builds the bar on Form (which owns it and is given it as its menu) and puts the recent
    // files above the separator before Quit.
    TEditorMenu(TEditorForm& Form, corvane::TMRUFileList& RecentFiles);

    // Enables and checks the items for the form's state now.
    void Update();

    platform::TMainMenu& GetBar() const { return *Bar; }

private:
    platform::TMenuItem* AddMenu(const char* Caption);

    TEditorForm& Form;
    platform::TMainMenu* Bar;
    platform::TMenuItem* Undo = nullptr;
    platform::TMenuItem* Redo = nullptr;
    // Items that need a selected tile.
    std::array<platform::TMenuItem*, 7> TileCommands{};
    platform::TMenuItem* MoveLeft = nullptr;
    platform::TMenuItem* MoveRight = nullptr;
    std::array<platform::TMenuItem*, 5> Modes{};
    std::array<platform::TMenuItem*, 4> Sizes{};
    platform::TMenuItem* GridLines = nullptr;
    platform::TMenuItem* NibbleMarkers = nullptr;
};

} // namespace tile_editor
