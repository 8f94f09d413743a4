/*
 * Builds the editor's menu bar and keeps its items in step with the form. The constructor creates
 * the menus through AddItem, each command item holding a small closure that calls one method of
 * the form, so no editing happens here. Items whose state can change are kept as pointers, and
 * Update reads the form and the colour controller to enable or check them. Update only pulls
 * state, so it has to be called again after a change for the menu to show it.
 */
#include <examples/tile-editor/EditorMenu.h>

#include <examples/tile-editor/EditorForm.h>

#include <corvane/MRUList.h>
#include <pixlark/ColorController.h>
#include <pixlark/gbpgrd.h>
#include <platform/ui/Menus.h>
#include <platform/ui/Messages.h>

#include <functional>

namespace tile_editor {

using namespace pixlark;
using platform::scCtrl;
using platform::scShift;

namespace {

// The position of a caption is the number cast to TGBColorMode, both when the item is clicked and
// when Update checks it, so the order must match that enum.
constexpr std::array<const char*, 5> ModeCaptions{"&Pocket", "&Game Boy", "Game Boy &Color", "&Super Game Boy",
                                                  "Game Boy Color (&filtered)"};
// Indexed by TGBTileSize in the same way.
constexpr std::array<const char*, 4> SizeCaptions{"&8 x 8", "8 x &16", "1&6 x 16", "&32 x 32"};

// Appends one item to Menu and returns it. An empty Action leaves OnClick unset, which is how
// separators and the parents of submenus are made; a Key of 0 means no shortcut.
platform::TMenuItem* AddItem(platform::TMenuItem& Menu, const std::string& Caption, platform::TShortCut Key,
                             std::function<void()> Action)
{
    auto* item = new platform::TMenuItem(&Menu);
    item->SetCaption(Caption);
    item->SetShortCut(Key);
    if (Action)
        item->OnClick = [Action = std::move(Action)](platform::TObject*) { Action(); };
    Menu.Add(item);
    return item;
}

void AddLine(platform::TMenuItem& Menu) { AddItem(Menu, "-", 0, nullptr); }

} // namespace

TEditorMenu::TEditorMenu(TEditorForm& AForm, corvane::TMRUFileList& RecentFiles)
    : Form(AForm), Bar(new platform::TMainMenu(&AForm))
{
    // The closures capture the form itself through this reference, not the menu object or a local,
    // so they stay valid after the constructor returns.
    TEditorForm& f = Form;
    platform::TMenuItem& file = *AddMenu("&File");
    AddItem(file, "&New", scCtrl | 'N', [&f] { f.FileNew(); });
    AddItem(file, "&Open...", scCtrl | 'O', [&f] { f.FileOpen(); });
    AddItem(file, "&Save", scCtrl | 'S', [&f] { f.FileSave(); });
    AddItem(file, "Save &As...", scCtrl | scShift | 'S', [&f] { f.FileSaveAs(); });
    AddLine(file);
    AddItem(file, "&Import...", scCtrl | 'I', [&f] { f.FileImport(); });
    AddItem(file, "&Export...", scCtrl | 'E', [&f] { f.FileExport(); });
    platform::TMenuItem* beforeQuit = AddItem(file, "-", 0, nullptr);
    AddItem(file, "&Quit", scCtrl | 'Q', [&f] { f.Close(); });
    RecentFiles.SetFileMenu(beforeQuit);

    platform::TMenuItem& edit = *AddMenu("&Edit");
    Undo = AddItem(edit, "&Undo", scCtrl | 'Z', [&f] { f.Undo(); });
    Redo = AddItem(edit, "&Redo", scCtrl | 'Y', [&f] { f.Redo(); });
    AddLine(edit);
    // Update dereferences every slot of TileCommands, so slots 0 to 6 must all be filled here; a
    // new command needs a larger array as well.
    TileCommands[0] = AddItem(edit, "&Copy tile", scCtrl | 'C', [&f] { f.CopyTile(); });
    TileCommands[1] = AddItem(edit, "&Paste tile", scCtrl | 'V', [&f] { f.PasteTile(); });
    TileCommands[2] = AddItem(edit, "C&lear tile", scCtrl | platform::VK_DELETE, [&f] { f.ClearTile(); });
    TileCommands[3] = AddItem(edit, "Flip &horizontally", scCtrl | 'L', [&f] { f.FlipTile(TFlip::Horizontal); });
    TileCommands[4] = AddItem(edit, "Flip &vertically", scCtrl | 'T', [&f] { f.FlipTile(TFlip::Vertical); });
    AddLine(edit);
    // Kept out of TileCommands, so inserting stays enabled when no tile is selected.
    AddItem(edit, "&Insert tile", platform::VK_INSERT, [&f] { f.InsertTile(); });
    TileCommands[5] = AddItem(edit, "&Delete tile", scShift | platform::VK_DELETE, [&f] { f.DeleteTile(); });
    MoveLeft = AddItem(edit, "Move tile le&ft", scCtrl | platform::VK_UP, [&f] { f.MoveTile(-1); });
    MoveRight = AddItem(edit, "Move tile ri&ght", scCtrl | platform::VK_DOWN, [&f] { f.MoveTile(1); });
    AddLine(edit);
    TileCommands[6] = AddItem(edit, "&Next colour set", 0, [&f] { f.NextColorSet(); });

    platform::TMenuItem& view = *AddMenu("&View");
    platform::TMenuItem& modes = *AddItem(view, "Colour &mode", 0, nullptr);
    // The shortcut digit is one above the index: m = 0 gives Ctrl+1 and m = 4 gives Ctrl+5.
    for (size_t m = 0; m < Modes.size(); ++m)
        Modes[m] = AddItem(modes, ModeCaptions[m], scCtrl | ('1' + m),
                           [&f, m] { f.SetColorMode(static_cast<TGBColorMode>(m)); });
    platform::TMenuItem& sizes = *AddItem(view, "&Tile size", 0, nullptr);
    for (size_t s = 0; s < Sizes.size(); ++s)
        Sizes[s] = AddItem(sizes, SizeCaptions[s], 0, [&f, s] { f.SetTileSize(static_cast<TGBTileSize>(s)); });
    AddLine(view);
    GridLines = AddItem(view, "&Grid lines", scCtrl | 'G', [&f] { f.ToggleGridLines(); });
    NibbleMarkers = AddItem(view, "&Nibble markers", scCtrl | 'M', [&f] { f.ToggleNibbleMarkers(); });
    Form.SetMenu(Bar);
}

platform::TMenuItem* TEditorMenu::AddMenu(const char* Caption)
{
    return AddItem(*Bar->GetItems(), Caption, 0, nullptr);
}

void TEditorMenu::Update()
{
    Undo->SetEnabled(Form.CanUndo());
    Redo->SetEnabled(Form.CanRedo());
    const int32_t sel = Form.SelectedIndex();
    for (platform::TMenuItem* item : TileCommands)
        item->SetEnabled(sel >= 0);
    // Tile 0 has no place before it, and -1 means no selection; both disable the item.
    MoveLeft->SetEnabled(sel > 0);
    // With 3 tiles, index 2 fails because 2 + 1 is not below 3. The test for sel >= 0 is needed
    // too, since -1 + 1 = 0 would pass the second one.
    MoveRight->SetEnabled(sel >= 0 && sel + 1 < Form.GetTiles().GetCount());
    // Without a colour controller no mode is checked, so Update can run before one is set.
    for (size_t m = 0; m < Modes.size(); ++m)
        Modes[m]->SetChecked(GBColorController && GBColorController->ColorMode == static_cast<TGBColorMode>(m));
    for (size_t s = 0; s < Sizes.size(); ++s)
        Sizes[s]->SetChecked(Form.GetTileSize() == static_cast<TGBTileSize>(s));
    GridLines->SetChecked(Form.GetGrid().GetGridLines());
    NibbleMarkers->SetChecked(Form.GetGrid().GetNibbleMarkers());
}

} // namespace tile_editor
