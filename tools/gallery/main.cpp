// gallery: renders each of the project's components on the headless backend into PNG files, so
// a person can look at every control. Usage: gallery OUTPUT-FOLDER
#include <tools/gallery/ColumnGridExhibits.h>
#include <tools/gallery/CorvaneExhibits.h>
#include <tools/gallery/MapGridExhibits.h>
#include <tools/gallery/PickerExhibits.h>
#include <tools/gallery/PopupExhibits.h>
#include <tools/gallery/ROMExhibits.h>
#include <tools/gallery/StaticWidgetExhibits.h>
#include <tools/gallery/TextWidgetExhibits.h>
#include <tools/gallery/TileListExhibits.h>
#include <tools/gallery/ViewExhibits.h>

#include <platform/base/ProgramMain.h>
#include <platform/graphics/Png.h>
#include <platform/ui/Application.h>
#include <platform/ui/Form.h>
#include <platform/ui/ScrollBar.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// One picture to render. Name becomes the PNG's base name, so it must be unique, or two exhibits
// would share one path; Width and Height size the form.
struct TExhibit {
    const char* Name;
    int32_t Width;
    int32_t Height;
    // Runs before RenderAll shows the form, though a builder that needs focus, such as AddEdits,
    // may show it earlier itself.
    std::function<void(TForm&)> Build; // places the components on the form
};

// Creates a bar owned by the form and returns it so that a caller can adjust it further. The
// bounds are set after the kind, so the rectangle passed in has the last word on the size.
TScrollBar* AddScrollBar(TForm& form, TScrollBarKind kind, TRect bounds, int32_t position, bool enabled = true)
{
    auto* bar = new TScrollBar(&form);
    bar->SetParent(&form);
    bar->SetKind(kind);
    bar->SetBoundsRect(bounds);
    bar->SetPosition(position);
    bar->SetEnabled(enabled);
    return bar;
}

// Rendered in table order. Form sizes are worked out by hand from what the builder places: the
// edit boxes are 140 wide at left 10, and the last ends at 130 + 21, so a margin of 10 gives 160
// by 161. Changing a builder's layout means changing the size here too. Builders that take only a
// form are named directly; the others need a lambda to supply their arguments.
const TExhibit Exhibits[] = {
    {"form-empty", 320, 240, [](TForm&) {}},
    {"scrollbar", 240, 160,
     [](TForm& form) {
         // These three bars differ only in position and enabled state; tops 26 apart leave 10
         // pixels between bars 16 high.
         AddScrollBar(form, sbHorizontal, Bounds(10, 10, 180, 16), 0);
         AddScrollBar(form, sbHorizontal, Bounds(10, 36, 180, 16), 50);
         AddScrollBar(form, sbHorizontal, Bounds(10, 62, 180, 16), 100, false);
         AddScrollBar(form, sbVertical, Bounds(200, 10, 16, 140), 30);
         AddScrollBar(form, sbHorizontal, Bounds(10, 100, 60, 24), 50); // thicker and short
         AddScrollBar(form, sbHorizontal, Bounds(10, 134, 180, 16), 25)->SetCtl3D(false);
     }},
    {"edit", 160, 161, gallery::AddEdits},
    {"listbox-selected", 160, 117, [](TForm& form) { gallery::AddListBox(form, false); }},
    {"listbox-scrolled", 160, 117, [](TForm& form) { gallery::AddListBox(form, true); }},
    {"stringgrid", 320, 130, [](TForm& form) { gallery::AddStringGrid(form, false); }},
    {"stringgrid-editing", 320, 130, [](TForm& form) { gallery::AddStringGrid(form, true); }},
    {"panel-bevels", 340, 160, gallery::AddPanelBevels},
    {"panel-captions", 170, 155, gallery::AddPanelCaptions},
    {"labels", 240, 165, gallery::AddLabels},
    {"shapes", 345, 100, gallery::AddShapes},
    {"images", 255, 140, gallery::AddImages},
    {"speedbuttons", 290, 135, gallery::AddSpeedButtons},
    {"pixelgrid-plain", 118, 118, [](TForm& form) { gallery::AddPixelGrid(form, pixlark::gbts8x8, 12, false, false); }},
    {"pixelgrid-gridlines", 118, 118,
     [](TForm& form) { gallery::AddPixelGrid(form, pixlark::gbts8x8, 12, true, false); }},
    {"pixelgrid-nibbles-8x16", 102, 182,
     [](TForm& form) { gallery::AddPixelGrid(form, pixlark::gbts8x16, 10, true, true); }},
    {"pixelgrid-nibbles-16x16", 118, 118,
     [](TForm& form) { gallery::AddPixelGrid(form, pixlark::gbts16x16, 6, false, true); }},
    {"showcase-8x8", 92, 92, [](TForm& form) { gallery::AddShowCase(form, pixlark::gbts8x8, 3); }},
    {"showcase-8x16", 68, 116, [](TForm& form) { gallery::AddShowCase(form, pixlark::gbts8x16, 2); }},
    {"tilelist-selection", 110, 160,
     [](TForm& form) {
         gallery::AddTileList(form, pixlark::gbts8x8, 8, 3, {-1, -1, -1});
     }},
    {"tilelist-bookmarks", 110, 160,
     [](TForm& form) {
         // The selection at 5 falls between bookmarks 4 and 6, so neighbouring rows show the two
         // kinds of marking side by side.
         gallery::AddTileList(form, pixlark::gbts8x8, 8, 5, {1, 4, 6});
     }},
    {"tilelist-8x16", 110, 160,
     [](TForm& form) {
         // Only the first bookmark slot is used; -1 leaves the other two empty.
         gallery::AddTileList(form, pixlark::gbts8x16, 4, 6, {2, -1, -1});
     }},
    {"mapgrid-zoom0", 110, 70, [](TForm& form) { gallery::AddMapGrid(form, 0, false); }},
    {"mapgrid-zoom1", 170, 110, [](TForm& form) { gallery::AddMapGrid(form, 1, false); }},
    {"mapgrid-zoom2", 300, 190, [](TForm& form) { gallery::AddMapGrid(form, 2, false); }},
    {"mapgrid-zoom4-scrolled", 420, 280, [](TForm& form) { gallery::AddMapGrid(form, 4, true); }},
    {"mapgrid-notice", 300, 120, [](TForm& form) { gallery::AddMapGridNotice(form); }},
    {"propedit-strips", 200, 110, [](TForm& form) { gallery::AddPropertyStrips(form); }},
    {"romgrid-tiles", 336, 304, [](TForm& form) { gallery::AddROMGrid(form, 0, 1, 1); }},
    {"romgrid-8x16-blocks", 336, 304, [](TForm& form) { gallery::AddROMGrid(form, 0, 1, 2); }},
    {"romgrid-16x16-blocks", 336, 304, [](TForm& form) { gallery::AddROMGrid(form, 0, 2, 2); }},
    {"romgrid-past-the-end", 336, 304,
     [](TForm& form) { gallery::AddROMGrid(form, gallery::ROMWindowSize() - 1000, 1, 1); }},
    {"cartlist-short", 216, 168, [](TForm& form) { gallery::AddCartList(form, 5, 0, 2, gallery::lbNone); }},
    {"cartlist-long-scrolled", 216, 168, [](TForm& form) { gallery::AddCartList(form, 30, 12, 15, gallery::lbNone); }},
    {"cartlist-background", 216, 168,
     [](TForm& form) { gallery::AddCartList(form, 8, 0, 3, gallery::lbSmallPicture); }},
    {"cartlist-background-cropped", 216, 168,
     [](TForm& form) { gallery::AddCartList(form, 30, 6, 9, gallery::lbLargePicture); }},
    {"colorgrid-picture", 164, 116, gallery::AddColorGrid},
    {"colorsetselector-selected", 96, 39, [](TForm& form) { gallery::AddColorSetSelector(form, 2, false); }},
    {"colorsetselector-filtered", 96, 39, [](TForm& form) { gallery::AddColorSetSelector(form, -1, true); }},
    {"colorcombo-closed", 115, 72, gallery::AddColorCombos},
    {"colorbuttons", 228, 74, gallery::AddColorButtons},
    {"gammapanel", 73, 250, [](TForm& form) { gallery::AddGammaPanel(form, false); }},
    {"gammapanel-filtered", 73, 250, [](TForm& form) { gallery::AddGammaPanel(form, true); }},
};

// Renders every exhibit into DIR, printing each file's path.
int RenderAll(const std::string& dir)
{
    // Creates missing parent folders as well, accepts a folder that already exists, and throws if
    // it cannot create one.
    std::filesystem::create_directories(dir);
    // Chosen before the first form exists. The shared tile and colour state is built on first use
    // inside a builder, so it too comes after this.
    Application->SetBackendName("headless");
    for (const TExhibit& e : Exhibits) {
        // With no owner passed, the unique_ptr alone decides the form's lifetime: it dies at the
        // end of each pass, so nothing kept between exhibits may point into it.
        auto form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, e.Width, e.Height);
        e.Build(*form);
        // Many builders leave the form hidden, so it is shown here for all of them. Pending
        // messages are then processed before the surface is read, so that the picture includes the
        // work they trigger.
        form->Show();
        Application->ProcessMessages();
        // With "out" as the folder, the first exhibit goes to "out/form-empty.png".
        const std::string path = dir + "/" + e.Name + ".png";
        SaveSurfaceToPng(form->GetSurface(), path);
        std::printf("%s\n", path.c_str());
    }
    // These groups do their own rendering and get only the folder, so they must follow the
    // folder's creation and the choice of backend above.
    gallery::RenderPopupExhibits(dir);
    gallery::RenderCorvaneExhibits(dir);
    gallery::RenderColumnGridExhibits(dir);
    gallery::RenderPickerPopupExhibits(dir);
    return ExitOk;
}

} // namespace

int main(int argc, char** argv)
{
    // The program's own name counts in argc, so exactly one argument makes it 2; anything else is
    // thrown as a usage error before a folder is created.
    return RunProgram(
        "gallery",
        [&] {
            if (argc != 2)
                throw EProgramError(ExitUsage, "expected one output folder");
            return RenderAll(argv[1]);
        },
        "gallery OUTPUT-FOLDER");
}
