// TMRUFileList: a host's list of recently used files, shown as numbered entries in one of its
// menus (TMRUMenuItem, so the list finds exactly the entries it added), reported by file name
// when an entry is clicked, and kept in a section of an ini file between runs.
#pragma once

#include <platform/base/Component.h>
#include <platform/base/StringList.h>
#include <platform/ui/Menus.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvane {

// A menu entry the list added: a file entry, the separator before the entries or the submenu
// that holds them.
class TMRUMenuItem : public platform::TMenuItem {
public:
    explicit TMRUMenuItem(platform::TComponent* AOwner);

    // "&" + number + " " + file name for a file entry (with every '&' of the name doubled, so
    // that it shows as itself); "" for the separator and the submenu.
    std::string FFileCaption;
    // 1-based position of the entry's file in the list; 0 for the separator and the submenu.
    uint8_t FMRUIndex = 0;
};

// Sender: the clicked entry; AFilename: its file name.
using TMRUClick = std::function<void(platform::TObject* Sender, std::string AFilename)>;

// The most file entries a menu shows: their numbers must fit TMRUMenuItem::FMRUIndex. A longer
// list (an ini file is read whole) keeps its other names but shows only these.
inline constexpr int32_t MaxMRUMenuEntries = 255;

class TMRUFileList : public platform::TComponent {
public:
    static const platform::TClassInfo ClassInfo;
    const platform::TClassInfo& ClassType() const override { return ClassInfo; }

    explicit TMRUFileList(platform::TComponent* AOwner);
    // At run time with AutoSave on: Save. A failure of that save cannot pass out of a
    // destructor: it goes to Application->HandleException (standard error while the
    // application itself is being destroyed). The menu entries stay with their
    // owners; clicking one after the list is gone does nothing.
    ~TMRUFileList() override;

    // At run time: OnCreate, then Load when AutoSave is on.
    void Loaded() override;
    // Forgets FileMenu when it goes.
    void Notification(platform::TComponent* AComponent, platform::TOperation Operation) override;

    // The file names, most recent first.
    const platform::TStrings& GetItems() const { return FItems; }

    // Most entries InsertItem and AddItem keep (default 5); a smaller value drops the oldest.
    uint8_t GetMaximum() const { return FMaximum; }
    void SetMaximum(uint8_t n);
    // Where the entries go (not owned; nullptr: nowhere). A FileMenu with sub-items gets them
    // after its last item; one without (a plain command) gets them just above itself, in its
    // parent.
    platform::TMenuItem* GetFileMenu() const { return FFileMenu; }
    void SetFileMenu(platform::TMenuItem* Item);
    // The entries go into a submenu captioned SubmenuName (default "Reopen") instead.
    bool GetUseSubmenu() const { return FUseSubmenu; }
    void SetUseSubmenu(bool Value);
    const std::string& GetSubmenuName() const { return FSubmenuName; }
    void SetSubmenuName(const std::string& Value);
    // A separator line comes before the entries (default true).
    bool GetInsertSeparator() const { return FInsertSeparator; }
    void SetInsertSeparator(bool Value);
    // Entries show the file name shortened to this many pixels in the menu font, without their
    // number (MinimizeName); 0 shows the numbered caption in full. Default 200.
    int32_t GetMaxCaptionWidth() const { return FMaxCaptionWidth; }
    void SetMaxCaptionWidth(int32_t Value);

    bool RemoveOnClick = true; // a clicked entry leaves the list
    bool AutoSave = true; // Load after the stored properties are read, Save at destruction
    // The ini file: a bare name lives in platform::IniFileFolder().
    std::string AutoSaveName = "MyINI.INI";
    std::string AutoSaveKey = "MRU Items"; // the section that holds the list
    TMRUClick OnMRUItemClick;
    platform::TNotifyEvent OnCreate; // raised by Loaded at run time, before Load

    // Name lookups ignore letter case and take the first match.
    // Moves a name already in the list to the top (whatever Index), keeping its letter case;
    // otherwise inserts it at Index (0..Count; EListError else) and drops the oldest past Maximum.
    void InsertItem(int32_t Index, const std::string& Name);
    // As InsertItem, but a new name goes to the end, so a full list drops it again at once.
    void AddItem(const std::string& Name);
    // AddItem for every string in order, with the menu rebuilt once at the end.
    void AddStringList(const platform::TStringList& List);
    void AddStrings(const platform::TStrings& Strings);
    // Replaces OldName where it stands; nothing when it is not in the list.
    void ReplaceItem(const std::string& OldName, const std::string& NewName);
    void RemoveItem(const std::string& Name); // nothing when it is not in the list
    // Takes every TMRUMenuItem out of the menu the entries are in; the list stays as it is.
    void RemoveAllItems();
    // Rebuilds the entries from the list.
    virtual void PopulateMenu();
    // The click handler of every file entry. Sender must be a TMRUMenuItem (EInvalidCast). With
    // RemoveOnClick the file leaves the list and the menu is rebuilt before OnMRUItemClick is
    // raised; the entries replaced meanwhile, Sender among them, are freed when this returns.
    void MRUClicked(platform::TObject* Sender);

    // Write the list into the section (erased first) as F0=most recent, F1=..., or replace the
    // list with the section's values in file order (keys are not examined, nothing is trimmed
    // to Maximum). False, touching nothing, when AutoSaveName or AutoSaveKey is empty. The ini
    // file's errors pass out; Save refuses a name the file cannot hold (a line break or a NUL
    // byte) with EIniFileException before it changes anything.
    bool Load();
    bool Save();

protected:
    platform::TStringList FItems; // unsorted, most recent first
    bool FUpdating = false; // a list of names is being added: no rebuild until it is done

private:
    bool IsRunTime() const;
    // Where the entries are (or go): FileMenu when it has sub-items, else its parent.
    platform::TMenuItem* Container() const;
    void Trim(int32_t Count); // drops the oldest names past Count
    void Changed(); // rebuilds unless a list of names is being added
    // A TMRUMenuItem owned by Container (not yet in it).
    TMRUMenuItem* NewEntry(platform::TMenuItem& Container, const std::string& Caption);
    std::string ShortCaption(const std::string& Name) const; // MinimizeName'd, '&' shown as is
    void Discard(TMRUMenuItem* Item);
    void CheckSavable() const;

    uint8_t FMaximum = 5;
    bool FUseSubmenu = false;
    bool FInsertSeparator = true;
    std::string FSubmenuName = "Reopen";
    platform::TMenuItem* FFileMenu = nullptr;
    int32_t FMaxCaptionWidth = 200;
    // What the entries' click handlers reach: this list while it lives, nullptr after.
    std::shared_ptr<TMRUFileList*> FSelf;
    int32_t FClicking = 0; // depth of MRUClicked calls
    std::vector<std::unique_ptr<platform::TMenuItem>> FRetired; // replaced during a click
};

} // namespace corvane
