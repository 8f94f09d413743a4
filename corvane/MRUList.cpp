/*
 * Keeps a list of file names and mirrors it in menu entries, which are rebuilt rather than
 * updated. Changes to the names or their display reach PopulateMenu, directly or through Changed;
 * it takes the old entries out before it adds new ones. A click finds its name by the entry's
 * position, so entries and list have to agree whenever the user can click. Load and Save move the
 * names from and to an ini section, and with AutoSave on Loaded and the destructor call them.
 */
#include <corvane/MRUList.h>

#include <platform/base/Exception.h>
#include <platform/base/IniFile.h>
#include <platform/base/StrUtils.h>
#include <platform/graphics/Bitmap.h>
#include <platform/graphics/Gdi.h>
#include <platform/graphics/MinimizeName.h>
#include <platform/ui/Application.h>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace corvane {

using platform::TMenuItem;

namespace {

const platform::TClassRegistration Registration(TMRUFileList::ClassInfo);

// The canvas captions are measured on: an off-screen bitmap in the system's menu font, made once.
const platform::TCanvas& MenuFontCanvas()
{
    static const std::unique_ptr<platform::TBitmap> bitmap = [] {
        auto made = std::make_unique<platform::TBitmap>();
        platform::NONCLIENTMETRICSA metrics;
        metrics.cbSize = sizeof(metrics);
        if (platform::SystemParametersInfoA(platform::SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
            made->GetCanvas().Font.SetHandle(platform::CreateFontIndirectA(metrics.lfMenuFont));
        return made;
    }();
    return bitmap->GetCanvas();
}

// Text that a menu shows as it is: every '&' doubled, so that none marks an accelerator.
std::string ShownAsItIs(const std::string& text)
{
    std::string shown;
    for (char c : text)
        shown += c == '&' ? std::string("&&") : std::string(1, c);
    return shown;
}

// A save at destruction cannot pass its failure on: the application reports it while it is whole
// (the list may be one of the components it frees at exit), standard error otherwise.
void ReportFailedSave(TMRUFileList& List, const std::exception& Failure)
{
    platform::TApplication* application = platform::Application;
    if (application && (application->GetComponentState() & platform::csDestroying) == 0) {
        try {
            // Rethrows the exception being handled, so that HandleException runs while it is
            // current. This function must therefore be called from inside a catch block: a bare
            // throw elsewhere ends the program.
            throw;
        } catch (...) {
            application->HandleException(&List);
        }
        return;
    }
    std::fprintf(stderr, "%s\n", Failure.what());
}

// Resets a flag when a scope ends, also by an exception.
class TFlagScope {
public:
    // The flag ends up false, not at its earlier value, so two scopes on one flag must not be
    // nested.
    explicit TFlagScope(bool& AFlag) : Flag(AFlag) { Flag = true; }
    ~TFlagScope() { Flag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& Flag;
};

} // namespace

using P = platform::TPublished<TMRUFileList>;
const platform::TClassInfo TMRUFileList::ClassInfo = platform::MakeClassInfo<TMRUFileList>(
    "TMRUFileList", &platform::TComponent::ClassInfo,
    {
        P::Integer("Maximum", &TMRUFileList::GetMaximum, &TMRUFileList::SetMaximum, 5),
        P::Boolean("RemoveOnClick", &TMRUFileList::RemoveOnClick, &TMRUFileList::RemoveOnClick, true),
        P::Boolean("UseSubmenu", &TMRUFileList::GetUseSubmenu, &TMRUFileList::SetUseSubmenu, false),
        P::Boolean("InsertSeparator", &TMRUFileList::GetInsertSeparator, &TMRUFileList::SetInsertSeparator, true),
        P::String("SubmenuName", &TMRUFileList::GetSubmenuName, &TMRUFileList::SetSubmenuName),
        P::Component("FileMenu", &TMRUFileList::GetFileMenu, &TMRUFileList::SetFileMenu),
        P::Boolean("AutoSave", &TMRUFileList::AutoSave, &TMRUFileList::AutoSave, true),
        P::String("AutoSaveName", &TMRUFileList::AutoSaveName, &TMRUFileList::AutoSaveName),
        P::String("AutoSaveKey", &TMRUFileList::AutoSaveKey, &TMRUFileList::AutoSaveKey),
        P::Integer("MaxCaptionWidth", &TMRUFileList::GetMaxCaptionWidth, &TMRUFileList::SetMaxCaptionWidth, 200),
    });

TMRUMenuItem::TMRUMenuItem(platform::TComponent* AOwner) : TMenuItem(AOwner), FFileCaption(GetCaption()) {}

TMRUFileList::TMRUFileList(platform::TComponent* AOwner)
    : TComponent(AOwner), FSelf(std::make_shared<TMRUFileList*>(this))
{}

TMRUFileList::~TMRUFileList()
{
    *FSelf = nullptr;
    // The pointer shared with the menu entries is cleared before this test, so that it is null
    // even when nothing is saved.
    if (!IsRunTime() || !AutoSave)
        return;
    try {
        Save();
    } catch (const std::exception& e) {
        ReportFailedSave(*this, e);
    }
}

bool TMRUFileList::IsRunTime() const { return (GetComponentState() & platform::csDesigning) == 0; }

void TMRUFileList::Loaded()
{
    TComponent::Loaded();
    if (!IsRunTime())
        return;
    // Raised before Load so that a handler can still set AutoSaveName and AutoSaveKey, which Load
    // reads.
    if (OnCreate)
        OnCreate(this);
    if (AutoSave)
        Load();
}

void TMRUFileList::Notification(platform::TComponent* AComponent, platform::TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // Answers the FreeNotification asked for in SetFileMenu; otherwise a later rebuild would reach
    // an item that is gone.
    if (Operation == platform::opRemove && AComponent == FFileMenu)
        FFileMenu = nullptr;
}

void TMRUFileList::SetMaximum(uint8_t n)
{
    if (n == FMaximum)
        return;
    if (n < FMaximum) {
        Trim(n);
        PopulateMenu();
    }
    FMaximum = n;
}

void TMRUFileList::SetFileMenu(TMenuItem* Item)
{
    // Has to come before FFileMenu changes: Container works from it, and the old entries could not
    // be found afterwards.
    RemoveAllItems();
    if (FFileMenu)
        FFileMenu->RemoveFreeNotification(*this);
    FFileMenu = Item;
    if (FFileMenu)
        FFileMenu->FreeNotification(*this);
    PopulateMenu();
}

void TMRUFileList::SetUseSubmenu(bool Value)
{
    if (Value == FUseSubmenu)
        return;
    FUseSubmenu = Value;
    PopulateMenu();
}

void TMRUFileList::SetSubmenuName(const std::string& Value)
{
    if (Value == FSubmenuName)
        return;
    FSubmenuName = Value;
    if (FUseSubmenu)
        PopulateMenu();
}

void TMRUFileList::SetInsertSeparator(bool Value)
{
    if (Value == FInsertSeparator)
        return;
    FInsertSeparator = Value;
    PopulateMenu();
}

void TMRUFileList::SetMaxCaptionWidth(int32_t Value)
{
    if (Value == FMaxCaptionWidth)
        return;
    FMaxCaptionWidth = Value;
    PopulateMenu();
}

void TMRUFileList::Trim(int32_t Count)
{
    while (FItems.GetCount() > Count)
        FItems.Delete(FItems.GetCount() - 1);
}

void TMRUFileList::Changed()
{
    if (!FUpdating)
        PopulateMenu();
}

void TMRUFileList::InsertItem(int32_t Index, const std::string& Name)
{
    const int32_t at = FItems.IndexOf(Name);
    if (at >= 0) {
        // The stored spelling is copied before the delete and put back on top; the count stays the
        // same, so nothing is trimmed.
        const std::string kept = FItems[at];
        FItems.Delete(at);
        FItems.Insert(0, kept);
    } else {
        // With Maximum 5 and five names, Index 0 pushes the last one out, while Index 5 makes the
        // new name the sixth, which Trim drops at once.
        FItems.Insert(Index, Name);
        Trim(FMaximum);
    }
    Changed();
}

void TMRUFileList::AddItem(const std::string& Name)
{
    InsertItem(FItems.IndexOf(Name) >= 0 ? 0 : FItems.GetCount(), Name);
}

void TMRUFileList::AddStringList(const platform::TStringList& List) { AddStrings(List); }

void TMRUFileList::AddStrings(const platform::TStrings& Strings)
{
    {
        // While this is set, Changed skips the rebuild each AddItem would cause; an exception also
        // resets it.
        const TFlagScope updating(FUpdating);
        for (int32_t i = 0; i < Strings.GetCount(); ++i)
            AddItem(Strings[i]);
    }
    PopulateMenu();
}

void TMRUFileList::ReplaceItem(const std::string& OldName, const std::string& NewName)
{
    const int32_t at = FItems.IndexOf(OldName);
    if (at < 0)
        return;
    FItems.Delete(at);
    FItems.Insert(at, NewName);
    Changed();
}

void TMRUFileList::RemoveItem(const std::string& Name)
{
    const int32_t at = FItems.IndexOf(Name);
    if (at < 0)
        return;
    FItems.Delete(at);
    PopulateMenu();
}

TMenuItem* TMRUFileList::Container() const
{
    if (!FFileMenu)
        return nullptr;
    // An item with neither sub-items nor a parent yields nullptr, and then no entries are shown.
    return FFileMenu->GetCount() > 0 ? FFileMenu : FFileMenu->GetParent();
}

// During a click the entry clicked (or the submenu holding it) must outlive the click handlers,
// so what is taken out then waits, without parent or owner, until the outermost click returns.
void TMRUFileList::Discard(TMRUMenuItem* Item)
{
    if (FClicking == 0) {
        delete Item;
        return;
    }
    // Cut loose from parent and owner before FRetired takes it, so that FRetired alone frees it.
    Item->GetParent()->Remove(Item);
    if (platform::TComponent* owner = Item->GetOwner())
        owner->RemoveComponent(*Item);
    FRetired.emplace_back(Item);
}

void TMRUFileList::RemoveAllItems()
{
    TMenuItem* container = Container();
    if (!container)
        return;
    // Runs backwards because Discard shortens the container. Only direct children are looked at:
    // file entries in a submenu are owned by it and go with it.
    for (int32_t i = container->GetCount() - 1; i >= 0; --i)
        if (auto* entry = dynamic_cast<TMRUMenuItem*>(container->GetItems(i)))
            Discard(entry);
}

std::string TMRUFileList::ShortCaption(const std::string& Name) const
{
    // Shortened before each '&' is doubled, so that the width is measured on the name as it
    // appears.
    return ShownAsItIs(platform::MinimizeName(Name, MenuFontCanvas(), FMaxCaptionWidth));
}

TMRUMenuItem* TMRUFileList::NewEntry(TMenuItem& Container, const std::string& Caption)
{
    auto* item = new TMRUMenuItem(&Container);
    item->SetCaption(Caption);
    return item;
}

void TMRUFileList::PopulateMenu()
{
    if (!FFileMenu)
        return;
    RemoveAllItems();
    // Asked only after the removal, because old entries count as sub-items and could change the
    // answer.
    TMenuItem* container = Container();
    if (FItems.GetCount() == 0 || !container)
        return;
    // A plain command is pushed down by what is inserted at its index: from index 2, the separator
    // takes 2, two files take 3 and 4, and the command ends at 5.
    int32_t position = container == FFileMenu ? FFileMenu->GetCount() : FFileMenu->GetMenuIndex();
    if (FInsertSeparator)
        container->Insert(position++, NewEntry(*container, "-"));
    if (FUseSubmenu) {
        TMRUMenuItem* submenu = NewEntry(*container, FSubmenuName);
        container->Insert(position, submenu);
        container = submenu;
        position = 0;
    }
    const int32_t shown = std::min(FItems.GetCount(), MaxMRUMenuEntries);
    for (int32_t i = 0; i < shown; ++i) {
        const std::string name = FItems[i];
        // The leading '&' makes the first digit the accelerator: "R&D.txt" as third file gives "&3
        // R&&D.txt".
        const std::string fileCaption = "&" + platform::IntToStr(i + 1) + " " + ShownAsItIs(name);
        TMRUMenuItem* entry = NewEntry(*container, FMaxCaptionWidth == 0 ? fileCaption : ShortCaption(name));
        entry->FFileCaption = fileCaption;
        entry->FMRUIndex = static_cast<uint8_t>(i + 1);
        // Captures the shared pointer, not this, because entries belong to the menu and can
        // outlive the list.
        entry->OnClick = [self = FSelf](platform::TObject* Sender) {
            if (*self)
                (*self)->MRUClicked(Sender);
        };
        container->Insert(position++, entry);
    }
}

void TMRUFileList::MRUClicked(platform::TObject* Sender)
{
    auto* entry = dynamic_cast<TMRUMenuItem*>(Sender);
    if (!entry)
        throw platform::EInvalidCast("The sender of a recent-files click is " +
                                     (Sender ? Sender->ClassName() : std::string("nil")) + ", not a TMRUMenuItem");
    // Counts nested clicks, as when a handler clicks another entry; retired items are freed only
    // when the outermost ends, also by an exception.
    struct TClickScope {
        TMRUFileList& List;
        explicit TClickScope(TMRUFileList& AList) : List(AList) { ++List.FClicking; }
        ~TClickScope()
        {
            if (--List.FClicking == 0)
                List.FRetired.clear();
        }
    } scope(*this);
    const int32_t index = entry->FMRUIndex - 1;
    std::string name;
    // Fetched before the removal, after which the index means another file: clicking entry 2 of A,
    // B, C gives index 1 and name B, and leaves A, C.
    if (OnMRUItemClick)
        name = FItems[index];
    if (RemoveOnClick) {
        FItems.Delete(index);
        // FClicking is above 0 here, so the clicked entry is retired, not deleted, and can still
        // be passed to the handler.
        PopulateMenu();
    }
    if (OnMRUItemClick)
        OnMRUItemClick(entry, name);
}

bool TMRUFileList::Load()
{
    if (AutoSaveName.empty() || AutoSaveKey.empty())
        return false;
    platform::TIniFile ini(AutoSaveName);
    platform::TStringList lines; // the list stays as it is when the file cannot be read
    ini.ReadSectionValues(AutoSaveKey, lines);
    for (int32_t i = 0; i < lines.GetCount(); ++i) {
        const std::string line = lines[i];
        // Drops the key up to the first '=': "F0=a=b.txt" gives "a=b.txt". Without '=', find
        // returns npos, npos + 1 wraps to 0 and the whole line stays.
        lines.Put(i, line.substr(line.find('=') + 1));
    }
    FItems.Assign(lines);
    PopulateMenu();
    return true;
}

void TMRUFileList::CheckSavable() const
{
    for (int32_t i = 0; i < FItems.GetCount(); ++i) {
        const std::string name = FItems[i];
        // The length 3 is given because the literal would otherwise end before its NUL byte, which
        // would go unchecked.
        if (name.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
            throw platform::EIniFileException("The recent file \"" + name + "\" cannot be saved in \"" + AutoSaveName +
                                              "\": it holds a line break or a NUL byte");
    }
}

bool TMRUFileList::Save()
{
    if (AutoSaveName.empty() || AutoSaveKey.empty())
        return false;
    // Comes before the erase, so that a refused name leaves the stored section untouched.
    CheckSavable();
    platform::TIniFile ini(AutoSaveName);
    // Clears the keys of a longer earlier list: saving three names after five would otherwise
    // leave F3 and F4 for Load to bring back.
    ini.EraseSection(AutoSaveKey);
    for (int32_t i = 0; i < FItems.GetCount(); ++i)
        ini.WriteString(AutoSaveKey, "F" + platform::IntToStr(i), FItems[i]);
    return true;
}

} // namespace corvane
