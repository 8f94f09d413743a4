/*
 * Tests the tree of menu items, the menu bar, drop-down and popup windows, and what happens when a
 * menu is changed or freed while it is open. TMenuScene builds a form with a filled bar, turns
 * items into points to click and reports the open windows as "caption:selected". Items made with a
 * log record their caption when they run, so a test can compare what ran with what is still open.
 * The open menu is reached through global functions and not through the scene, so the scene closes
 * it at its end to keep one case from disturbing the next.
 */
#include <platform/graphics/Bitmap.h>
#include <platform/graphics/Gdi.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Application.h>
#include <platform/ui/CustomControl.h>
#include <platform/ui/MenuTracker.h>
#include <platform/ui/Menus.h>
#include <platform/ui/Screen.h>
#include <platform/ui/System.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
namespace pt = platform::testing;

namespace {

using TLog = std::vector<std::string>;

// Counts the items freed, to see sub-items go with their parent.
class TCountedItem : public TMenuItem {
public:
    // The counter is held by reference and is also written in the destructor, so it has to outlive
    // the item.
    TCountedItem(TComponent* owner, const std::string& caption, int32_t& freed) : TMenuItem(owner), Freed(freed)
    {
        SetCaption(caption);
    }
    ~TCountedItem() override { ++Freed; }
    int32_t& Freed;
};

// The parent is both owner and place in the tree. Without a log the item gets no OnClick, which
// suits separators and items that just open a submenu.
TMenuItem* NewItem(TMenuItem& parent, const std::string& caption, TLog* log = nullptr)
{
    auto* item = new TMenuItem(&parent);
    item->SetCaption(caption);
    if (log)
        item->OnClick = [log, item](TObject* sender) {
            // A bare caption in the log proves two things at once: the item itself was the sender,
            // and the menu had already closed when it ran. Otherwise a suffix makes the comparison
            // fail.
            log->push_back(item->GetCaption() + (sender == item ? "" : " from elsewhere") +
                           (GetOpenMenu() ? " while open" : ""));
        };
    parent.Add(item);
    return item;
}

// A form at (50, 40) with a bar: &File (&New Ctrl+N, &Open, -, &Recent > (&1 a.gb, &2 b.gb),
// E&xit), &Edit (&Undo disabled, Cu&t, &Copy checked) and &Help (no items, a command itself).
// Every item logs its caption when it runs.
struct TMenuScene {
    // The order of these members matters. Help is given the address of Log while the members are
    // built, Menu needs Form, and the items need Menu. They go in reverse order, so Log is still
    // there when the form frees the items.
    TLog Log;
    std::unique_ptr<TForm> Form = pt::CreateForm(400, 300);
    TMainMenu* Menu = new TMainMenu(Form.get());
    TMenuItem* File = NewItem(*Menu->GetItems(), "&File");
    TMenuItem* Edit = NewItem(*Menu->GetItems(), "&Edit");
    TMenuItem* Help = NewItem(*Menu->GetItems(), "&Help", &Log);
    TMenuItem* Recent = nullptr;
    TMenuScene()
    {
        // The fixed place on the screen is used by tests that compare menu windows with screen
        // coordinates, such as 50 + item.Left.
        Form->SetBounds(50, 40, 400, 300);
        NewItem(*File, "&New", &Log)->SetShortCut(ShortCut('N', ssCtrl));
        NewItem(*File, "&Open", &Log);
        NewItem(*File, "-");
        Recent = NewItem(*File, "&Recent");
        NewItem(*Recent, "&1 a.gb", &Log);
        NewItem(*Recent, "&2 b.gb", &Log);
        NewItem(*File, "E&xit", &Log);
        NewItem(*Edit, "&Undo", &Log)->SetEnabled(false);
        NewItem(*Edit, "Cu&t", &Log);
        NewItem(*Edit, "&Copy", &Log)->SetChecked(true);
        Form->SetMenu(Menu);
        pt::PumpUntilIdle();
    }
    // Runs before the members are destroyed, so the menu is closed while its form and items still
    // exist, unless a test has freed them itself.
    ~TMenuScene() { CloseOpenMenu(); }

    TRect BarRect(const TMenuItem* item) const
    {
        // Works the layout out afresh at the form's present width. An item that is not directly on
        // the bar gives an empty rectangle.
        for (const TMenuBarItem& b : MenuBarLayout(*Menu->GetItems(), Form->GetWidth()))
            if (b.Item == item)
                return b.Rect;
        return {};
    }
    // The bar lies above the client area: client pixels of the form with a negative y.
    TPoint OnBar(const TMenuItem* item) const
    {
        // The bar rectangle counts from the top of the form, while mouse input uses client pixels,
        // which start below the bar. For a bar 20 high the centre is at 10 - 20 = -10.
        TRect r = BarRect(item);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2 - Form->GetClientRect().Top};
    }
    void ClickBar(const TMenuItem* item) { pt::Click(*Form, OnBar(item)); }
    // Level 0 is the drop-down and level 1 its submenu. at() throws if that level is not open, so
    // a failed opening shows up as an exception and not as a stray reference.
    TMenuWindow& Level(size_t k) const { return *GetOpenMenuWindows().at(k); }
    static TPoint ItemCentre(TMenuWindow& w, int32_t index)
    {
        TRect r = w.GetItemRect(index);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    void ClickItem(size_t level, int32_t index) { pt::Click(Level(level), ItemCentre(Level(level), index)); }
    void HoverItem(size_t level, int32_t index) { pt::MouseMove(Level(level), ItemCentre(Level(level), index)); }
    // Gives one entry per open window, outermost first: "&File:3" means that File's window is open
    // with index 3 selected, and -1 stands for no selection.
    std::vector<std::string> OpenCaptions() const
    {
        std::vector<std::string> out;
        for (TMenuWindow* w : GetOpenMenuWindows())
            out.push_back(w->GetMenuItem()->GetCaption() + ":" + std::to_string(w->GetSelected()));
        return out;
    }
};

} // namespace

TEST(MenuItem, TheTreeKeepsOrderParentsAndIndices)
{
    // The root lives on the stack and owns the items made below, so those that are not deleted by
    // hand go with it.
    TMenuItem root(nullptr);
    TMenuItem* a = NewItem(root, "a");
    TMenuItem* c = NewItem(root, "c");
    auto* b = new TMenuItem(&root);
    b->SetCaption("b");
    root.Insert(1, b);
    ASSERT_EQ(root.GetCount(), 3);
    EXPECT_EQ(root[0], a);
    EXPECT_EQ(root.GetItems(1), b);
    EXPECT_EQ(b->GetParent(), &root);
    EXPECT_EQ(c->GetMenuIndex(), 2);
    EXPECT_EQ(root.GetMenuIndex(), -1);

    // Moving c to the front gives c a b. An index past the end is cut to the last place instead of
    // raising an error, which gives a b c again.
    c->SetMenuIndex(0); // c a b
    EXPECT_EQ(root.IndexOf(c), 0);
    c->SetMenuIndex(99); // clamped: a b c
    EXPECT_EQ(root.IndexOf(c), 2);
    // After this the order is a c, and adding b again gives a c b. Delete(0) takes a out and
    // leaves c in front.
    root.Remove(b); // taken out, not freed
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(root.GetCount(), 2);
    root.Add(b);
    root.Delete(0); // a taken out, not freed
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(root[0], c);
    // Though out of the tree, a still has root as its owner; freeing it here must also end that,
    // or root would free it again.
    delete a;

    EXPECT_TRUE(NewItem(root, "-")->IsLine());
    // Command numbers are unique, which lets FindMenuCommand lead from a number back to its item.
    EXPECT_NE(b->GetCommand(), c->GetCommand());
    EXPECT_EQ(FindMenuCommand(b->GetCommand()), b);
}

TEST(MenuItem, ImpossibleChangesRaiseAndChangeNothing)
{
    TMenuItem root(nullptr);
    TMenuItem* a = NewItem(root, "a");
    TMenuItem* inner = NewItem(*a, "inner");
    TMenuItem loose(nullptr);
    // With one sub-item in root, Insert takes index 0 or 1 and GetItems and Delete just 0. The
    // other cases would put an item in two places, make a loop in the tree, or remove something
    // that is not a direct sub-item.
    const std::function<void()> cases[] = {
        [&] { root.Insert(0, nullptr); }, [&] { root.Insert(0, inner); }, // already in a menu
        [&] { inner->Add(a); }, // a parent under its own child
        [&] { a->Insert(0, a); },         [&] { root.Insert(3, &loose); }, [&] { root.Insert(-1, &loose); },
        [&] { root.GetItems(1); },        [&] { root.GetItems(-1); },      [&] { root.Delete(1); },
        [&] { root.Remove(inner); }, // not a direct sub-item
        [&] { root.Remove(&loose); },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The state is checked after each case, so a call that raises after changing half the tree
        // is caught where it happened.
        EXPECT_THROW(cases[i](), EMenuError) << "case " << i;
        EXPECT_EQ(root.GetCount(), 1) << "case " << i;
        EXPECT_EQ(a->GetCount(), 1) << "case " << i;
        EXPECT_EQ(loose.GetParent(), nullptr) << "case " << i;
    }
}

TEST(MenuItem, FreeingAnItemFreesItsSubItemsAndLeavesItsParent)
{
    int32_t freed = 0;
    TMenuItem root(nullptr);
    auto* sub = new TCountedItem(nullptr, "sub", freed);
    root.Add(sub);
    // This item has no owner and the next one is owned by sub. Both must go with sub exactly once,
    // so the count is 3 including sub itself.
    sub->Add(new TCountedItem(nullptr, "one", freed));
    sub->Add(new TCountedItem(sub, "two (owned by sub)", freed));
    delete sub;
    EXPECT_EQ(freed, 3);
    EXPECT_EQ(root.GetCount(), 0);

    // Here owner and parent differ: root owns the item, but it sits in the tree of other.
    auto* owned = new TCountedItem(&root, "owned", freed); // freed by its owner, in a tree
    TMenuItem other(nullptr);
    other.Add(owned);
    // Clear frees sub-items, not owned components, so the item that root merely owns survives this
    // call.
    root.Clear(); // no sub-items: nothing
    EXPECT_EQ(freed, 3);
    other.Clear();
    EXPECT_EQ(freed, 4);
    // Freeing through other must also take the item off root's list of components, or root would
    // free it a second time at the end of the test.
    EXPECT_EQ(root.GetComponentCount(), 0);
}

TEST(MenuItem, AcceleratorsAndShortCuts)
{
    struct Case {
        const char* Caption;
        char Hotkey;
    };
    // A doubled ampersand is passed over, so in "&&a &b" the mark is the one before b. Hotkeys
    // come back in upper case, and 0 means that there is none, also for an ampersand at the very
    // end.
    const Case hotkeys[] = {{"&1 a.gb", '1'}, {"E&xit", 'X'}, {"Fish && chips", 0}, {"&&a &b", 'B'}, {"end&", 0}};
    for (const Case& c : hotkeys)
        EXPECT_EQ(GetHotkey(c.Caption), c.Hotkey) << c.Caption;
    // A shortcut is the key code with flag bits added, so it can be compared and stored as one
    // number. ShortCutToText names the modifiers in a fixed order before the key.
    EXPECT_EQ(ShortCut('S', ssCtrl), 'S' | scCtrl);
    EXPECT_EQ(ShortCutToText(ShortCut('S', ssCtrl | ssShift)), "Ctrl+Shift+S");
    EXPECT_EQ(ShortCutToText(ShortCut(VK_F1 + 4, 0)), "F5");
    EXPECT_EQ(ShortCutToText(ShortCut(VK_DELETE, ssAlt)), "Alt+Del");
    EXPECT_EQ(ShortCutToText(0), "");
}

TEST(MenuFont, ComesFromTheNonClientMetrics)
{
    NONCLIENTMETRICSA metrics;
    // The call needs the size of the structure set beforehand and reads it to tell which layout it
    // is to fill.
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    ASSERT_NE(metrics.lfMenuFont.lfFaceName[0], 0); // a default face
    HFONT handle = CreateFontIndirectA(metrics.lfMenuFont);
    TBitmap measuring;
    measuring.SetSize(1, 1);
    measuring.GetCanvas().Font.SetHandle(handle);
    TFont menu;
    GetMenuFont(menu);
    // The comparison is by handle, so GetMenuFont must give the very handle that the same metrics
    // gave above, not merely a font that looks alike.
    EXPECT_EQ(menu.GetHandle(), handle);
    EXPECT_EQ(menu.GetColor(), clMenuText);
    EXPECT_EQ(measuring.GetCanvas().Font.GetHandle(), handle);
    EXPECT_GT(measuring.GetCanvas().TextWidth("Reopen"), 0);
}

TEST(MenuBar, TakesItsHeightFromTheClientAreaAndShowsTheCaptions)
{
    TMenuScene s;
    pt::TSnapshotOnFailure snapshot(*s.Form);
    const int32_t bar = GetSystemMetrics(SM_CYMENU);
    // The client rectangle is given in the form's own pixels and so starts at y = bar. Controls
    // count from there: the child at 0,0 appears at 50, 40 + bar on the screen.
    EXPECT_EQ(s.Form->GetClientRect(), Rect(0, bar, 400, 300));
    EXPECT_EQ(s.Form->GetClientHeight(), 300 - bar);
    auto* child = new TCustomControl(s.Form.get());
    child->SetParent(s.Form.get());
    child->SetBounds(0, 0, 20, 20);
    child->SetColor(clLime);
    // The child has to be painted before its colour can be read from the form.
    pt::PumpUntilIdle();
    EXPECT_EQ(pt::ShownPixelAt(*s.Form, 5, bar + 5), clLime);
    EXPECT_EQ(child->ClientToScreen({0, 0}), (TPoint{50, 40 + bar}));

    TCanvas measure;
    GetMenuFont(measure.Font);
    // Runs along the bar, so each item has to begin exactly where the one before it ended.
    int32_t x = 0;
    for (const TMenuBarItem& b : MenuBarLayout(*s.Menu->GetItems(), 400)) {
        // Cutting off the first character is enough here, because the three captions on this bar
        // start with their ampersand.
        std::string plain = b.Item->GetCaption().substr(1); // "&File" shows as "File"
        TSize text = measure.TextExtent(plain);
        // An item is its text plus 12 pixels, 6 on each side, which is why the text box below
        // starts at Left + 6 and is centred in the height of the bar.
        EXPECT_EQ(b.Rect, Rect(x, 0, x + text.cx + 12, bar)) << plain;
        x = b.Rect.Right;
        TRect box = Bounds(b.Rect.Left + 6, (bar - text.cy) / 2, text.cx, text.cy);
        int32_t ink = 0;
        for (int32_t py = box.Top; py < box.Bottom; ++py)
            for (int32_t px = box.Left; px < box.Right; ++px)
                ink += pt::ShownPixelAt(*s.Form, px, py) == ColorToRGB(clMenuText);
        // Some pixels in the text colour are enough, since their number depends on the glyphs. The
        // pixel near the item's corner must show the bare menu colour.
        EXPECT_GT(ink, 0) << plain;
        EXPECT_EQ(pt::ShownPixelAt(*s.Form, b.Rect.Left + 1, 1), ColorToRGB(clMenu)) << plain;
    }

    // Without the menu the client area is the whole window again.
    delete s.Menu;
    EXPECT_EQ(s.Form->GetMenu(), nullptr);
    EXPECT_EQ(s.Form->GetClientRect(), Rect(0, 0, 400, 300));
    EXPECT_EQ(child->ClientToScreen({0, 0}), (TPoint{50, 40}));
}

TEST(MenuBar, TheMouseOpensMenusAndRunsItemsAfterTheyClose)
{
    struct Case {
        const char* Name;
        std::function<void(TMenuScene&)> Do;
        TLog Ran;
        std::vector<std::string> Open; // the open windows as "caption:selected"
    };
    const Case cases[] = {
        {"a click on the bar drops its menu", [](TMenuScene& s) { s.ClickBar(s.File); }, {}, {"&File:-1"}},
        {"a click on an item runs it once the menu closed",
         [](TMenuScene& s) {
             s.ClickBar(s.File);
             s.ClickItem(0, 1);
         },
         {"&Open"},
         {}},
        {"hovering selects and opens a submenu to the side",
         [](TMenuScene& s) {
             // Index 3 is Recent: the separator at 2 counts as an index too. The submenu opens
             // with nothing selected, hence -1.
             s.ClickBar(s.File);
             s.HoverItem(0, 3);
         },
         {},
         {"&File:3", "&Recent:-1"}},
        {"an item of a submenu runs",
         [](TMenuScene& s) {
             s.ClickBar(s.File);
             s.HoverItem(0, 3);
             s.ClickItem(1, 1);
         },
         {"&2 b.gb"},
         {}},
        {"a disabled item and a separator do nothing",
         [](TMenuScene& s) {
             // Clicking the disabled Undo leaves Edit open, so the second click on the bar closes
             // it. File is then opened and its separator clicked, which leaves File open with
             // nothing selected.
             s.ClickBar(s.Edit);
             s.ClickItem(0, 0);
             s.ClickBar(s.Edit);
             s.ClickBar(s.File);
             s.ClickItem(0, 2);
         },
         {},
         {"&File:-1"}},
        {"a press on the open bar item closes its menu",
         [](TMenuScene& s) {
             s.ClickBar(s.File);
             s.ClickBar(s.File);
         },
         {},
         {}},
        {"moving along the bar switches menus",
         [](TMenuScene& s) {
             // With one menu open, moving to another bar item is enough to switch; no click is
             // needed.
             s.ClickBar(s.File);
             pt::MouseMove(*s.Form, s.OnBar(s.Edit));
         },
         {},
         {"&Edit:-1"}},
        {"a click outside closes everything",
         [](TMenuScene& s) {
             s.ClickBar(s.File);
             s.HoverItem(0, 3);
             pt::Click(*s.Form, {300, 200});
         },
         {},
         {}},
        {"a bar item without items runs when clicked", [](TMenuScene& s) { s.ClickBar(s.Help); }, {"&Help"}, {}},
        {"press on the bar, drag to an item, release",
         [](TMenuScene& s) {
             // The menu opens on the press already, so its window exists before the release. The
             // move goes to that window with the left button still held, and the release there
             // runs the item.
             pt::MouseDown(*s.Form, s.OnBar(s.File));
             TMenuWindow& w = s.Level(0);
             pt::MouseMove(w, TMenuScene::ItemCentre(w, 0), ssLeft);
             pt::MouseUp(w, TMenuScene::ItemCentre(w, 0));
         },
         {"&New"},
         {}},
    };
    for (const Case& c : cases) {
        TMenuScene s;
        c.Do(s);
        pt::PumpUntilIdle();
        EXPECT_EQ(s.Log, c.Ran) << c.Name;
        EXPECT_EQ(s.OpenCaptions(), c.Open) << c.Name;
        // Whether a menu counts as open must agree with whether it has windows in these cases.
        // Keyboard use can leave the bar selected with no window, which is tested apart.
        EXPECT_EQ(GetOpenMenu() != nullptr, !c.Open.empty()) << c.Name;
    }
}

TEST(MenuBar, DropDownsAndSubmenusLieBelowAndBesideTheirItems)
{
    TMenuScene s;
    pt::TSnapshotOnFailure snapshot(*s.Form);
    s.ClickBar(s.Edit);
    TMenuWindow& edit = s.Level(0);
    TRect item = s.BarRect(s.Edit);
    // The window hangs from the lower left corner of its bar item: the form's place on the screen,
    // 50,40, plus the item's Left and Bottom.
    EXPECT_EQ(edit.GetBoundsRect().TopLeft(), (TPoint{50 + item.Left, 40 + item.Bottom}));
    const THeadlessBackend::TWindow* w = pt::Headless().FindWindow(edit.GetHandle());
    ASSERT_NE(w, nullptr);
    // The drop-down is a popup window owned by the form, and the form stays the active one while
    // the menu is open.
    EXPECT_TRUE(w->Popup && w->Visible);
    EXPECT_EQ(w->Owner, s.Form->GetHandle());
    EXPECT_EQ(Screen->GetActiveForm(), s.Form.get());

    // As wide as the widest caption in the menu font, with room for marks on both sides.
    TCanvas measure;
    GetMenuFont(measure.Font);
    int32_t widest = 0;
    for (const char* caption : {"Undo", "Cut", "Copy"})
        widest = std::max(widest, measure.TextWidth(caption));
    // The width follows the widest of the three captions without their ampersands. No item of Edit
    // has a shortcut, so nothing is added for one.
    EXPECT_EQ(edit.GetWidth(), 6 + 34 + widest);
    // The pressed bar item is drawn sunken, the items on the menu colour, the hovered one
    // highlighted.
    EXPECT_EQ(pt::ShownPixelAt(*s.Form, item.Left, item.Top), ColorToRGB(clBtnShadow));
    s.HoverItem(0, 1);
    TRect cut = edit.GetItemRect(1);
    EXPECT_EQ(pt::ShownPixelAt(edit, cut.Left + 1, cut.Top + 1), ColorToRGB(clHighlight));
    // Undo is the control sample: it is not hovered, so its background must be the plain menu
    // colour.
    TRect undo = edit.GetItemRect(0);
    EXPECT_EQ(pt::ShownPixelAt(edit, undo.Left + 1, undo.Top + 1), ColorToRGB(clMenu));

    // This replaces Edit's window by File's, so the reference edit must not be used from here on.
    pt::MouseMove(*s.Form, s.OnBar(s.File));
    s.HoverItem(0, 3);
    TMenuWindow& file = s.Level(0);
    TMenuWindow& recent = s.Level(1);
    // The submenu overlaps its parent by 3 pixels, and it starts 3 above the item that opened it.
    EXPECT_EQ(recent.GetLeft(), file.GetLeft() + file.GetWidth() - 3);
    EXPECT_EQ(recent.GetTop(), file.GetTop() + file.GetItemRect(3).Top - 3);

    // At the right edge of the screen the submenu opens to the left instead.
    CloseOpenMenu();
    // With the form 120 pixels from the right edge the submenu has no room there. Opening to the
    // left is the mirror image, with the same overlap of 3: Left + 3 less the submenu's own width.
    s.Form->SetLeft(Screen->GetWidth() - 120);
    s.ClickBar(s.File);
    s.HoverItem(0, 3);
    EXPECT_EQ(s.Level(1).GetLeft(), s.Level(0).GetLeft() + 3 - s.Level(1).GetWidth());
}

TEST(MenuBar, TheKeyboardOpensMovesRunsAndClosesOneLevelAtATime)
{
    struct Case {
        const char* Name;
        std::vector<std::pair<uint16_t, TShiftState>> Keys;
        TLog Ran;
        std::vector<std::string> Open;
    };
    // A menu opened by key starts with its first item selected. Down goes 0, 1, 3 past the
    // separator at 2, and Up goes from 0 round to 4. Left from File wraps to Help, which has no
    // items and so shows no window; after F10 the same step lets Enter run Help. Pressing U
    // selects the disabled Undo, and neither that nor Enter runs it or closes the menu.
    const Case cases[] = {
        {"Alt+F opens File with its first item", {{'F', ssAlt}}, {}, {"&File:0"}},
        {"Down skips the separator", {{'F', ssAlt}, {VK_DOWN, 0}, {VK_DOWN, 0}}, {}, {"&File:3"}},
        {"Up wraps to the last item", {{'F', ssAlt}, {VK_UP, 0}}, {}, {"&File:4"}},
        {"Enter runs the selected item", {{'F', ssAlt}, {VK_DOWN, 0}, {VK_RETURN, 0}}, {"&Open"}, {}},
        {"Right opens a submenu", {{'F', ssAlt}, {'R', 0}, {VK_DOWN, 0}}, {}, {"&File:3", "&Recent:1"}},
        {"Escape closes the submenu only", {{'F', ssAlt}, {'R', 0}, {VK_ESCAPE, 0}}, {}, {"&File:3"}},
        {"Escape twice leaves the bar selected, three times ends",
         {{'F', ssAlt}, {VK_ESCAPE, 0}, {VK_ESCAPE, 0}},
         {},
         {}},
        // Disabled items are selectable, as on the window system's menus; they only do not run.
        {"Right on a plain item moves to the next menu", {{'F', ssAlt}, {VK_RIGHT, 0}}, {}, {"&Edit:0"}},
        {"Left moves to the previous menu, wrapping", {{'F', ssAlt}, {VK_LEFT, 0}}, {}, {}},
        {"an accelerator runs its item", {{'E', ssAlt}, {'T', 0}}, {"Cu&t"}, {}},
        {"an accelerator in a submenu", {{'F', ssAlt}, {'R', 0}, {'2', 0}}, {"&2 b.gb"}, {}},
        {"a disabled item does not run", {{'E', ssAlt}, {'U', 0}, {VK_RETURN, 0}}, {}, {"&Edit:0"}},
        {"F10 selects the bar, Down opens it", {{VK_F1 + 9, 0}, {VK_DOWN, 0}}, {}, {"&File:0"}},
        {"F10 then Enter on a command of the bar", {{VK_F1 + 9, 0}, {VK_LEFT, 0}, {VK_RETURN, 0}}, {"&Help"}, {}},
        {"a shortcut runs its item with no menu open", {{'N', ssCtrl}}, {"&New"}, {}},
        {"Alt with a letter no item has does nothing", {{'Q', ssAlt}}, {}, {}},
    };
    for (const Case& c : cases) {
        TMenuScene s;
        // Keys go to the form in each case, also while a menu window is open, as the form keeps
        // the focus.
        for (auto [key, shift] : c.Keys)
            pt::Key(*s.Form, key, shift);
        EXPECT_EQ(s.Log, c.Ran) << c.Name;
        EXPECT_EQ(s.OpenCaptions(), c.Open) << c.Name;
    }
    // After one Escape from an open menu the bar item stays selected (raised), the menu gone.
    TMenuScene s;
    pt::Key(*s.Form, 'F', ssAlt);
    pt::Key(*s.Form, VK_ESCAPE);
    // A selected bar still counts as an open menu although no window is left, so code that asks
    // whether a menu is active must not look at the windows alone.
    EXPECT_EQ(GetOpenMenu(), s.Menu);
    EXPECT_TRUE(GetOpenMenuWindows().empty());
    pt::PumpUntilIdle();
    TRect file = s.BarRect(s.File);
    // The light top left edge marks the item as raised; with its menu open the same pixel has the
    // shadow colour.
    EXPECT_EQ(pt::ShownPixelAt(*s.Form, file.Left, file.Top), ColorToRGB(clBtnHighlight));
}

TEST(PopupMenu, OpensAtAScreenPointOrOnARightClick)
{
    TLog log;
    auto form = pt::CreateForm(300, 200);
    form->SetBounds(100, 100, 300, 200);
    auto* menu = new TPopupMenu(form.get());
    NewItem(*menu->GetItems(), "&Cut", &log);
    NewItem(*menu->GetItems(), "&Paste", &log);
    int32_t popups = 0;
    // Counts the event only if the menu itself is the sender, so a wrong sender shows up as a
    // missing popup.
    menu->OnPopup = [&](TObject* sender) { popups += sender == menu; };
    auto* panel = new TCustomControl(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(10, 10, 100, 100);
    auto* inner = new TCustomControl(form.get());
    inner->SetParent(panel);
    inner->SetBounds(10, 10, 20, 20);
    // Just the panel has the menu; inner has none, which makes the right click below look further
    // up.
    panel->SetPopupMenu(menu);

    // Popup takes screen coordinates, unlike the clicks, which are given in the pixels of their
    // control.
    menu->Popup(400, 300);
    EXPECT_EQ(popups, 1);
    ASSERT_EQ(GetOpenMenuWindows().size(), 1u);
    EXPECT_EQ(GetOpenMenuWindows()[0]->GetBoundsRect().TopLeft(), (TPoint{400, 300}));
    CloseOpenMenu();

    // A right click on a control without a menu opens its parent's, at the pointer.
    pt::Click(*inner, {5, 6}, mbRight);
    EXPECT_EQ(popups, 2);
    // PopupComponent names the control that was clicked, not the panel whose menu was used, so a
    // handler can tell where the request came from.
    EXPECT_EQ(menu->PopupComponent, inner);
    ASSERT_EQ(GetOpenMenuWindows().size(), 1u);
    TMenuWindow& w = *GetOpenMenuWindows()[0];
    EXPECT_EQ(w.GetBoundsRect().TopLeft(), inner->ClientToScreen({5, 6}));
    pt::Click(w, {w.GetItemRect(1).Left + 5, w.GetItemRect(1).Top + 3});
    EXPECT_EQ(log, TLog{"&Paste"});

    // Near the bottom right corner it opens up and to the left of the point.
    const TPoint corner{Screen->GetWidth() - 5, Screen->GetHeight() - 5};
    menu->Popup(corner.X, corner.Y);
    TMenuWindow& flipped = *GetOpenMenuWindows()[0];
    EXPECT_EQ(flipped.GetBoundsRect().Right, corner.X);
    EXPECT_EQ(flipped.GetBoundsRect().Bottom, corner.Y);

    // AutoPopup off: a right click opens nothing; freeing the menu unhooks the control.
    CloseOpenMenu();
    menu->AutoPopup = false;
    pt::Click(*panel, {50, 50}, mbRight);
    EXPECT_EQ(GetOpenMenu(), nullptr);
    delete menu;
    EXPECT_EQ(panel->GetPopupMenu(), nullptr);
    // The panel's link is gone, so this click must pass without touching the freed menu.
    pt::Click(*panel, {50, 50}, mbRight);
}

TEST(Menus, ChangingOrFreeingAnOpenMenuIsSafe)
{
    struct Case {
        const char* Name;
        std::function<void(TMenuScene&)> Do;
    };
    // The scene is set up with File and its Recent submenu open, two windows. The cases pull away
    // something that these windows depend on, from a single item up to the form, and both must be
    // gone right afterwards.
    const Case cases[] = {
        {"removing an item of the open menu closes it", [](TMenuScene& s) { delete s.File->GetItems(1); }},
        {"removing the open submenu", [](TMenuScene& s) { delete s.Recent; }},
        {"freeing the open menu", [](TMenuScene& s) { delete s.Menu; }},
        {"freeing the form", [](TMenuScene& s) { s.Form.reset(); }},
        {"hiding the form", [](TMenuScene& s) { s.Form->Hide(); }},
        {"taking the menu off the form", [](TMenuScene& s) { s.Form->SetMenu(nullptr); }},
    };
    for (const Case& c : cases) {
        TMenuScene s;
        s.ClickBar(s.File);
        s.HoverItem(0, 3);
        ASSERT_EQ(GetOpenMenuWindows().size(), 2u) << c.Name;
        c.Do(s);
        EXPECT_EQ(GetOpenMenu(), nullptr) << c.Name;
        EXPECT_TRUE(GetOpenMenuWindows().empty()) << c.Name;
        // One case frees the form itself. For the others, a key and a click afterwards show that
        // the form still takes input with the menu gone.
        if (s.Form) {
            pt::Key(*s.Form, VK_DOWN);
            pt::Click(*s.Form, {10, 10});
        }
    }
    // A look change keeps it open and shows it.
    TMenuScene s;
    s.ClickBar(s.File);
    s.File->GetItems(1)->SetCaption("&Open a much longer caption...");
    EXPECT_EQ(s.OpenCaptions(), std::vector<std::string>{"&File:-1"});
    TCanvas measure;
    GetMenuFont(measure.Font);
    // The longest caption and the longest shortcut set the width together, even though they belong
    // to different items: the caption is Open's and Ctrl+N is New's.
    EXPECT_EQ(s.Level(0).GetWidth(),
              6 + 34 + measure.TextWidth("Open a much longer caption...") + 16 + measure.TextWidth("Ctrl+N"));
}

TEST(Menus, AnItemMayRebuildOrFreeItsMenuInsideItsOwnOnClick)
{
    // Like a recent-files list: the clicked entry is replaced by new ones.
    TMenuScene s;
    TLog seen;
    TMenuItem* entry = s.Recent->GetItems(0);
    // This replaces the logging handler from NewItem, so the entry writes to seen and not to the
    // scene's log.
    entry->OnClick = [&](TObject* sender) {
        seen.push_back(static_cast<TMenuItem*>(sender)->GetCaption());
        // The item goes in the middle of its own OnClick. After this line sender is not used
        // again, and the new entry is read through Recent instead.
        s.Recent->Clear(); // frees the sender
        NewItem(*s.Recent, "&1 c.gb", &s.Log);
        seen.push_back(s.Recent->GetItems(0)->GetCaption());
    };
    s.ClickBar(s.File);
    s.HoverItem(0, 3);
    s.ClickItem(1, 0);
    EXPECT_EQ(seen, (TLog{"&1 a.gb", "&1 c.gb"}));

    // Goes one step further: the handler frees the whole menu, including the bar item that is
    // being run. The form must have let go of the menu afterwards.
    s.Help->OnClick = [&](TObject*) { delete s.Menu; };
    s.ClickBar(s.Help);
    EXPECT_EQ(s.Form->GetMenu(), nullptr);

    // A command posted for an item freed before it ran does nothing.
    TMenuScene t;
    t.ClickBar(t.File);
    t.ClickItem(0, 0);
    EXPECT_EQ(t.Log, TLog{"&New"});
    // The number is taken while the item still exists. Once the item is freed the lookup must give
    // nullptr, so a late command finds no item to run.
    uint16_t gone = t.File->GetItems(1)->GetCommand();
    delete t.File->GetItems(1);
    EXPECT_EQ(FindMenuCommand(gone), nullptr);
}

TEST(Menus, OpeningAMenuClosesAnOpenPopupAndAModalFormClosesTheMenu)
{
    TMenuScene s;
    auto* popup = new TPopupWindow(s.Form.get());
    popup->SetBounds(0, 0, 20, 20);
    // A popup window that belongs to no menu is up first, and opening File by key must hide it.
    popup->Popup({300, 300});
    pt::Key(*s.Form, 'F', ssAlt);
    EXPECT_FALSE(popup->GetVisible());
    ASSERT_EQ(s.OpenCaptions(), std::vector<std::string>{"&File:0"});

    TForm dialog(nullptr);
    std::vector<std::string> during;
    // Set up before ShowModal, which does not return until the dialog has a result. The callback
    // runs while the dialog waits, notes which menus are open at that moment, and then ends the
    // dialog by setting ModalResult.
    pt::WhenWaiting([&](TCustomForm& active) {
        during = s.OpenCaptions();
        active.ModalResult = mrOk;
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    // The list was taken while the dialog was up, so it shows that the menu had closed by then and
    // not merely when the dialog ended.
    EXPECT_TRUE(during.empty());
    EXPECT_EQ(GetOpenMenu(), nullptr);
}
