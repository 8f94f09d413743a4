#include <tools/gallery/CorvaneExhibits.h>
#include <tools/gallery/ScreenExhibits.h>

#include <corvane/ExpBtn.h>
#include <corvane/MRUList.h>

#include <platform/graphics/Bitmap.h>
#include <platform/ui/Form.h>
#include <platform/ui/Menus.h>

#include <functional>
#include <memory>

using namespace platform;

namespace gallery {

namespace {

// A form with a bar (&File: &New, &Open..., &Save, E&xit; &Help) and a recent-files list of four
// files, three of them with paths too wide for its caption width. Nothing is saved.
corvane::TMRUFileList* AddRecentFiles(TForm& Form)
{
    auto* menu = new TMainMenu(&Form);
    TMenuItem& bar = *menu->GetItems();
    TMenuItem* file = AddMenuItem(bar, "&File");
    AddMenuItem(*file, "&New");
    AddMenuItem(*file, "&Open...");
    AddMenuItem(*file, "&Save");
    TMenuItem* exit = AddMenuItem(*file, "E&xit");
    AddMenuItem(bar, "&Help");
    Form.SetMenu(menu);

    auto* recent = new corvane::TMRUFileList(&Form);
    recent->AutoSave = false;
    recent->SetFileMenu(exit);
    for (const char* name : {"/home/ada/projects/castle/tiles/walls.gbo", "/home/ada/projects/castle/maps/keep.gbo",
                             "/home/ada/Downloads/R&D sprites/hero-walk-cycle.2bpp", "/tmp/ball.2bpp"})
        recent->AddItem(name);
    return recent;
}

// A 16 x 16 tool picture on magenta: a black-outlined tile in four colours with a yellow middle.
TBitmap& ToolPicture()
{
    static const std::unique_ptr<TBitmap> picture = [] {
        auto made = std::make_unique<TBitmap>();
        made->SetSize(16, 16);
        TCanvas& c = made->GetCanvas();
        c.Brush.Color = clFuchsia;
        c.FillRect({0, 0, 16, 16});
        const TColor quarters[] = {clRed, clLime, clBlue, clAqua};
        for (int32_t i = 0; i < 4; ++i) {
            c.Brush.Color = quarters[i];
            c.FillRect(Bounds(2 + (i % 2) * 6, 2 + (i / 2) * 6, 6, 6));
        }
        c.Brush.Color = clYellow;
        c.FillRect({6, 6, 10, 10});
        c.Brush.Style = bsClear;
        c.Pen.Color = clBlack;
        c.Rectangle(1, 1, 15, 15);
        return made;
    }();
    return *picture;
}

corvane::TExpButton* AddExpButton(TForm& Form, int32_t Left, bool Flat, int32_t Group, bool KeepColor)
{
    auto* button = new corvane::TExpButton(&Form);
    button->SetParent(&Form);
    button->SetBounds(Left, 10, 25, 25);
    button->SetFlat(Flat);
    button->SetGroupIndex(Group);
    button->KeepColor = KeepColor;
    button->SetMainGlyph(&ToolPicture());
    return button;
}

// Expanding buttons, left to right: flat at rest, flat under the pointer, flat and down keeping
// its colour, flat and down without, and a raised one at rest.
void AddExpButtons(TForm& Form)
{
    AddExpButton(Form, 10, true, 0, false);
    AddExpButton(Form, 40, true, 0, false);
    AddExpButton(Form, 70, true, 1, true)->SetDown(true);
    AddExpButton(Form, 100, true, 2, false)->SetDown(true);
    AddExpButton(Form, 130, false, 0, false);
}

const TScreenExhibit Exhibits[] = {
    {"mru-file-menu", 320, 200, [](TForm& f) { AddRecentFiles(f); },
     [](TForm& f, const std::function<void()>& Snap) {
         PressKey(f, 'F', ssAlt);
         Snap();
     }},
    {"mru-reopen-submenu", 360, 200,
     [](TForm& f) {
         corvane::TMRUFileList* recent = AddRecentFiles(f);
         recent->SetUseSubmenu(true);
         recent->SetSubmenuName("&Reopen");
         recent->SetMaxCaptionWidth(0);
     },
     [](TForm& f, const std::function<void()>& Snap) {
         PressKey(f, 'F', ssAlt);
         PressKey(f, 'R');
         Snap();
     }},
    {"expbutton-states", 165, 45, AddExpButtons,
     [](TForm& f, const std::function<void()>& Snap) {
         MovePointer(f, {52, 22}); // over the second button
         Snap();
     }},
};

} // namespace

void RenderCorvaneExhibits(const std::string& Dir) { RenderScreenExhibits(Dir, Exhibits); }

} // namespace gallery
