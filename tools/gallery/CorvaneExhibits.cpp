#include <tools/gallery/CorvaneExhibits.h>
#include <tools/gallery/ScreenExhibits.h>

#include <corvane/MRUList.h>

#include <platform/ui/Form.h>
#include <platform/ui/Menus.h>

#include <functional>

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
};

} // namespace

void RenderCorvaneExhibits(const std::string& Dir) { RenderScreenExhibits(Dir, Exhibits); }

} // namespace gallery
