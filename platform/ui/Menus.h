// Menus: TMenuItem (a command, a separator or a submenu, in a tree of items), TMenu with its root
// item, TMainMenu (the bar across a form, see TCustomForm::SetMenu) and TPopupMenu (opened at a
// screen point, or by a right click on a control whose PopupMenu it is), and shortcut keys.
#pragma once

#include <platform/base/Component.h>
#include <platform/base/Exception.h>
#include <platform/ui/Input.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class TMenu;

// A menu tree was asked to do something impossible (an index out of range, an item inserted
// twice, a loop, removing an item that is not there).
class EMenuError : public Exception {
public:
    using Exception::Exception;
};

// A key with modifiers that runs a menu item: the virtual key code | scShift | scCtrl | scAlt.
using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
TShortCut ShortCut(uint16_t Key, TShiftState Shift);
// The text shown for a shortcut beside its item, as "Ctrl+Shift+S" or "F5"; empty for 0.
std::string ShortCutToText(TShortCut Value);
// The accelerator of a caption: the character after a single "&", upper-cased; 0 for none.
char GetHotkey(const std::string& Caption);

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    // Frees every sub-item and leaves its parent item.
    ~TMenuItem() override;

    // "-" makes the item a separator line; "&" marks the next character as its accelerator
    // ("&&" is a plain "&").
    const std::string& GetCaption() const { return Caption; }
    void SetCaption(const std::string& Value);
    bool IsLine() const { return Caption == "-"; }
    bool GetEnabled() const { return Enabled; }
    void SetEnabled(bool Value);
    bool GetChecked() const { return Checked; }
    void SetChecked(bool Value); // a check mark before the caption
    bool GetVisible() const { return Visible; }
    void SetVisible(bool Value);
    TShortCut GetShortCut() const { return Short; }
    void SetShortCut(TShortCut Value);
    TNotifyEvent OnClick;

    int32_t GetCount() const { return static_cast<int32_t>(Items.size()); }
    // Sub-item Index (0..Count-1); raises EMenuError.
    TMenuItem* GetItems(int32_t Index) const;
    TMenuItem* operator[](int32_t Index) const { return GetItems(Index); }
    // The item this one is a sub-item of, nullptr for none (or the root of a menu).
    TMenuItem* GetParent() const { return Parent; }
    // The position among the parent's sub-items, -1 without a parent; setting moves it there
    // (clamped to the parent's items).
    int32_t GetMenuIndex() const;
    void SetMenuIndex(int32_t Value);
    int32_t IndexOf(const TMenuItem* Item) const; // -1 when it is not a sub-item

    // Makes Item the sub-item at Index (0..Count). Raises EMenuError for a null item, an item
    // that already has a parent, this item or one of its parents, or an index out of range.
    void Insert(int32_t Index, TMenuItem* Item);
    void Add(TMenuItem* Item) { Insert(GetCount(), Item); }
    // Takes Item out without freeing it; raises EMenuError when it is not a sub-item.
    void Remove(TMenuItem* Item);
    // Takes sub-item Index out without freeing it; raises EMenuError.
    void Delete(int32_t Index);
    // Frees every sub-item.
    void Clear();

    // What choosing the item does: raises OnClick, unless the item is disabled.
    virtual void Click();

    // A number naming the item while it lives, unique in the process (1..65535).
    uint16_t GetCommand() const { return Command; }
    // The menu whose tree holds the item, nullptr for none.
    TMenu* GetParentMenu() const;

protected:
    // Tells the menu that holds the item that something changed: Rebuild for the tree itself
    // (items in or out), otherwise the look of an item.
    void MenuChanged(bool Rebuild);

private:
    friend class TMenu;
    void CheckIndex(int32_t Index, int32_t Limit) const;
    // Sets one property, telling the menu when its value really changes.
    template <class T>
    void Update(T& Field, const T& Value, bool Rebuild)
    {
        if (Field == Value)
            return;
        Field = Value;
        MenuChanged(Rebuild);
    }

    std::string Caption;
    bool Enabled = true;
    bool Checked = false;
    bool Visible = true;
    TShortCut Short = 0;
    std::vector<TMenuItem*> Items;
    TMenuItem* Parent = nullptr;
    TMenu* Menu = nullptr; // set on the root item of a menu only
    uint16_t Command = 0;
};

// The living item with that command number, nullptr for none (it was freed).
TMenuItem* FindMenuCommand(uint16_t Command);

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    // An open menu closes first; the items go with it.
    ~TMenu() override;

    // The root item: its sub-items are the menu's items.
    TMenuItem* GetItems() const { return Items; }
    // Runs the first enabled, visible item (whose parents are enabled and visible too) with
    // this shortcut, and returns whether there was one.
    bool IsShortCut(uint16_t Key, TShiftState Shift);

protected:
    friend class TMenuItem;
    // Something in the tree changed (Rebuild: items went in or out); an open menu follows.
    virtual void MenuChanged(TMenuItem* Source, bool Rebuild);

private:
    TMenuItem* Items;
};

// The menu bar of a form (TCustomForm::SetMenu); Alt+accelerator or F10 opens it.
class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

protected:
    void MenuChanged(TMenuItem* Source, bool Rebuild) override; // the forms show the change
};

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

    // Raises OnPopup, then opens the menu with its top-left corner at (X, Y) in screen pixels
    // (moved to stay on the screen) and returns at once; the menu runs in the message loop.
    virtual void Popup(int32_t X, int32_t Y);
    // The component the menu was last opened for (a right click sets the control clicked).
    TComponent* PopupComponent = nullptr;
    bool AutoPopup = true; // a right click on a control whose PopupMenu it is opens it
    TNotifyEvent OnPopup;

protected:
    virtual void DoPopup(TObject* Sender);
};

} // namespace platform
