/*
 * Tests the combo box by sending mouse and keyboard input through the headless backend and then
 * checking its state, its events and its painted pixels. TComboScene builds a form with a combo
 * box and a second control that takes the focus, so that gaining focus can be seen.
 * TRecordingCombo instead notes what an owner-drawn entry is given before it paints. Painting is
 * deferred, so the tests pump the message queue before they read pixels. A list window exists only
 * after the combo box has been opened once, and it stays, hidden, after closing.
 */
#include <platform/graphics/Gdi.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Application.h>
#include <platform/ui/ComboBox.h>
#include <platform/ui/CustomControl.h>
#include <platform/ui/Popup.h>
#include <platform/ui/Screen.h>
#include <platform/ui/System.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;
namespace pt = platform::testing;

namespace {

// The tests rely on the order and the number: "Charlie" is entry 2, and 5 is the last index.
const char* const Names[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"};

// A form at (100, 50) with a combo box of six entries at (20, 30), 120 wide, and a second
// control that has the focus; OnChange and OnDropDown are counted.
struct TComboScene {
    // Declared first, because the two controls below are constructed with it as their owner. The
    // form frees them, which is why the scene keeps plain pointers.
    std::unique_ptr<TForm> Form = pt::CreateForm(300, 200);
    TComboBox* Combo = new TComboBox(Form.get());
    TCustomControl* Other = new TCustomControl(Form.get());
    int32_t Changes = 0;
    int32_t DropDowns = 0;
    explicit TComboScene(TComboBoxStyle style = csDropDownList)
    {
        Form->SetBounds(100, 50, 300, 200);
        Combo->SetParent(Form.get());
        Combo->SetStyle(style);
        // The height of 0 is not kept: the combo box sets its own from the item height.
        Combo->SetBounds(20, 30, 120, 0);
        for (const char* n : Names)
            Combo->GetItems().Add(n);
        // The handlers capture this, so a scene must stay where it was made and not be copied.
        Combo->OnChange = [this](TObject*) { ++Changes; };
        Combo->OnDropDown = [this](TObject*) { ++DropDowns; };
        Other->SetParent(Form.get());
        Other->SetBounds(200, 150, 40, 20);
        Other->TabStop = true;
        Other->SetFocus();
        // Handles the messages left from the setup, so that a test begins with a settled form.
        pt::PumpUntilIdle();
    }
    // Dereferences the list without a check: call it only after the combo box has been opened. It
    // remains valid once the list is closed.
    TPopupWindow& List() { return *Combo->GetDropDownList(); }
    // The middle of entry Index in the open list's client pixels (the list scrolled to the top).
    TPoint Entry(int32_t Index) const { return {10, Index * Combo->GetItemHeight() + Combo->GetItemHeight() / 2}; }
};

// Right and Bottom are outside the area counted. The colour is compared with real pixel values, so
// a system colour must go through ColorToRGB first.
int32_t CountPixels(TControl& c, const TRect& r, TColor color)
{
    int32_t n = 0;
    for (int32_t y = r.Top; y < r.Bottom; ++y)
        for (int32_t x = r.Left; x < r.Right; ++x)
            n += pt::PixelAt(c, x, y) == color;
    return n;
}

// Records every entry drawn; Clears the focus flag first when ClearFocus is set, as a
// descendant may before the platform's handling.
class TRecordingCombo : public TCustomComboBox {
public:
    // One drawn entry with the brush and text colours the canvas already had when DrawItem was
    // called.
    struct TDrawn {
        int32_t Index;
        TRect Rect;
        TOwnerDrawState State;
        TColor Brush;
        TColor Text;
    };
    using TCustomComboBox::TCustomComboBox;
    std::vector<TDrawn> Drawn;
    bool ClearFocus = false;
    TColor Fill = clNone; // fills each entry with this colour when set

protected:
    void CNDrawItem(TWMDrawItem& m) override
    {
        // The flag has to go before the inherited call, since that is where the state is turned
        // into drawing and the focus rectangle.
        if (ClearFocus)
            m.DrawItemStruct->itemState &= ~ODS_FOCUS;
        TCustomComboBox::CNDrawItem(m);
    }
    void DrawItem(int32_t index, const TRect& r, TOwnerDrawState state) override
    {
        // Recorded before the fill below changes the brush, so the entry shows the colours the
        // platform prepared.
        Drawn.push_back({index, r, state, GetCanvas().Brush.Color, GetCanvas().Font.GetColor()});
        if (Fill != clNone) {
            GetCanvas().Brush.Color = Fill;
            GetCanvas().FillRect(r);
        }
    }
};

} // namespace

TEST(ComboBox, ClosedItShowsTheChosenEntryInASunkenFieldBesideItsButton)
{
    TComboScene s;
    pt::TSnapshotOnFailure snapshot(*s.Form);
    TComboBox& c = *s.Combo;
    // The height is the item height and 3 pixels above and below it.
    EXPECT_EQ(c.GetHeight(), c.GetItemHeight() + 6);
    EXPECT_EQ(c.GetItemIndex(), -1);
    EXPECT_EQ(c.DropDownCount, 8);
    TRect field = c.GetFieldRect();
    TRect button = c.GetButtonRect();
    // The sunken edge takes 2 pixels on each side, so in a width of 120 the button ends at 118 and
    // begins one scroll bar's width to the left of that.
    EXPECT_EQ(button, Rect(120 - 2 - GetSystemMetrics(SM_CXVSCROLL), 2, 118, c.GetHeight() - 2));
    EXPECT_EQ(pt::PixelAt(c, 0, 0), ColorToRGB(clBtnShadow)); // the sunken edge
    EXPECT_EQ(pt::PixelAt(c, 119, c.GetHeight() - 1), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(pt::PixelAt(c, field.Left + 1, field.Top + 1), ColorToRGB(clWindow));
    EXPECT_EQ(pt::PixelAt(c, button.Left + 2, button.Top + 2), ColorToRGB(clBtnFace));

    c.SetItemIndex(2);
    pt::PumpUntilIdle();
    TCanvas& canvas = c.GetCanvas();
    // The text must be measured in the font the combo box draws with, or the box below would not
    // match the painted letters.
    canvas.Font.Assign(c.GetFont());
    TSize text = canvas.TextExtent("Charlie");
    // The text starts 2 pixels into the field and is centred vertically. The two counts that
    // follow require text pixels inside this box and none to its right.
    TRect box = Bounds(field.Left + 2, field.Top + (field.Height() - text.cy) / 2, text.cx, text.cy);
    EXPECT_GT(CountPixels(c, box, ColorToRGB(clWindowText)), 0);
    EXPECT_EQ(CountPixels(c, {box.Right, field.Top, field.Right, field.Bottom}, ColorToRGB(clWindowText)), 0);
    EXPECT_EQ(s.Changes, 0); // chosen by the program

    // Focused, the field is highlighted and carries a dotted focus rectangle.
    c.SetFocus();
    pt::PumpUntilIdle();
    const TColor highlight = ColorToRGB(clHighlight);
    // The focus rectangle inverts every other pixel: the corner is the highlight colour with all
    // bits flipped, the pixel beside it is left alone.
    EXPECT_EQ(pt::PixelAt(c, field.Left + 1, field.Top), highlight);
    EXPECT_EQ(pt::PixelAt(c, field.Left, field.Top), highlight ^ 0xFFFFFF);
    EXPECT_GT(CountPixels(c, box, ColorToRGB(clHighlightText)), 0);
}

TEST(ComboBox, TheMouseOpensChoosesAndCloses)
{
    enum TGesture : uint8_t { OpenOnly, ClickEntry, DragToEntry, ClickComboAgain, ClickOutside, ClickChosen, Hover };
    struct Case {
        const char* Name;
        TGesture Gesture;
        int32_t Chosen; // ItemIndex afterwards (it starts at 1)
        int32_t Changes;
        bool Open;
    };
    const Case cases[] = {
        {"a click on the button opens", OpenOnly, 1, 0, true},
        {"a click on an entry chooses it", ClickEntry, 3, 1, false},
        {"a drag from the field to an entry chooses it", DragToEntry, 4, 1, false},
        {"a second click on the combo box closes", ClickComboAgain, 1, 0, false},
        {"a click outside closes", ClickOutside, 1, 0, false},
        {"choosing the chosen entry changes nothing", ClickChosen, 1, 0, false},
        {"hovering moves only the highlight", Hover, 1, 0, true},
    };
    for (const Case& k : cases) {
        // Each case gets its own scene, so counters, focus and an open list do not carry over.
        TComboScene s;
        pt::TSnapshotOnFailure snapshot(*s.Form);
        TComboBox& c = *s.Combo;
        c.SetItemIndex(1);
        const TPoint button{c.GetButtonRect().Left + 4, 5};
        int32_t otherPresses = 0;
        // Counts presses that reach the other control, to tell whether the closing click was
        // passed on.
        s.Other->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { ++otherPresses; };
        // The press alone opens the list, so List can be used straight after it. The button stays
        // down over entries 2 and 4, and the entry under the release, 4, is the one chosen.
        if (k.Gesture == DragToEntry) {
            pt::MouseDown(c, {5, 5});
            pt::MouseMove(s.List(), s.Entry(2), ssLeft);
            pt::MouseMove(s.List(), s.Entry(4), ssLeft);
            pt::MouseUp(s.List(), s.Entry(4));
        } else {
            pt::Click(c, button);
        }
        ASSERT_NE(c.GetDropDownList(), nullptr) << k.Name;
        switch (k.Gesture) {
        case ClickEntry: pt::Click(s.List(), s.Entry(3)); break;
        case ClickComboAgain: pt::Click(c, {5, 5}); break;
        case ClickOutside: pt::Click(*s.Other, {5, 5}); break;
        case ClickChosen: pt::Click(s.List(), s.Entry(1)); break;
        // The first pixel tested lies one row below the top of entry 5, clear of its text: 5 item
        // heights plus 1. The second shows that entry 1 lost the highlight although it is still
        // the chosen one.
        case Hover: {
            pt::MouseMove(s.List(), s.Entry(5));
            pt::PumpUntilIdle();
            TPoint p = s.Entry(5);
            EXPECT_EQ(pt::PixelAt(s.List(), p.X, p.Y - c.GetItemHeight() / 2 + 1), ColorToRGB(clHighlight)) << k.Name;
            EXPECT_EQ(pt::PixelAt(s.List(), p.X, s.Entry(1).Y), ColorToRGB(clWindow)) << k.Name;
            break;
        }
        // OpenOnly and DragToEntry have nothing more to do here.
        default: break;
        }
        EXPECT_EQ(c.GetItemIndex(), k.Chosen) << k.Name;
        EXPECT_EQ(s.Changes, k.Changes) << k.Name;
        // Still one when the combo box is clicked again: that click closes the list and must not
        // open it anew.
        EXPECT_EQ(s.DropDowns, 1) << k.Name;
        EXPECT_EQ(c.GetDroppedDown(), k.Open) << k.Name;
        EXPECT_EQ(s.List().GetVisible(), k.Open) << k.Name;
        EXPECT_EQ(otherPresses, 0) << k.Name; // a click that closes a list is used up
        // The mouse is not left captured, even in the cases where the list stays open.
        EXPECT_EQ(GetCaptureControl(), nullptr) << k.Name;
        EXPECT_TRUE(c.Focused()) << k.Name;
    }
}

TEST(ComboBox, TheListDropsBelowTheFieldOrAboveItAtTheFootOfTheScreen)
{
    TComboScene s;
    TComboBox& c = *s.Combo;
    c.SetDroppedDown(true);
    // Looks the list up in the backend by its handle, to check the window as the desktop has it
    // and not only the control's own idea of it.
    const THeadlessBackend::TWindow* w = pt::Headless().FindWindow(s.List().GetHandle());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Popup);
    EXPECT_EQ(w->Owner, s.Form->GetHandle());
    TPoint corner = c.ClientToScreen({0, c.GetHeight()});
    // As wide as the combo box, and six entries high with a border pixel above and below.
    EXPECT_EQ(w->Bounds, Bounds(corner.X, corner.Y, 120, 6 * c.GetItemHeight() + 2));
    // Opening the list must not take activation away from the form.
    EXPECT_EQ(Screen->GetActiveForm(), s.Form.get());
    c.SetDroppedDown(false);

    // The combo box sits 30 pixels down in the form, so at most 30 pixels of screen remain below
    // its top and six entries cannot fit there.
    s.Form->SetTop(Screen->GetHeight() - 60);
    c.SetDroppedDown(true);
    // The list's lower end meets the upper edge of the combo box.
    EXPECT_EQ(s.List().GetTop() + s.List().GetHeight(), c.ClientToScreen({0, 0}).Y);
}

TEST(ComboBox, TheKeyboardChoosesWhileClosedAndNavigatesTheOpenList)
{
    struct Case {
        const char* Name;
        // Sent to the form, which must route each key to the focused combo box.
        std::vector<std::pair<uint16_t, TShiftState>> Keys;
        int32_t Chosen; // starting from entry 2
        // While closed, each step is a choice: Up and Left from entry 2 give 0 and two changes. In
        // the open list the arrows only move the highlight: F4, Down, Down, Enter ends at 4 with a
        // single change.
        int32_t Changes;
        bool Open;
    };
    const Case cases[] = {
        {"Down chooses the next entry", {{VK_DOWN, 0}}, 3, 1, false},
        {"Up and Left step back", {{VK_UP, 0}, {VK_LEFT, 0}}, 0, 2, false},
        {"Up at the first entry stays", {{VK_HOME, 0}, {VK_UP, 0}}, 0, 1, false},
        {"End goes to the last entry", {{VK_END, 0}}, 5, 1, false},
        {"Alt+Down opens", {{VK_DOWN, ssAlt}}, 2, 0, true},
        {"F4 opens", {{VK_F1 + 3, 0}}, 2, 0, true},
        {"arrows in the open list then Enter choose",
         {{VK_F1 + 3, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}},
         4,
         1,
         false},
        {"Escape closes the open list unchosen", {{VK_F1 + 3, 0}, {VK_DOWN, 0}, {VK_ESCAPE, 0}}, 2, 0, false},
        {"Alt+Up closes it chosen", {{VK_DOWN, ssAlt}, {VK_UP, 0}, {VK_UP, ssAlt}}, 1, 1, false},
    };
    for (const Case& k : cases) {
        TComboScene s;
        s.Combo->SetItemIndex(2);
        s.Combo->SetFocus();
        for (auto [key, shift] : k.Keys)
            pt::Key(*s.Form, key, shift);
        EXPECT_EQ(s.Combo->GetItemIndex(), k.Chosen) << k.Name;
        EXPECT_EQ(s.Changes, k.Changes) << k.Name;
        EXPECT_EQ(s.Combo->GetDroppedDown(), k.Open) << k.Name;
        EXPECT_TRUE(s.Combo->Focused()) << k.Name; // the keys never moved the focus
    }
}

TEST(ComboBox, ManyEntriesScrollInTheOpenList)
{
    TComboScene s;
    TComboBox& c = *s.Combo;
    // Makes twenty entries with the six of the scene, more than the eight rows a list shows by
    // default.
    for (int32_t i = 0; i < 14; ++i)
        c.GetItems().Add("More " + std::to_string(i));
    c.SetFocus();
    pt::Key(*s.Form, VK_F1 + 3);
    EXPECT_EQ(s.List().GetHeight(), 8 * c.GetItemHeight() + 2);
    // Nothing is chosen at first, so the first Down reaches entry 0 and the twelfth entry 11. Rows
    // 4 to 11 are then visible.
    for (int32_t i = 0; i < 12; ++i)
        pt::Key(*s.Form, VK_DOWN);
    pt::PumpUntilIdle();
    // The highlight went past the last visible row: the list scrolled to keep it in the last.
    const int32_t lastRow = 7 * c.GetItemHeight() + c.GetItemHeight() / 2;
    // A point just left of the scroll bar, away from the text, so it shows the row's background.
    EXPECT_EQ(pt::PixelAt(s.List(), c.GetWidth() - 2 - GetSystemMetrics(SM_CXVSCROLL) - 3, lastRow),
              ColorToRGB(clHighlight));
    // The wheel over the list must leave the highlight alone, as Enter still chooses entry 11
    // afterwards.
    pt::Wheel(s.List(), {10, 10}, 120);
    pt::Key(*s.Form, VK_RETURN);
    EXPECT_EQ(c.GetItemIndex(), 11);
}

TEST(ComboBox, OwnerDrawnEntriesGetPreparedCanvasesAndTellListFromField)
{
    pt::Headless();
    auto form = pt::CreateForm(300, 200);
    auto* c = new TRecordingCombo(form.get());
    c->SetParent(form.get());
    c->SetStyle(csOwnerDrawFixed);
    c->SetItemHeight(13);
    c->SetBounds(10, 10, 95, 0);
    for (int32_t i = 0; i < 4; ++i)
        c->GetItems().Add("");
    c->SetItemIndex(1);
    c->SetFocus();
    // The host places a child over the closed field, as a colour combo places its selector.
    auto* child = new TCustomControl(c);
    child->SetParent(c);
    child->SetBounds(1, 1, 64, 16);
    child->SetColor(clLime);
    pt::PumpUntilIdle();
    // The item height of 13 and the 6 pixels around it.
    EXPECT_EQ(c->GetHeight(), 19);
    // The child's colour is visible, so painting the field did not cover it.
    EXPECT_EQ(pt::PixelAt(*c, 2, 2), clLime);

    ASSERT_FALSE(c->Drawn.empty());
    // The latest drawing counts; earlier ones may date from before the box had the focus.
    TRecordingCombo::TDrawn field = c->Drawn.back();
    EXPECT_EQ(field.Index, 1);
    EXPECT_EQ(field.Rect, c->GetFieldRect());
    // The field ends where the button begins, whereas entries in the list reach the combo's width
    // minus 2. A descendant can tell the two apart by this as well as by the state.
    EXPECT_NE(field.Rect.Right, c->GetWidth() - 2);
    EXPECT_EQ(field.State, odComboBoxEdit | odSelected | odFocused);
    EXPECT_EQ(field.Brush, clHighlight);
    EXPECT_EQ(field.Text, clHighlightText);

    // Drops the drawings of the closed field, so that the list's entries can be counted.
    c->Drawn.clear();
    c->Fill = clRed;
    c->SetDroppedDown(true);
    pt::PumpUntilIdle();
    TPopupWindow& list = *c->GetDropDownList();
    std::vector<TRecordingCombo::TDrawn> entries; // the field was drawn again as well
    for (const TRecordingCombo::TDrawn& d : c->Drawn)
        if (!(d.State & odComboBoxEdit))
            entries.push_back(d);
    ASSERT_EQ(entries.size(), 4u);
    for (int32_t i = 0; i < 4; ++i) {
        const TRecordingCombo::TDrawn& d = entries[static_cast<size_t>(i)];
        EXPECT_EQ(d.Index, i);
        // Rows are 13 high and start at 0; with a width of 95 the right side is 93.
        EXPECT_EQ(d.Rect, Rect(0, i * 13, 93, i * 13 + 13)) << i; // Right is the combo's width - 2
        // The list opens with its highlight on the chosen entry, 1.
        EXPECT_EQ(d.State, i == 1 ? odSelected | odFocused : 0) << i;
        EXPECT_EQ(d.Brush, i == 1 ? clHighlight : clWindow) << i;
    }
    // DrawItem drew on the list's own pixels; the focus rectangle went over the highlighted one.
    EXPECT_EQ(pt::PixelAt(list, 5, 5), clRed);
    // Row 13 is the top of entry 1. Its first pixel is inverted by the dotted rectangle and the
    // second keeps the fill, so the rectangle was drawn after DrawItem.
    EXPECT_EQ(pt::PixelAt(list, 0, 13), clRed ^ 0xFFFFFF);
    EXPECT_EQ(pt::PixelAt(list, 1, 13), clRed);

    // A descendant that clears ODS_FOCUS keeps the platform from drawing the rectangle.
    c->ClearFocus = true;
    // Setting the flag repaints nothing by itself; the list has to be marked for drawing again.
    list.Invalidate();
    pt::PumpUntilIdle();
    EXPECT_EQ(pt::PixelAt(list, 0, 13), clRed);

    // CN_COMMAND's change notification raises Change, as a user's choice does.
    int32_t changes = 0;
    c->OnChange = [&](TObject*) { ++changes; };
    // The notification code travels in the high word, as in WM_COMMAND, with the control's id in
    // the low word.
    c->Perform(CN_COMMAND, MakeLong(0, CBN_SELCHANGE), c->GetHandle());
    EXPECT_EQ(changes, 1);
}

TEST(ComboBox, TheChosenIndexStaysInsideTheEntries)
{
    struct Case {
        const char* Name;
        // Changes to the entries carry the choice along: deleting entry 0 turns 2 into 1,
        // inserting at 1 turns it into 3. When the chosen entry itself goes, the index becomes -1.
        // The last case passes 0xDEAD where a pointer to a draw structure belongs, so following it
        // would crash.
        std::function<void(TComboBox&)> Do;
        int32_t Expected; // starting from entry 2 of six
    };
    const Case cases[] = {
        {"an index past the end", [](TComboBox& c) { c.SetItemIndex(6); }, -1},
        {"a negative index", [](TComboBox& c) { c.SetItemIndex(-5); }, -1},
        {"the last entry", [](TComboBox& c) { c.SetItemIndex(5); }, 5},
        {"deleting an earlier entry", [](TComboBox& c) { c.GetItems().Delete(0); }, 1},
        {"deleting the chosen entry", [](TComboBox& c) { c.GetItems().Delete(2); }, -1},
        {"deleting a later entry", [](TComboBox& c) { c.GetItems().Delete(4); }, 2},
        {"inserting before it", [](TComboBox& c) { c.GetItems().Insert(1, "New"); }, 3},
        {"clearing", [](TComboBox& c) { c.GetItems().Clear(); }, -1},
        {"replacing the entries", [](TComboBox& c) { c.SetItems(TStringList()); }, -1},
        {"a forged owner-draw request", [](TComboBox& c) { c.Perform(CN_DRAWITEM, 0, 0xDEAD); }, 2},
    };
    for (const Case& k : cases) {
        // Owner-drawn, so that the draw request in the last case meets a combo box that handles
        // such requests.
        TComboScene s(csOwnerDrawFixed);
        s.Combo->SetItemIndex(2);
        k.Do(*s.Combo);
        EXPECT_EQ(s.Combo->GetItemIndex(), k.Expected) << k.Name;
        pt::PumpUntilIdle();
        // All of these are changes made by the program, and OnChange is kept for the user's.
        EXPECT_EQ(s.Changes, 0) << k.Name;
    }
}

TEST(ComboBox, FreeingOrHidingItWhileDroppedDownIsSafe)
{
    {
        TComboScene s;
        s.Combo->SetFocus();
        pt::MouseDown(*s.Combo, {5, 5}); // opened, and still tracking the press
        ASSERT_TRUE(s.Combo->GetDroppedDown());
        // Taken now, because the list cannot be asked once its combo box has been deleted.
        HWND list = s.List().GetHandle();
        // The combo box also has to leave its form here, or the form would free it a second time
        // at the end of the scene.
        delete s.Combo;
        EXPECT_FALSE(IsWindow(list));
        EXPECT_EQ(pt::Headless().FindWindow(list), nullptr);
        EXPECT_EQ(GetCaptureControl(), nullptr);
        // The release lands where the combo box was, at (20, 30) plus (5, 5), and neither it nor
        // the key may reach the deleted control.
        pt::MouseUp(*s.Form, {25, 35});
        pt::Key(*s.Form, VK_ESCAPE);
    }
    {
        TComboScene s;
        s.Combo->SetDroppedDown(true);
        s.Combo->Hide();
        EXPECT_FALSE(s.Combo->GetDroppedDown());
        EXPECT_FALSE(s.List().GetVisible());
        s.Combo->SetDroppedDown(true); // a hidden combo box does not open
        EXPECT_FALSE(s.Combo->GetDroppedDown());
    }
    {
        // A DropDown handler may refill the entries, or disable the combo box.
        TComboScene s;
        s.Combo->OnDropDown = [&](TObject*) {
            s.Combo->GetItems().Clear();
            s.Combo->GetItems().Add("Only");
        };
        s.Combo->SetDroppedDown(true);
        // One entry high, so the list is measured after the handler has run and not before.
        EXPECT_EQ(s.List().GetHeight(), s.Combo->GetItemHeight() + 2);
        s.Combo->SetDroppedDown(false);
        s.Combo->OnDropDown = [&](TObject*) { s.Combo->SetEnabled(false); };
        s.Combo->SetDroppedDown(true);
        // Whether the box may open is decided again after the handler, which has just disabled it.
        EXPECT_FALSE(s.Combo->GetDroppedDown());
    }
}
