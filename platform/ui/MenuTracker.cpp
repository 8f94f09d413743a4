#include <platform/ui/MenuTracker.h>
#include <platform/ui/Screen.h>

#include <algorithm>

namespace platform {

namespace {

constexpr uint16_t VK_F10 = VK_F1 + 9;

bool HasVisibleItems(const TMenuItem& Item)
{
    for (int32_t i = 0; i < Item.GetCount(); ++i)
        if (Item.GetItems(i)->GetVisible())
            return true;
    return false;
}

// An item the selection can rest on.
bool Selectable(const TMenuItem& Item) { return Item.GetVisible() && !Item.IsLine(); }

void InvalidateBar(TCustomForm& Form) { Form.InvalidateSurfaceRect({0, 0, Form.GetWidth(), MenuBarHeight()}); }

// Keeps a rectangle of size Size at Want on the screen; past the right or bottom edge it goes to
// AltX / AltY instead (the other side of what it opens from), and never above or left of 0.
TPoint OnScreen(TPoint Want, TPoint Size, int32_t AltX, int32_t AltY)
{
    if (Want.X + Size.X > Screen->GetWidth())
        Want.X = AltX;
    if (Want.Y + Size.Y > Screen->GetHeight())
        Want.Y = AltY;
    return {std::max(Want.X, 0), std::max(Want.Y, 0)};
}

// The one open menu of the process, and the window that receives its posted commands.
class TMenuTracker : public IInputPreview, public IWindowTarget {
public:
    TMenu* Menu = nullptr;
    TCustomForm* BarForm = nullptr; // the form whose bar is open, nullptr for a pop-up menu
    TMenuItem* BarItem = nullptr; // the selected item of the bar
    bool BarOpen = false; // the bar item is pressed: its items show (if it has any)
    std::vector<TMenuWindow*> Levels; // outermost first

    void Begin(TMenu& AMenu, TCustomForm* Form)
    {
        End();
        CancelInputPreviews(); // an open drop-down list closes as the menu opens
        Menu = &AMenu;
        BarForm = Form;
        InstallInputPreview(*this);
    }

    void End()
    {
        if (!Menu)
            return;
        CloseLevels(0);
        TCustomForm* form = BarForm;
        Menu = nullptr;
        BarForm = nullptr;
        BarItem = nullptr;
        BarOpen = false;
        RemoveInputPreview(*this);
        if (form)
            InvalidateBar(*form);
    }

    void CloseLevels(size_t From)
    {
        while (Levels.size() > From) {
            TMenuWindow* w = Levels.back();
            Levels.pop_back();
            w->Hide();
            w->SetMenuItem(nullptr);
        }
    }

    // Opens Parent's items at Want (screen pixels); past the screen's edges at AltX / AltY.
    void OpenLevel(TMenuItem& Parent, TPoint Want, int32_t AltX, int32_t AltY)
    {
        TMenuWindow& w = WindowFor(Levels.size());
        auto* popup = dynamic_cast<TPopupMenu*>(Menu);
        w.SetOpener(BarForm ? BarForm : popup ? dynamic_cast<TControl*>(popup->PopupComponent) : nullptr);
        w.SetMenuItem(&Parent);
        Levels.push_back(&w);
        w.Popup(OnScreen(Want, {w.GetWidth(), w.GetHeight()}, AltX - w.GetWidth(), AltY - w.GetHeight()));
    }

    // The window for menu level Level: the menu keeps one per level it has shown.
    TMenuWindow& WindowFor(size_t Level)
    {
        size_t found = 0;
        for (int32_t i = 0; i < Menu->GetComponentCount(); ++i)
            if (auto* w = dynamic_cast<TMenuWindow*>(Menu->GetComponent(i)); w && found++ == Level)
                return *w;
        return *new TMenuWindow(Menu);
    }

    TMenuItem* ItemOf(size_t Level, int32_t Index) const
    {
        return Index < 0 ? nullptr : Levels[Level]->GetMenuItem()->GetItems(Index);
    }

    // Selects item Index of a level (-1: none); a submenu of another item closes.
    void Select(size_t Level, int32_t Index)
    {
        if (Levels.size() > Level + 1 && Levels[Level + 1]->GetMenuItem() != ItemOf(Level, Index))
            CloseLevels(Level + 1);
        Levels[Level]->SetSelected(Index);
    }

    // Opens the submenu of the selected item of a level, to its right (or left, at the edge).
    void OpenSubmenu(size_t Level, bool SelectFirst)
    {
        TMenuItem* item = ItemOf(Level, Levels[Level]->GetSelected());
        if (!item || !item->GetEnabled() || !HasVisibleItems(*item))
            return;
        if (Levels.size() == Level + 1) {
            TMenuWindow& w = *Levels[Level];
            const TRect r = w.GetItemRect(w.GetSelected());
            const int32_t overlap = 3;
            OpenLevel(*item, {w.GetLeft() + w.GetWidth() - overlap, w.GetTop() + r.Top - overlap},
                      w.GetLeft() + overlap, w.GetTop() + r.Bottom + overlap);
        }
        if (SelectFirst)
            Step(Level + 1, 1);
    }

    // Moves the selection of a level to the next selectable item (wrapping).
    void Step(size_t Level, int32_t Delta)
    {
        TMenuItem& parent = *Levels[Level]->GetMenuItem();
        const int32_t count = parent.GetCount();
        int32_t i = Levels[Level]->GetSelected();
        if (i < 0)
            i = Delta > 0 ? -1 : count;
        for (int32_t tries = 0; tries < count; ++tries) {
            i = ((i + Delta) % count + count) % count;
            if (Selectable(*parent.GetItems(i))) {
                Select(Level, i);
                return;
            }
        }
    }

    // The bar's items in screen pixels.
    std::vector<TMenuBarItem> BarLayout() const
    {
        std::vector<TMenuBarItem> layout = MenuBarLayout(*Menu->GetItems(), BarForm->GetWidth());
        for (TMenuBarItem& b : layout)
            b.Rect = Offset(b.Rect, BarForm->GetLeft(), BarForm->GetTop());
        return layout;
    }

    TMenuItem* BarItemAt(TPoint P) const
    {
        for (const TMenuBarItem& b : BarLayout())
            if (b.Rect.Contains(P))
                return b.Item;
        return nullptr;
    }

    // Selects a bar item; Open drops its items below it (above it at the foot of the screen).
    void SwitchBar(TMenuItem* Item, bool Open, bool SelectFirst)
    {
        CloseLevels(0);
        BarItem = Item;
        BarOpen = Open;
        InvalidateBar(*BarForm);
        if (!Open || !Item->GetEnabled() || !HasVisibleItems(*Item))
            return;
        for (const TMenuBarItem& b : BarLayout())
            if (b.Item == Item)
                OpenLevel(*Item, {b.Rect.Left, b.Rect.Bottom}, b.Rect.Right, b.Rect.Top);
        if (SelectFirst && !Levels.empty())
            Step(0, 1);
    }

    void StepBar(int32_t Delta)
    {
        std::vector<TMenuBarItem> layout = BarLayout();
        auto at = std::find_if(layout.begin(), layout.end(), [&](const TMenuBarItem& b) { return b.Item == BarItem; });
        if (layout.empty() || at == layout.end())
            return;
        const auto n = static_cast<int32_t>(layout.size());
        const int32_t next = ((static_cast<int32_t>(at - layout.begin()) + Delta) % n + n) % n;
        SwitchBar(layout[static_cast<size_t>(next)].Item, BarOpen, true);
    }

    // Runs Item after closing every menu, or opens it when it holds items.
    void Activate(size_t Level, int32_t Index)
    {
        TMenuItem* item = ItemOf(Level, Index);
        if (!item || !Selectable(*item) || !item->GetEnabled())
            return;
        if (HasVisibleItems(*item))
            OpenSubmenu(Level, true);
        else
            Choose(*item);
    }

    void Choose(TMenuItem& Item)
    {
        const uint16_t command = Item.GetCommand();
        End();
        PostMessage(GetHandle(), WM_COMMAND, command, 0);
    }

    // The deepest level over P, and the item there (-1 for none).
    bool HitLevel(TPoint P, size_t& Level, int32_t& Index) const
    {
        for (size_t k = Levels.size(); k-- > 0;) {
            if (Levels[k]->GetBoundsRect().Contains(P)) {
                Level = k;
                Index = Levels[k]->ItemAt(Levels[k]->ScreenToClient(P));
                return true;
            }
        }
        return false;
    }

    void Track(TPoint P)
    {
        size_t level = 0;
        int32_t index = -1;
        if (HitLevel(P, level, index)) {
            TMenuItem* item = ItemOf(level, index);
            if (item && item->IsLine())
                index = -1;
            Select(level, index);
            OpenSubmenu(level, false);
            return;
        }
        if (BarForm && BarOpen)
            if (TMenuItem* top = BarItemAt(P); top && top != BarItem)
                SwitchBar(top, true, false);
    }

    void MouseDown(TPoint P)
    {
        size_t level = 0;
        int32_t index = -1;
        if (HitLevel(P, level, index)) {
            Track(P);
            return;
        }
        TMenuItem* top = BarForm ? BarItemAt(P) : nullptr;
        if (!top || (top == BarItem && BarOpen))
            End();
        else
            SwitchBar(top, true, false);
    }

    void MouseUp(TPoint P)
    {
        size_t level = 0;
        int32_t index = -1;
        if (HitLevel(P, level, index)) {
            if (TMenuItem* item = ItemOf(level, index); item && !HasVisibleItems(*item))
                Activate(level, index);
            return;
        }
        // A bar item with no items of its own runs when the press on it ends there.
        if (BarForm && BarOpen && BarItem && !HasVisibleItems(*BarItem) && BarItemAt(P) == BarItem &&
            BarItem->GetEnabled())
            Choose(*BarItem);
    }

    // Jumps to the item of the deepest level (or of the bar) with this accelerator: the only
    // one runs (or opens), of several the next one is selected.
    void Accelerator(uint16_t Key)
    {
        if (Levels.empty()) {
            for (const TMenuBarItem& b : BarLayout())
                if (GetHotkey(b.Item->GetCaption()) == static_cast<char>(Key)) {
                    SwitchBar(b.Item, true, true);
                    return;
                }
            return;
        }
        const size_t level = Levels.size() - 1;
        TMenuItem& parent = *Levels[level]->GetMenuItem();
        std::vector<int32_t> matches;
        for (int32_t i = 0; i < parent.GetCount(); ++i)
            if (Selectable(*parent.GetItems(i)) &&
                GetHotkey(parent.GetItems(i)->GetCaption()) == static_cast<char>(Key))
                matches.push_back(i);
        if (matches.size() == 1) {
            Select(level, matches[0]);
            Activate(level, matches[0]);
        } else if (!matches.empty()) {
            auto next = std::upper_bound(matches.begin(), matches.end(), Levels[level]->GetSelected());
            Select(level, next == matches.end() ? matches[0] : *next);
        }
    }

    void KeyDown(uint16_t Key)
    {
        const size_t depth = Levels.size();
        switch (Key) {
        case VK_ESCAPE:
            if (depth > 1)
                CloseLevels(depth - 1);
            else if (depth == 1 && BarForm)
                SwitchBar(BarItem, false, false);
            else
                End();
            break;
        case VK_MENU:
        case VK_F10: End(); break;
        case VK_UP:
        case VK_DOWN:
            if (depth == 0 && BarForm)
                SwitchBar(BarItem, true, true);
            else if (depth > 0)
                Step(depth - 1, Key == VK_UP ? -1 : 1);
            break;
        case VK_RIGHT: {
            TMenuItem* item = depth > 0 ? ItemOf(depth - 1, Levels[depth - 1]->GetSelected()) : nullptr;
            if (item && item->GetEnabled() && HasVisibleItems(*item))
                OpenSubmenu(depth - 1, true);
            else if (BarForm)
                StepBar(1);
            break;
        }
        case VK_LEFT:
            if (depth > 1)
                CloseLevels(depth - 1);
            else if (BarForm)
                StepBar(-1);
            break;
        case VK_RETURN:
            if (depth == 0 && BarForm && HasVisibleItems(*BarItem))
                SwitchBar(BarItem, true, true);
            else if (depth == 0 && BarForm && BarItem->GetEnabled())
                Choose(*BarItem);
            else if (depth > 0)
                Activate(depth - 1, Levels[depth - 1]->GetSelected());
            break;
        default:
            if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9'))
                Accelerator(Key);
            break;
        }
    }

    bool PreviewInput(TCustomForm& Window, const TInputEvent& Event) override
    {
        const TPoint p = Window.SurfaceToScreen(Event.Pos);
        switch (Event.Kind) {
        case ikMouseMove: Track(p); return true;
        case ikMouseDown: MouseDown(p); return true;
        case ikMouseUp: MouseUp(p); return true;
        case ikKeyDown: KeyDown(Event.Key); return true;
        case ikMouseWheel:
        case ikKeyUp:
        case ikChar: return true;
        default: return false;
        }
    }
    void CancelPreview() override { End(); }

    HWND GetHandle()
    {
        if (!Handle)
            Handle = AllocateWindowHandle(*this);
        return Handle;
    }
    intptr_t Perform(uint32_t Msg, uint32_t WParam, uint32_t) override
    {
        if (Msg == WM_COMMAND)
            if (TMenuItem* item = FindMenuCommand(LoWord(WParam)); item && item->GetEnabled())
                item->Click();
        return 0;
    }
    bool IsTopLevelWindow() const override { return false; }

private:
    HWND Handle = 0;
};

// Never destroyed: menus of forms the application owns are still freed while the program ends.
TMenuTracker& Tracker()
{
    static auto* tracker = new TMenuTracker;
    return *tracker;
}

} // namespace

TMenu* GetOpenMenu() { return Tracker().Menu; }

std::vector<TMenuWindow*> GetOpenMenuWindows() { return Tracker().Levels; }

void CloseOpenMenu() { Tracker().End(); }

void OpenPopupMenu(TPopupMenu& Menu, TPoint ScreenPoint)
{
    if (!HasVisibleItems(*Menu.GetItems()))
        return;
    TMenuTracker& t = Tracker();
    t.Begin(Menu, nullptr);
    t.OpenLevel(*Menu.GetItems(), ScreenPoint, ScreenPoint.X, ScreenPoint.Y);
}

void MenuTreeChanged(TMenu& Menu, bool Rebuild)
{
    TMenuTracker& t = Tracker();
    if (t.Menu != &Menu)
        return;
    if (Rebuild) {
        t.End();
        return;
    }
    for (TMenuWindow* w : t.Levels) {
        const int32_t selected = w->GetSelected();
        w->SetMenuItem(w->GetMenuItem());
        w->SetSelected(selected);
    }
}

void MenuGone(TMenu& Menu)
{
    if (Tracker().Menu == &Menu)
        Tracker().End();
}

void InvalidateMenuBars(const TMainMenu& Menu)
{
    for (int32_t i = 0; i < Screen->GetFormCount(); ++i)
        if (TCustomForm* form = Screen->GetForms(i); form->GetMenu() == &Menu)
            InvalidateBar(*form);
}

void PaintFormMenuBar(TCustomForm& Form, TCanvas& Canvas)
{
    const TMenuTracker& t = Tracker();
    const bool ours = t.BarForm == &Form;
    PaintMenuBar(Canvas, *Form.GetMenu()->GetItems(), Form.GetWidth(), ours ? t.BarItem : nullptr, ours && t.BarOpen);
}

bool MenuBarMouseDown(TCustomForm& Form, TPoint Point)
{
    if (!Form.GetMenu() || Point.Y < 0 || Point.Y >= MenuBarHeight())
        return false;
    TMenuTracker& t = Tracker();
    t.Begin(*Form.GetMenu(), &Form);
    if (TMenuItem* item = t.BarItemAt(Form.SurfaceToScreen(Point)))
        t.SwitchBar(item, true, false);
    else
        t.End();
    return true;
}

bool MenuBarKeyDown(TCustomForm& Form, uint16_t Key, TShiftState Shift)
{
    TMainMenu* menu = Form.GetMenu();
    if (!menu)
        return false;
    std::vector<TMenuBarItem> layout = MenuBarLayout(*menu->GetItems(), Form.GetWidth());
    TMenuTracker& t = Tracker();
    if (Key == VK_F10 && !(Shift & (ssShift | ssCtrl | ssAlt)) && !layout.empty()) {
        t.Begin(*menu, &Form);
        t.SwitchBar(layout.front().Item, false, false);
        return true;
    }
    if (!(Shift & ssAlt) || (Shift & ssCtrl))
        return false;
    for (const TMenuBarItem& b : layout)
        if (GetHotkey(b.Item->GetCaption()) == static_cast<char>(Key)) {
            t.Begin(*menu, &Form);
            t.SwitchBar(b.Item, true, true);
            return true;
        }
    return false;
}

void CloseFormMenu(TCustomForm& Form)
{
    if (Tracker().BarForm == &Form)
        Tracker().End();
}

} // namespace platform
