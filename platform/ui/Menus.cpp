/*
 * Keeps the tree of menu items, the process-wide table of their command numbers and the search for
 * shortcut keys. A change to an item or to the tree ends in TMenuItem::MenuChanged, which climbs
 * to the root item and tells the menu found there; a tree without a menu changes silently. The
 * menu passes the change on to the menu loop, and a main menu also has its bars painted again. An
 * item has one parent at a time, and freeing it takes it out of that parent first and then frees
 * what is below it.
 */
#include <platform/base/StrUtils.h>
#include <platform/ui/MenuTracker.h>
#include <platform/ui/Menus.h>
#include <platform/ui/Messages.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace platform {

namespace {

// The living items by command number, as a window's commands name its menu items. Never
// destroyed: items of forms the application owns are still freed while the program ends.
std::map<uint16_t, TMenuItem*>& Commands()
{
    static auto* commands = new std::map<uint16_t, TMenuItem*>;
    return *commands;
}

// The counter goes on from the last number instead of looking for the lowest free one, so a number
// just freed is usually not reused at once. After 65535 it wraps to 0, which is skipped.
uint16_t TakeCommand(TMenuItem& Item)
{
    static uint16_t last = 0;
    auto& commands = Commands();
    // Ensures that a free number exists; without this the loop below could run for ever.
    if (commands.size() >= 0xFFFF)
        throw EMenuError("Out of menu command numbers: 65535 menu items exist");
    do
        ++last;
    while (last == 0 || commands.count(last));
    commands[last] = &Item;
    return last;
}

std::string KeyName(uint16_t Key)
{
    // The virtual key codes of letters and digits are their ASCII codes.
    if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9'))
        return std::string(1, static_cast<char>(Key));
    if (Key >= VK_F1 && Key < VK_F1 + 12)
        return "F" + IntToStr(Key - VK_F1 + 1);
    switch (Key) {
    case VK_BACK: return "BkSp";
    case VK_TAB: return "Tab";
    case VK_RETURN: return "Enter";
    case VK_ESCAPE: return "Esc";
    case VK_SPACE: return "Space";
    case VK_PRIOR: return "PgUp";
    case VK_NEXT: return "PgDn";
    case VK_END: return "End";
    case VK_HOME: return "Home";
    case VK_LEFT: return "Left";
    case VK_UP: return "Up";
    case VK_RIGHT: return "Right";
    case VK_DOWN: return "Down";
    case VK_INSERT: return "Ins";
    case VK_DELETE: return "Del";
    default: return "";
    }
}

// An item that can run: it and every parent item enabled and visible.
bool Reachable(const TMenuItem& Item)
{
    // The climb includes the root item, so disabling that one stops the shortcuts of the whole
    // menu.
    for (const TMenuItem* i = &Item; i; i = i->GetParent())
        if (!i->GetEnabled() || !i->GetVisible())
            return false;
    return true;
}

// Searches depth first, an item before its sub-items. A match that cannot run does not end the
// search, so a later item with the same shortcut still gets the key.
TMenuItem* FindShortCut(TMenuItem& Root, TShortCut Short)
{
    for (int32_t i = 0; i < Root.GetCount(); ++i) {
        TMenuItem* item = Root.GetItems(i);
        if (item->GetShortCut() == Short && Reachable(*item))
            return item;
        if (TMenuItem* inner = FindShortCut(*item, Short))
            return inner;
    }
    return nullptr;
}

} // namespace

TShortCut ShortCut(uint16_t Key, TShiftState Shift)
{
    // The modifiers live in the upper bits, so a key code reaching into them is refused. 'S'
    // (0x53) with Ctrl and Shift gives 0x53 | 0x4000 | 0x2000 = 0x6053.
    if (Key & 0xF000)
        return 0;
    return static_cast<TShortCut>(Key | (Shift & ssShift ? scShift : 0) | (Shift & ssCtrl ? scCtrl : 0) |
                                  (Shift & ssAlt ? scAlt : 0));
}

std::string ShortCutToText(TShortCut Value)
{
    // The low byte is the key, so 0x6053 reads "Ctrl+Shift+S". A key without a name gives no text,
    // even with modifiers.
    std::string key = KeyName(Value & 0xFF);
    if (key.empty())
        return "";
    return std::string(Value & scCtrl ? "Ctrl+" : "") + (Value & scShift ? "Shift+" : "") +
           (Value & scAlt ? "Alt+" : "") + key;
}

char GetHotkey(const std::string& Caption)
{
    // Stops one short of the end, so a final "&" marks nothing. In "R&&D &File" the pair is
    // skipped and the result is 'F'.
    for (size_t i = 0; i + 1 < Caption.size(); ++i) {
        if (Caption[i] != '&')
            continue;
        if (Caption[i + 1] != '&')
            return static_cast<char>(std::toupper(static_cast<unsigned char>(Caption[i + 1])));
        ++i; // "&&" is a plain "&"
    }
    return 0;
}

TMenuItem* FindMenuCommand(uint16_t Command)
{
    auto it = Commands().find(Command);
    return it == Commands().end() ? nullptr : it->second;
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), Command(TakeCommand(*this)) {}

TMenuItem::~TMenuItem()
{
    Destroying();
    if (Parent)
        Parent->Remove(this);
    // Each sub-item's destructor takes it out of Items, which is what ends this loop.
    while (!Items.empty())
        delete Items.back();
    Commands().erase(Command);
}

// Turning into a separator or back changes the kind of row, so it counts as a rebuild; going from
// "Open" to "Save" does not.
void TMenuItem::SetCaption(const std::string& Value) { Update(Caption, Value, IsLine() != (Value == "-")); }

void TMenuItem::SetEnabled(bool Value) { Update(Enabled, Value, false); }

void TMenuItem::SetChecked(bool Value) { Update(Checked, Value, false); }

void TMenuItem::SetVisible(bool Value) { Update(Visible, Value, true); }

void TMenuItem::SetShortCut(TShortCut Value) { Update(Short, Value, false); }

// Limit itself is allowed: Count - 1 to reach an item, Count to insert one. With no sub-items the
// first is -1, so every index fails.
void TMenuItem::CheckIndex(int32_t Index, int32_t Limit) const
{
    if (Index < 0 || Index > Limit)
        throw EMenuError("Menu index out of range (" + IntToStr(Index) + " of " + IntToStr(GetCount()) + " items of '" +
                         Caption + "')");
}

TMenuItem* TMenuItem::GetItems(int32_t Index) const
{
    CheckIndex(Index, GetCount() - 1);
    return Items[static_cast<size_t>(Index)];
}

int32_t TMenuItem::IndexOf(const TMenuItem* Item) const
{
    auto it = std::find(Items.begin(), Items.end(), Item);
    return it == Items.end() ? -1 : static_cast<int32_t>(it - Items.begin());
}

int32_t TMenuItem::GetMenuIndex() const { return Parent ? Parent->IndexOf(this) : -1; }

void TMenuItem::SetMenuIndex(int32_t Value)
{
    if (!Parent)
        return;
    TMenuItem* parent = Parent;
    const int32_t at = std::clamp(Value, 0, parent->GetCount() - 1);
    if (at == GetMenuIndex())
        return;
    auto& list = parent->Items;
    // Edits the list directly, so Parent stays set and the menu is told only once. Value is the
    // position after the move: in A, B, C, moving A to 2 gives B, C, A.
    list.erase(list.begin() + GetMenuIndex());
    list.insert(list.begin() + at, this);
    parent->MenuChanged(true);
}

void TMenuItem::Insert(int32_t Index, TMenuItem* Item)
{
    if (!Item)
        throw EMenuError("Cannot insert a missing item into menu '" + Caption + "'");
    if (Item->Parent)
        throw EMenuError("Menu item '" + Item->Caption + "' is already in a menu");
    // Finding Item on the way up would mean a loop, in which GetParentMenu would never end. The
    // checks all come before the first change, so a refused insert leaves the tree as it was.
    for (const TMenuItem* i = this; i; i = i->Parent)
        if (i == Item)
            throw EMenuError("Menu item '" + Item->Caption + "' cannot hold itself");
    CheckIndex(Index, GetCount());
    Items.insert(Items.begin() + Index, Item);
    Item->Parent = this;
    MenuChanged(true);
}

void TMenuItem::Remove(TMenuItem* Item)
{
    const int32_t at = IndexOf(Item);
    if (at < 0)
        throw EMenuError("Menu item '" + (Item ? Item->Caption : std::string()) + "' is not in menu '" + Caption + "'");
    Delete(at);
}

void TMenuItem::Delete(int32_t Index)
{
    CheckIndex(Index, GetCount() - 1);
    TMenuItem* item = Items[static_cast<size_t>(Index)];
    Items.erase(Items.begin() + Index);
    // Cleared before the menu is told, so the item already stands alone by then.
    item->Parent = nullptr;
    MenuChanged(true);
}

void TMenuItem::Clear()
{
    while (!Items.empty())
        delete Items.back();
}

void TMenuItem::Click()
{
    if (!Enabled || !OnClick)
        return;
    // A copy runs, so the handler may free this item (and its OnClick with it).
    TNotifyEvent handler = OnClick;
    // The item may be gone after this call, so no member may be used below it.
    handler(this);
}

TMenu* TMenuItem::GetParentMenu() const
{
    const TMenuItem* root = this;
    while (root->Parent)
        root = root->Parent;
    return root->Menu;
}

void TMenuItem::MenuChanged(bool Rebuild)
{
    if (TMenu* menu = GetParentMenu())
        menu->MenuChanged(this, Rebuild);
}

// The root item has no owner, so the menu's destructor has to free it.
TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), Items(new TMenuItem(nullptr)) { Items->Menu = this; }

TMenu::~TMenu()
{
    Destroying();
    MenuGone(*this);
    // Cuts the link before the items go; otherwise each removal would call MenuChanged on a menu
    // that is already being destroyed.
    Items->Menu = nullptr;
    delete Items;
}

bool TMenu::IsShortCut(uint16_t Key, TShiftState Shift)
{
    const TShortCut wanted = ShortCut(Key, Shift);
    // 0 must not be searched for, since items without a shortcut hold 0 and would match.
    TMenuItem* item = wanted ? FindShortCut(*Items, wanted) : nullptr;
    if (!item)
        return false;
    item->Click();
    return true;
}

void TMenu::MenuChanged(TMenuItem*, bool Rebuild) { MenuTreeChanged(*this, Rebuild); }

void TMainMenu::MenuChanged(TMenuItem* Source, bool Rebuild)
{
    TMenu::MenuChanged(Source, Rebuild);
    InvalidateMenuBars(*this);
}

void TPopupMenu::DoPopup(TObject* Sender)
{
    if (OnPopup)
        OnPopup(Sender);
}

void TPopupMenu::Popup(int32_t X, int32_t Y)
{
    // OnPopup runs first, so its handler can still change the items about to be shown.
    DoPopup(this);
    OpenPopupMenu(*this, {X, Y});
}

} // namespace platform
