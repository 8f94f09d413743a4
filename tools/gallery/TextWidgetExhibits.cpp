#include "TextWidgetExhibits.h"

#include <platform/ui/Edit.h>
#include <platform/ui/Form.h>
#include <platform/ui/ListBox.h>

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

} // namespace gallery
