#include <tools/gallery/PopupExhibits.h>
#include <tools/gallery/StaticWidgetExhibits.h>

#include <platform/graphics/Png.h>
#include <platform/ui/Application.h>
#include <platform/ui/ComboBox.h>
#include <platform/ui/Form.h>
#include <platform/ui/HeadlessBackend.h>
#include <platform/ui/MenuTracker.h>
#include <platform/ui/Menus.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Popup.h>
#include <platform/ui/Screen.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace platform;

namespace gallery {

namespace {

constexpr int32_t DesktopMargin = 8;

THeadlessBackend& Headless() { return dynamic_cast<THeadlessBackend&>(Application->GetBackend()); }

// A key pressed and released on the form's window, as its user would.
void Press(TForm& Form, uint16_t Key, TShiftState Shift = 0)
{
    TInputEvent e;
    e.Window = Form.GetHandle();
    e.Key = Key;
    e.Shift = Shift;
    e.Kind = ikKeyDown;
    Headless().Inject(e);
    e.Kind = ikKeyUp;
    Headless().Inject(e);
    Application->ProcessMessages();
}

// Every shown window, ordinary ones below the pop-ups, on the desktop's colour.
void SaveScreen(const std::string& Path)
{
    std::vector<TCustomForm*> shown;
    for (int32_t i = 0; i < Screen->GetFormCount(); ++i)
        if (TCustomForm* f = Screen->GetForms(i); f->GetVisible())
            shown.push_back(f);
    std::stable_partition(shown.begin(), shown.end(),
                          [](TCustomForm* f) { return dynamic_cast<TPopupWindow*>(f) == nullptr; });
    TRect area = shown.empty() ? TRect{} : shown.front()->GetBoundsRect();
    for (TCustomForm* f : shown) {
        const TRect b = f->GetBoundsRect();
        area = {std::min(area.Left, b.Left), std::min(area.Top, b.Top), std::max(area.Right, b.Right),
                std::max(area.Bottom, b.Bottom)};
    }
    InflateRect(area, DesktopMargin, DesktopMargin);
    TSurface picture;
    picture.Resize(area.Width(), area.Height(), ColorToPixel(clAppWorkSpace));
    for (TCustomForm* f : shown) {
        const TSurface& s = f->GetSurface();
        for (int32_t y = 0; y < s.Height; ++y)
            std::copy(s.Row(y), s.Row(y) + s.Width,
                      picture.Row(f->GetTop() - area.Top + y) + (f->GetLeft() - area.Left));
    }
    SaveSurfaceToPng(picture, Path);
    std::printf("%s\n", Path.c_str());
}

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
    combo->SetItemIndex(Chosen);
    return combo;
}

// An owner-drawn entry: a framed swatch of a colour, then the entry's text.
void DrawSwatch(TComboBox& Combo, int32_t Index, const TRect& R)
{
    static constexpr TColor colours[] = {clSilver, clGreen, clMaroon, clTeal,    clNavy, clRed,
                                         clLime,   clBlue,  clYellow, clFuchsia, clAqua, clWhite};
    TCanvas& c = Combo.GetCanvas();
    c.FillRect(R);
    const TBrush text = c.Brush;
    c.Pen.Color = clBlack;
    c.Brush = {colours[Index % 12], bsSolid};
    c.Rectangle(R.Left + 2, R.Top + 2, R.Left + 2 + 2 * (R.Height() - 4), R.Bottom - 2);
    c.Brush = text;
    const std::string& s = Combo.GetItems().Get(Index);
    c.TextOut(R.Left + 6 + 2 * (R.Height() - 4), R.Top + (R.Height() - c.TextHeight(s)) / 2, s);
}

TMenuItem* Add(TMenuItem& Parent, const std::string& Caption, TShortCut Short = 0)
{
    auto* item = new TMenuItem(&Parent);
    item->SetCaption(Caption);
    item->SetShortCut(Short);
    Parent.Add(item);
    return item;
}

void BuildMenuBar(TForm& Form)
{
    auto* menu = new TMainMenu(&Form);
    TMenuItem& bar = *menu->GetItems();
    TMenuItem* file = Add(bar, "&File");
    Add(*file, "&New", ShortCut('N', ssCtrl));
    Add(*file, "&Open...", ShortCut('O', ssCtrl));
    Add(*file, "&Save", ShortCut('S', ssCtrl));
    Add(*file, "Save &as...")->SetEnabled(false);
    Add(*file, "-");
    TMenuItem* recent = Add(*file, "&Reopen");
    Add(*recent, "&1 tiles.2bpp");
    Add(*recent, "&2 map.gbo");
    Add(*file, "-");
    Add(*file, "E&xit");
    TMenuItem* view = Add(bar, "&View");
    Add(*view, "&Grid lines")->SetChecked(true);
    Add(bar, "&Help");
    Form.SetMenu(menu);
}

struct TExhibit {
    const char* Name;
    int32_t Width;
    int32_t Height;
    std::function<void(TForm&)> Build;
    // Opens what the picture shows and calls Snap while it is open.
    std::function<void(TForm&, const std::function<void()>& Snap)> Open;
};

void SnapAsBuilt(TForm&, const std::function<void()>& Snap) { Snap(); }

const TExhibit Exhibits[] = {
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
             TComboBox* combo = AddCombo(f, Bounds(10, 10 + 35 * row, 150, 0), csOwnerDrawFixed, 12, 5 + row);
             combo->SetItemHeight(18);
             combo->OnDrawItem = [combo](TObject*, int32_t i, const TRect& r, TOwnerDrawState) {
                 DrawSwatch(*combo, i, r);
             };
             if (row == 0)
                 f.SetActiveControl(combo);
         }
     },
     SnapAsBuilt},
    {"combobox-dropped-down", 200, 60,
     [](TForm& f) { f.SetActiveControl(AddCombo(f, Bounds(10, 10, 150, 0), csDropDownList, 12, 2)); },
     [](TForm& f, const std::function<void()>& Snap) {
         Press(f, VK_F1 + 3); // F4
         Press(f, VK_DOWN);
         Snap();
     }},
    {"menu-bar-submenu", 320, 180, BuildMenuBar,
     [](TForm& f, const std::function<void()>& Snap) {
         Press(f, 'F', ssAlt);
         Press(f, 'R');
         Snap();
     }},
    {"popup-menu", 240, 160,
     [](TForm& f) {
         auto* menu = new TPopupMenu(&f);
         TMenuItem& root = *menu->GetItems();
         Add(root, "Cu&t", ShortCut('X', ssCtrl));
         Add(root, "&Copy", ShortCut('C', ssCtrl));
         Add(root, "&Paste", ShortCut('V', ssCtrl))->SetEnabled(false);
         Add(root, "-");
         Add(root, "&Mirror")->SetChecked(true);
         TMenuItem* rotate = Add(root, "&Rotate");
         Add(*rotate, "&90 degrees");
         f.SetPopupMenu(menu);
     },
     [](TForm& f, const std::function<void()>& Snap) {
         TPoint at = f.ClientToScreen({30, 20});
         f.GetPopupMenu()->Popup(at.X, at.Y);
         Application->ProcessMessages();
         Snap();
     }},
    {"hint", 160, 80, AddHintButton,
     [](TForm& f, const std::function<void()>& Snap) {
         OpenHint(f);
         Snap();
     }},
    {"message-box", 320, 200, BuildMenuBar,
     [](TForm&, const std::function<void()>& Snap) {
         Headless().OnWait = [Snap] {
             Headless().OnWait = nullptr;
             Snap();
             if (TCustomForm* box = Screen->GetActiveForm())
                 box->ModalResult = IDCANCEL;
         };
         Application->MessageBox("The tile set has changed.\nSave the changes to tiles.2bpp?", "Tile editor",
                                 MB_YESNOCANCEL | MB_ICONQUESTION);
     }},
};

} // namespace

void RenderPopupExhibits(const std::string& Dir)
{
    for (const TExhibit& e : Exhibits) {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetBounds(40, 40, e.Width, e.Height);
        form->SetCaption(e.Name);
        e.Build(*form);
        form->Show();
        Application->ProcessMessages();
        e.Open(*form, [&] {
            Application->ProcessMessages();
            SaveScreen(Dir + "/" + e.Name + ".png");
        });
        CloseOpenMenu();
    }
}

} // namespace gallery
