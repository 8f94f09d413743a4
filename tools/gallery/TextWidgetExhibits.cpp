/*
 * Fills a form with edit boxes, a list box or a string grid for a picture. Each control names the
 * form as its owner and parent. The form is shown before focus is requested, so focus, selection
 * and the open cell editor come last.
 */
#include <tools/gallery/TextWidgetExhibits.h>

#include <platform/ui/Edit.h>
#include <platform/ui/Form.h>
#include <platform/ui/InplaceEdit.h>
#include <platform/ui/ListBox.h>
#include <platform/ui/StringGrid.h>

#include <string>

namespace gallery {

namespace {

platform::TEdit* AddEdit(platform::TForm& form, int32_t top, const std::string& text)
{
    auto* edit = new platform::TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, top, 140, 21);
    edit->SetText(text);
    return edit;
}

} // namespace

void AddEdits(platform::TForm& form)
{
    AddEdit(form, 10, "");
    AddEdit(form, 40, "Some text");
    platform::TEdit* focused = AddEdit(form, 70, "Selected words here");
    AddEdit(form, 100, "Disabled")->SetEnabled(false);
    AddEdit(form, 130, "Read-only")->SetReadOnly(true);
    form.Show();
    focused->SetFocus();
    // Offset 9 skips "Selected " with its space, so the five characters selected are "words".
    focused->SetSelStart(9);
    focused->SetSelLength(5);
}

void AddListBox(platform::TForm& form, bool scrolled)
{
    auto* list = new platform::TListBox(&form);
    list->SetParent(&form);
    list->SetBounds(10, 10, 140, 97);
    for (int32_t i = 0; i < 20; ++i)
        list->GetItems().Add("List item " + std::to_string(i));
    form.Show();
    list->SetFocus();
    list->SetItemIndex(scrolled ? 12 : 3);
}

void AddStringGrid(platform::TForm& form, bool editing)
{
    auto* grid = new platform::TStringGrid(&form);
    grid->SetParent(&form);
    grid->SetBounds(10, 10, 300, 110);
    grid->SetDefaultColWidth(56);
    grid->SetDefaultRowHeight(20);
    // The flag is OR-ed in, which keeps the options the grid already has.
    grid->SetOptions(grid->GetOptions() | platform::goEditing);
    const char* heads[] = {"", "Tile", "Set", "Flags", "Note"};
    for (int32_t c = 0; c < 5; ++c)
        grid->SetCell(c, 0, heads[c]);
    // Row 0 holds the headings, so data starts at 1; row 3, for example, reads "3", "48", "0",
    // "mirror".
    for (int32_t r = 1; r < 5; ++r) {
        grid->SetCell(0, r, std::to_string(r));
        grid->SetCell(1, r, std::to_string(r * 16));
        grid->SetCell(2, r, std::to_string(r % 3));
        grid->SetCell(3, r, r % 2 ? "mirror" : "");
    }
    grid->SetCol(2);
    grid->SetRow(2);
    form.Show();
    if (!editing)
        return;
    grid->SetFocus();
    grid->SetEditorMode(true);
    // Column 2, row 2 was filled with 2 % 3, so the cell holds "2" before this text goes in.
    grid->GetInplaceEditor()->SetSelText("2 (red)");
}

} // namespace gallery
