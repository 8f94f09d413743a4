// Ends the program with a menu open and a combo box dropped down on a form the application
// owns, so that the application frees them while the program's objects go at exit. Under the
// sanitizers a use of something already gone fails the run; exit status 0 otherwise.
#include <platform/ui/Application.h>
#include <platform/ui/ComboBox.h>
#include <platform/ui/Form.h>
#include <platform/ui/MenuTracker.h>
#include <platform/ui/Menus.h>

using namespace platform;

int main()
{
    Application->SetBackendName("headless");
    TForm* form = nullptr;
    Application->CreateForm(form);
    auto* menu = new TMainMenu(form);
    auto* file = new TMenuItem(menu);
    file->SetCaption("&File");
    menu->GetItems()->Add(file);
    auto* item = new TMenuItem(menu);
    item->SetCaption("&New");
    file->Add(item);
    form->SetMenu(menu);
    for (int32_t i = 0; i < 2; ++i) { // aligned, so freeing one lays the other out again
        auto* combo = new TComboBox(form);
        combo->SetParent(form);
        combo->SetAlign(alTop);
        combo->GetItems().Add("entry");
    }
    form->Show();
    Application->ProcessMessages();
    static_cast<TComboBox*>(form->GetControl(0))->SetDroppedDown(true);
    MenuBarKeyDown(*form, 'F', ssAlt);
    Application->ProcessMessages();
    return GetOpenMenuWindows().size() == 1 ? 0 : 1;
}
