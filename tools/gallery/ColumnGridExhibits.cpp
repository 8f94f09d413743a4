/*
 * Renders pictures of one sample grid with a cell's editor open, at an ellipsis button or with a
 * pick list dropped down. A table pairs each picture's name with the function that opens the
 * editor, and each entry becomes a screen exhibit with two callbacks. The first builds the grid
 * and stores its pointer in a local both share; the second opens the editor through that pointer,
 * so it must run after the first.
 */
#include <tools/gallery/ColumnGridExhibits.h>
#include <tools/gallery/ScreenExhibits.h>

#include <corvane/Impstringgrid.h>
#include <platform/ui/Application.h>
#include <platform/ui/Form.h>

#include <functional>
#include <memory>
#include <vector>

using namespace corvane;
using namespace platform;

namespace gallery {

namespace {

// A grid of tile sets: a number column, a name chosen from a pick list, a size right-aligned, a
// file chosen through the ellipsis button and a read-only checksum in grey.
TImpStringgrid* AddTileSetGrid(TForm& Form)
{
    auto* grid = new TImpStringgrid(&Form);
    grid->SetParent(&Form);
    grid->SetBounds(10, 10, 402, 130);
    grid->SetOptions(grid->GetOptions() | goEditing | goTabs);
    grid->SetColWidths(0, 24);
    grid->SetColWidths(1, 96);
    grid->SetColWidths(2, 56);
    grid->SetColWidths(3, 120);
    grid->SetColWidths(4, 80);
    TImpGridColumns& columns = *grid->GetColumns();
    TImpColumn& name = *columns.GeTImpColumn(1);
    name.GetTitle().SetCaption("Tile set");
    name.SetButtonStyle(cbsPicklist);
    name.GetPickList()->SetText("Font\nSprites\nBackground\nWindow\nTitle screen\n");
    TImpColumn& size = *columns.GeTImpColumn(2);
    size.GetTitle().SetCaption("Tiles");
    size.GetTitle().SetAlignment(taRightJustify);
    size.SetAlignment(taRightJustify);
    TImpColumn& file = *columns.GeTImpColumn(3);
    file.GetTitle().SetCaption("File");
    file.SetButtonStyle(cbsEllipsis);
    TImpColumn& sum = *columns.GeTImpColumn(4);
    sum.GetTitle().SetCaption("Checksum");
    sum.GetTitle().SetAlignment(taCenter);
    sum.GetTitle().GetFont().SetStyle(fsBold);
    sum.SetReadOnly(true);
    sum.SetColor(clBtnFace);
    sum.GetFont().SetColor(clGrayText);
    sum.SetAlignment(taCenter);
    const char* rows[][4] = {{"Font", "96", "font.2bpp", "$3A7F"},
                             {"Sprites", "128", "sprites.2bpp", "$19C2"},
                             {"Background", "256", "bg.2bpp", "$E004"},
                             {"Window", "32", "window.2bpp", "$0B51"}};
    // Data starts one column and one row in, after the number column and the titles: r = 1, c = 2
    // puts "sprites.2bpp" at column 3, row 2, the cell whose ellipsis is shown.
    for (int32_t r = 0; r < 4; ++r) {
        grid->SetCell(0, r + 1, std::to_string(r + 1));
        for (int32_t c = 0; c < 4; ++c)
            grid->SetCell(c + 1, r + 1, rows[r][c]);
    }
    return grid;
}

// Selects the cell before turning editor mode on, so the editor opens there, and handles waiting
// messages before returning it. The reference cast throws std::bad_cast if the editor is of
// another type.
TImpGridInplaceEdit& EditCell(TImpStringgrid& Grid, int32_t ACol, int32_t ARow)
{
    Grid.SetFocus();
    Grid.SetCol(ACol);
    Grid.SetRow(ARow);
    Grid.SetEditorMode(true);
    Application->ProcessMessages();
    return dynamic_cast<TImpGridInplaceEdit&>(*Grid.GetInplaceEditor());
}

struct TExhibit {
    const char* Name;
    std::function<void(TImpStringgrid&)> Open; // what the picture shows open
};

const TExhibit Exhibits[] = {
    {"columngrid-ellipsis", [](TImpStringgrid& g) { EditCell(g, 3, 2); }},
    {"columngrid-picklist", [](TImpStringgrid& g) { EditCell(g, 1, 2).DropDown(); }},
};

} // namespace

void RenderColumnGridExhibits(const std::string& Dir)
{
    TImpStringgrid* grid = nullptr; // the grid of the exhibit being rendered
    std::vector<TScreenExhibit> screens;
    // The form leaves a margin of 10 around the grid: 10 + 402 + 10 = 422 and 10 + 130 + 10 = 150.
    for (const TExhibit& e : Exhibits)
        screens.push_back({e.Name, 422, 150, [&grid](TForm& form) { grid = AddTileSetGrid(form); },
                           [&grid, &e](TForm&, const std::function<void()>& Snap) {
                               // Opening comes before Snap, or the picture would show the grid
                               // without its editor.
                               e.Open(*grid);
                               Snap();
                           }});
    RenderScreenExhibits(Dir, screens);
}

} // namespace gallery
