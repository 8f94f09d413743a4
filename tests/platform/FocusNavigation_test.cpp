/*
 * Checks where the focus goes on Tab, arrow keys and Alt with a letter, and which keys a control
 * keeps for itself. TFocusScene builds a form of TKeyTaker controls from a table; a test focuses
 * one, sends keys through the form and compares the names of the focused controls, or what
 * OnKeyDown saw. The table-driven tests build a fresh scene for each walk or key, because
 * navigation leaves the focus moved.
 */
#include <platform/testing/Testing.h>
#include <platform/ui/CustomControl.h>
#include <platform/ui/Label.h>
#include <platform/ui/MenuTracker.h>
#include <platform/ui/Menus.h>
#include <platform/ui/Panel.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace platform;
namespace pt = platform::testing;

namespace {

// A windowed control that answers WM_GETDLGCODE with the keys it wants for itself.
class TKeyTaker : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // DLGC_ flags; 0 claims no key, so Tab and the arrows are left to navigation.
    uint32_t DialogCode = 0;
    // Messages other than the query must reach the base class, or the control would lose its
    // normal handling of focus and keys.
    void Dispatch(TMessage& m) override
    {
        if (m.Msg == WM_GETDLGCODE)
            m.Result = DialogCode;
        else
            TCustomControl::Dispatch(m);
    }
};

// A form whose windowed controls are made from a table: name, parent ("" for the form), tab
// stop, and what else is done to them.
struct TFocusScene {
    struct TItem {
        const char* Name;
        const char* Parent;
        bool TabStop;
        bool Enabled = true;
        bool Visible = true;
    };
    std::unique_ptr<TForm> Form = pt::CreateForm(400, 300);
    // Plain pointers for lookup by name; the scene does not delete them itself.
    std::map<std::string, TKeyTaker*> Controls;

    explicit TFocusScene(const std::vector<TItem>& items)
    {
        int32_t left = 0;
        for (const TItem& item : items) {
            auto* c = new TKeyTaker(Form.get());
            c->SetName(item.Name);
            // at throws for an unknown name, so a parent must stand before its children in the
            // table.
            TWinControl* parent = *item.Parent ? static_cast<TWinControl*>(Controls.at(item.Parent)) : Form.get();
            c->SetParent(parent);
            c->SetBounds(left++ * 3, 0, 100, 100);
            c->TabStop = item.TabStop;
            c->SetEnabled(item.Enabled);
            c->SetVisible(item.Visible);
            Controls[item.Name] = c;
        }
    }
    std::string FocusedName() const
    {
        TWinControl* active = Form->GetActiveControl();
        return active ? active->GetName() : "";
    }
    // Presses Key Count times and lists where the focus was after each press.
    std::vector<std::string> Walk(uint16_t Key, TShiftState Shift, int32_t Count)
    {
        std::vector<std::string> seen;
        for (int32_t i = 0; i < Count; ++i) {
            pt::Key(*Form, Key, Shift);
            seen.push_back(FocusedName());
        }
        return seen;
    }
};

using TNames = std::vector<std::string>;

} // namespace

TEST(FocusNavigation, TabVisitsTheTabStopsInTabOrderIntoNestedWindowsAndWraps)
{
    struct Case {
        const char* Name;
        std::vector<TFocusScene::TItem> Items;
        // Runs after the controls exist and before the focus is set. It is a plain function
        // pointer, so the lambdas cannot capture.
        void (*Arrange)(TFocusScene&);
        const char* Start; // "" for none
        TNames Forward, Backward;
    };
    auto none = [](TFocusScene&) {};
    // The lists begin with the focus after the first press, not with Start. In the panel case Tab
    // from A gives P1, P2, B and then A again, as P itself is no stop; Shift+Tab runs the same
    // ring backwards. SetTabOrder(0) moves C to the front, making the ring C, A, B, so Tab from C
    // gives A.
    const Case cases[] = {
        {"creation order, wrapping",
         {{"A", "", true}, {"B", "", true}, {"C", "", true}},
         none,
         "A",
         {"B", "C", "A", "B"},
         {"C", "B", "A", "C"}},
        {"not tab stops, disabled and hidden ones are skipped",
         {{"A", "", true}, {"B", "", false}, {"C", "", true, false}, {"D", "", true, true, false}, {"E", "", true}},
         none,
         "A",
         {"E", "A"},
         {"E", "A"}},
        {"into a panel that is no tab stop, and out again",
         {{"A", "", true}, {"P", "", false}, {"P1", "P", true}, {"P2", "P", true}, {"B", "", true}},
         none,
         "A",
         {"P1", "P2", "B", "A"},
         {"B", "P2", "P1", "A"}},
        {"a container that is a tab stop comes before what it holds",
         {{"P", "", true}, {"P1", "P", true}, {"B", "", true}},
         none,
         "B",
         {"P", "P1", "B"},
         {"P1", "P", "B"}},
        {"a disabled container hides its children",
         {{"A", "", true}, {"P", "", false, false}, {"P1", "P", true}, {"B", "", true}},
         none,
         "A",
         {"B", "A"},
         {"B", "A"}},
        {"TabOrder reorders",
         {{"A", "", true}, {"B", "", true}, {"C", "", true}},
         [](TFocusScene& s) { s.Controls.at("C")->SetTabOrder(0); },
         "C",
         {"A", "B", "C"},
         {"B", "A", "C"}},
        {"nothing focused yet: the first or the last",
         {{"A", "", true}, {"B", "", true}},
         none,
         "",
         {"A", "B"},
         {"B", "A"}},
        {"a focused control that is no tab stop starts from its place",
         {{"A", "", true}, {"B", "", false}, {"C", "", true}},
         none,
         "B",
         {"C", "A"},
         {"A", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (bool forward : {true, false}) {
            TFocusScene s(c.Items);
            c.Arrange(s);
            // With an empty Start the test focuses nothing, so the first Tab takes A and the first
            // Shift+Tab takes B.
            if (*c.Start)
                s.Controls.at(c.Start)->SetFocus();
            const TNames& expected = forward ? c.Forward : c.Backward;
            // The expected list sets the number of presses, so one as long as the ring also tests
            // the wrap.
            EXPECT_EQ(s.Walk(VK_TAB, forward ? 0 : ssShift, static_cast<int32_t>(expected.size())), expected)
                << (forward ? "Tab" : "Shift+Tab");
        }
    }
}

TEST(FocusNavigation, ArrowsMoveAmongTheSiblingsOfTheFocusedControl)
{
    // A, P, P2 and B are no tab stops, yet the arrows reach them. Off is a tab stop but disabled,
    // so it is passed over and B leads back to A.
    const std::vector<TFocusScene::TItem> items = {
        {"A", "", false},   {"P", "", false}, {"P1", "P", true},
        {"P2", "P", false}, {"B", "", false}, {"Off", "", true, false},
    };
    struct Case {
        const char* Start;
        uint16_t Key;
        TNames Seen;
    };
    // Right and Down go forward, Left and Up go back: from B, Left gives P, then A, and then wraps
    // to B.
    const Case cases[] = {
        {"A", VK_RIGHT, {"P", "B", "A"}}, // the panel's children are not its siblings
        {"A", VK_DOWN, {"P", "B", "A"}},  {"B", VK_LEFT, {"P", "A", "B"}},
        {"B", VK_UP, {"P", "A", "B"}},    {"P1", VK_DOWN, {"P2", "P1"}}, // inside the panel, tab stops or not
    };
    for (const Case& c : cases) {
        TFocusScene s(items);
        s.Controls.at(c.Start)->SetFocus();
        EXPECT_EQ(s.Walk(c.Key, 0, static_cast<int32_t>(c.Seen.size())), c.Seen) << c.Start << " " << c.Key;
    }
}

TEST(FocusNavigation, AControlThatWantsTheKeysKeepsThemAndCtrlTabDoesNotNavigate)
{
    struct Case {
        const char* Name;
        uint32_t DialogCode;
        uint16_t Key;
        TShiftState Shift;
        const char* FocusedAfter;
        uint16_t KeySeen; // the control's OnKeyDown; 0 for none
    };
    // Focus and key are checked together: a key used for navigation moves the focus to B and is
    // not seen by A, while a key that is kept leaves the focus and arrives in OnKeyDown.
    // DLGC_WANTARROWS covers the arrows alone, so Tab still moves on.
    const Case cases[] = {
        {"Tab navigates", 0, VK_TAB, 0, "B", 0},
        {"DLGC_WANTTAB keeps Tab", DLGC_WANTTAB, VK_TAB, 0, "A", VK_TAB},
        {"DLGC_WANTTAB keeps Shift+Tab", DLGC_WANTTAB, VK_TAB, ssShift, "A", VK_TAB},
        {"DLGC_WANTARROWS keeps arrows", DLGC_WANTARROWS, VK_RIGHT, 0, "A", VK_RIGHT},
        {"DLGC_WANTARROWS leaves Tab", DLGC_WANTARROWS, VK_TAB, 0, "B", 0},
        {"DLGC_WANTALLKEYS keeps both", DLGC_WANTALLKEYS, VK_DOWN, 0, "A", VK_DOWN},
        {"Ctrl+Tab is no navigation", 0, VK_TAB, ssCtrl, "A", VK_TAB},
        {"other keys reach the control", 0, 'Q', 0, "A", 'Q'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFocusScene s({{"A", "", true}, {"B", "", true}});
        TKeyTaker* a = s.Controls.at("A");
        a->DialogCode = c.DialogCode;
        uint16_t seen = 0;
        a->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { seen = key; };
        a->SetFocus();
        pt::Key(*s.Form, c.Key, c.Shift);
        EXPECT_EQ(s.FocusedName(), c.FocusedAfter);
        EXPECT_EQ(seen, c.KeySeen);
    }
}

TEST(FocusNavigation, FindNextControlCanKeepToTheChildrenOfOneWindow)
{
    TFocusScene s({{"A", "", true}, {"P", "", true}, {"P1", "P", true}, {"B", "", true}});
    TWinControl* p = s.Controls.at("P");
    // The last argument restricts the search to direct children: without it P leads into P1, with
    // it P leads on to B.
    EXPECT_EQ(s.Form->FindNextControl(p, true, true), s.Controls.at("P1"));
    EXPECT_EQ(s.Form->FindNextControl(p, true, true, true), s.Controls.at("B"));
    // Backwards from A, the first child, the search wraps round to B, the last.
    EXPECT_EQ(s.Form->FindNextControl(s.Controls.at("A"), false, true, true), s.Controls.at("B"));
    // A null start going forward begins at the first child of the window that is asked.
    EXPECT_EQ(p->FindNextControl(nullptr, true, true, true), s.Controls.at("P1"));
    EXPECT_EQ(s.Controls.at("P1")->FindNextControl(nullptr, true, false), nullptr); // no children
}

TEST(FocusNavigation, AltWithALabelsAcceleratorFocusesBeforeTheMenuBarTakesTheKey)
{
    TFocusScene s({{"Edit", "", true}, {"Other", "", true}});
    auto* menu = new TMainMenu(s.Form.get());
    for (const char* caption : {"&File", "&Help"}) {
        auto* item = new TMenuItem(menu);
        item->SetCaption(caption);
        menu->GetItems()->Add(item);
    }
    s.Form->SetMenu(menu);
    auto* label = new TLabel(s.Form.get());
    label->SetParent(s.Form.get());
    // This label and the &File menu item both claim F, so the first key press below shows which of
    // them is served first.
    label->SetCaption("&File name");
    label->SetFocusControl(s.Controls.at("Edit"));
    // Starting elsewhere makes the move to Edit visible.
    s.Controls.at("Other")->SetFocus();
    pt::Key(*s.Form, 'F', ssAlt);
    EXPECT_EQ(s.FocusedName(), "Edit");
    EXPECT_EQ(GetOpenMenu(), nullptr);
    pt::Key(*s.Form, 'H', ssAlt); // no label has it: the bar's
    EXPECT_NE(GetOpenMenu(), nullptr);
    // The open menu is reached through a free function, not through the form, so it is closed here
    // rather than left for later tests.
    CloseOpenMenu();
}
