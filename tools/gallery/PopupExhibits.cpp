/*
 * Holds a table of exhibits whose windows open over a form, and hands it to RenderScreenExhibits.
 * For each entry the Build callback places controls on a fresh form, and once the form is shown
 * the Open callback brings up the menu, list, hint or dialog and calls Snap while it is open. Most
 * entries open their window with injected input or a direct call and then snap. The message box
 * and the file dialog block their caller, so these two snap from the headless backend's OnWait
 * hook and then end the dialog through its ModalResult.
 */
#include <tools/gallery/PopupExhibits.h>
#include <tools/gallery/ScreenExhibits.h>
#include <tools/gallery/StaticWidgetExhibits.h>

#include <platform/ui/Application.h>
#include <platform/ui/ComboBox.h>
#include <platform/ui/FileDialog.h>
#include <platform/ui/Form.h>
#include <platform/ui/HeadlessBackend.h>
#include <platform/ui/Menus.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Screen.h>

#include <functional>

using namespace platform;

namespace gallery {

namespace {

// Fills the combo with the first Count names, starting again from the first after twelve. Chosen
// is an index into those entries, so it should be below Count.
TComboBox* AddCombo(TForm& Form, TRect Bounds, TComboBoxStyle Style, int32_t Count, int32_t Chosen)
{
    static const char* const names[] = {
        "Pocket greys", "Game Boy greens", "Super Game Boy", "Game Boy Color", "Filtered colour", "Red", "Lime", "Blue",
        "Yellow",       "Fuchsia",         "Aqua",           "White"};
    auto* combo = new TComboBox(&Form);
    combo->SetParent(&Form);
    combo->SetStyle(Style);
    combo->SetBoundsRect(Bounds);
    for (int32_t i = 0; i < Count; ++i)
        combo->GetItems().Add(names[i % 12]);
    // Set after the entries are added, because the index refers to them.
    combo->SetItemIndex(Chosen);
    return combo;
}

// An owner-drawn entry: a framed swatch of a colour, then the entry's text.
void DrawSwatch(TComboBox& Combo, int32_t Index, const TRect& R)
{
    // Parallel to the names in AddCombo: entries 5 to 11, "Red" to "White", are drawn in the
    // colour they name, so a change of order there has to be repeated here.
    static constexpr TColor colours[] = {clSilver, clGreen, clMaroon, clTeal,    clNavy, clRed,
                                         clLime,   clBlue,  clYellow, clFuchsia, clAqua, clWhite};
    TCanvas& c = Combo.GetCanvas();
    c.FillRect(R);
    // The brush the combo supplied for this entry is kept while the swatch uses its own, and put
    // back before TextOut, which paints the background behind the letters with the current brush.
    const TBrush text = c.Brush;
    c.Pen.Color = clBlack;
    c.Brush = {colours[Index % 12], bsSolid};
    // The swatch is twice as wide as it is high. In a row 18 pixels high it is 14 high and 28
    // wide, from Left + 2 to Left + 30, and the text starts 4 pixels further on at Left + 34.
    c.Rectangle(R.Left + 2, R.Top + 2, R.Left + 2 + 2 * (R.Height() - 4), R.Bottom - 2);
    c.Brush = text;
    const std::string& s = Combo.GetItems().Get(Index);
    c.TextOut(R.Left + 6 + 2 * (R.Height() - 4), R.Top + (R.Height() - c.TextHeight(s)) / 2, s);
}

// Serves as the Build callback of three exhibits: the submenu, the message box and the file
// dialog. The submenu exhibit opens its menus by the accelerators of "&File" and "&Reopen", so
// those letters have to stay as they are.
void BuildMenuBar(TForm& Form)
{
    auto* menu = new TMainMenu(&Form);
    TMenuItem& bar = *menu->GetItems();
    TMenuItem* file = AddMenuItem(bar, "&File");
    AddMenuItem(*file, "&New", ShortCut('N', ssCtrl));
    AddMenuItem(*file, "&Open...", ShortCut('O', ssCtrl));
    AddMenuItem(*file, "&Save", ShortCut('S', ssCtrl));
    AddMenuItem(*file, "Save &as...")->SetEnabled(false);
    // A caption of a single hyphen makes a separator line.
    AddMenuItem(*file, "-");
    // Becomes a submenu by having items of its own added to it.
    TMenuItem* recent = AddMenuItem(*file, "&Reopen");
    AddMenuItem(*recent, "&1 tiles.2bpp");
    AddMenuItem(*recent, "&2 map.gbo");
    AddMenuItem(*file, "-");
    AddMenuItem(*file, "E&xit");
    TMenuItem* view = AddMenuItem(bar, "&View");
    AddMenuItem(*view, "&Grid lines")->SetChecked(true);
    AddMenuItem(bar, "&Help");
    Form.SetMenu(menu);
}

// The name is the form's caption and also the PNG's file name, so two exhibits with one name would
// write to the same file.
const TScreenExhibit Exhibits[] = {
    {"combobox-closed", 200, 110,
     [](TForm& f) {
         f.SetActiveControl(AddCombo(f, Bounds(10, 10, 150, 0), csDropDownList, 5, 3));
         AddCombo(f, Bounds(10, 45, 150, 0), csDropDownList, 5, 1);
         AddCombo(f, Bounds(10, 80, 150, 0), csDropDownList, 5, 2)->SetEnabled(false);
     },
     SnapAsBuilt},
    {"combobox-owner-drawn", 200, 80,
     [](TForm& f) {
         for (int32_t row = 0; row < 2; ++row) {
             // The rows lie at y = 10 and 45 and choose entries 5 and 6, "Red" and "Lime".
             TComboBox* combo = AddCombo(f, Bounds(10, 10 + 35 * row, 150, 0), csOwnerDrawFixed, 12, 5 + row);
             combo->SetItemHeight(18);
             // The combo is captured as a pointer by value, since the local variable is gone by
             // the time the entries are painted. The handler belongs to that same combo.
             combo->OnDrawItem = [combo](TObject*, int32_t i, const TRect& r, TOwnerDrawState) {
                 DrawSwatch(*combo, i, r);
             };
             // Focus goes to the first row alone, so the picture shows a focused combo beside an
             // unfocused one.
             if (row == 0)
                 f.SetActiveControl(combo);
         }
     },
     SnapAsBuilt},
    {"combobox-dropped-down", 200, 60,
     [](TForm& f) { f.SetActiveControl(AddCombo(f, Bounds(10, 10, 150, 0), csDropDownList, 12, 2)); },
     [](TForm& f, const std::function<void()>& Snap) {
         // PressKey runs the message loop before it returns, so the list is already open when the
         // Down key arrives.
         PressKey(f, VK_F1 + 3); // F4
         PressKey(f, VK_DOWN);
         Snap();
     }},
    {"menu-bar-submenu", 320, 180, BuildMenuBar,
     [](TForm& f, const std::function<void()>& Snap) {
         // Alt+F opens the File menu by its accelerator; R then picks "&Reopen" inside it, which
         // opens the submenu. In the other order R would find no open menu.
         PressKey(f, 'F', ssAlt);
         PressKey(f, 'R');
         Snap();
     }},
    {"popup-menu", 240, 160,
     [](TForm& f) {
         auto* menu = new TPopupMenu(&f);
         TMenuItem& root = *menu->GetItems();
         AddMenuItem(root, "Cu&t", ShortCut('X', ssCtrl));
         AddMenuItem(root, "&Copy", ShortCut('C', ssCtrl));
         AddMenuItem(root, "&Paste", ShortCut('V', ssCtrl))->SetEnabled(false);
         AddMenuItem(root, "-");
         AddMenuItem(root, "&Mirror")->SetChecked(true);
         TMenuItem* rotate = AddMenuItem(root, "&Rotate");
         AddMenuItem(*rotate, "&90 degrees");
         f.SetPopupMenu(menu);
     },
     [](TForm& f, const std::function<void()>& Snap) {
         // Popup takes screen coordinates, while (30, 20) is a point in the form's client area.
         TPoint at = f.ClientToScreen({30, 20});
         // Popup returns with the menu still open, so Snap can follow directly, without the wait
         // hook that the dialogs below need. RenderScreenExhibits closes the menu afterwards.
         f.GetPopupMenu()->Popup(at.X, at.Y);
         Application->ProcessMessages();
         Snap();
     }},
    {"hint", 160, 80, AddHintButton,
     [](TForm& f, const std::function<void()>& Snap) {
         // Relies on AddHintButton having put its button first on the form.
         OpenHint(f);
         Snap();
     }},
    {"message-box", 320, 200, BuildMenuBar,
     [](TForm&, const std::function<void()>& Snap) {
         // Installed before the call to MessageBox, because that call does not return until the
         // box is closed.
         Headless().OnWait = [Snap] {
             Headless().OnWait = nullptr;
             Snap();
             // By now the box is the active form. Setting its result closes it as Cancel would;
             // nobody is there to press a button, so MessageBox would otherwise keep waiting.
             if (TCustomForm* box = Screen->GetActiveForm())
                 box->ModalResult = IDCANCEL;
         };
         Application->MessageBox("The tile set has changed.\nSave the changes to tiles.2bpp?", "Tile editor",
                                 MB_YESNOCANCEL | MB_ICONQUESTION);
     }},
    {"file-dialog", 520, 400, BuildMenuBar,
     [](TForm& f, const std::function<void()>& Snap) {
         // The same scheme as for the message box: hook first, then the blocking call, which the
         // hook ends with mrCancel.
         Headless().OnWait = [Snap] {
             Headless().OnWait = nullptr;
             Snap();
             if (TCustomForm* dialog = Screen->GetActiveForm())
                 dialog->ModalResult = mrCancel;
         };
         TFileDialogOptions options;
         options.Title = "Open tile set";
         options.FileName = GALLERY_SAMPLE_TILES;
         options.Extensions = {".2bpp", ".tiles"};
         options.MustExist = true;
         // The answer is ignored, since the hook cancels the dialog.
         PromptForFileName(f.GetHandle(), options);
     }},
};

} // namespace

void RenderPopupExhibits(const std::string& Dir) { RenderScreenExhibits(Dir, Exhibits); }

} // namespace gallery
