/*
 * Exercises TListBox through the mouse, the keyboard, its item list and messages, and reads back
 * the selected index, the top index, the click count and painted pixels. TListScene gives the
 * tests a fresh form with a list and an edit that starts with the focus, so a test that sends keys
 * to the list focuses it first. Selecting by mouse or key raises OnClick, while setting the index
 * from code or by message does not. Many expected top indices follow from seven visible rows: an
 * item below them is scrolled to the seventh row, so Top becomes its index less six.
 */
#include <platform/graphics/Bitmap.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Edit.h>
#include <platform/ui/ListBox.h>
#include <platform/ui/MessagePointer.h>
#include <platform/ui/ScrollBar.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform;
namespace pt = platform::testing;

namespace {

// A list of Count items "Item 0", "Item 1", ... at (10, 10), 121 x 97, with an edit beside it that
// has the focus; counts OnClick.
struct TListScene {
    // Declared first because List and Other take the form as their owner while the members are
    // being built; the form then frees both.
    std::unique_ptr<TForm> Form = pt::CreateForm(260, 160);
    TListBox* List = new TListBox(Form.get());
    TEdit* Other = new TEdit(Form.get());
    int32_t Clicks = 0;

    explicit TListScene(int32_t count = 20)
    {
        List->SetParent(Form.get());
        List->SetBounds(10, 10, 121, 97);
        Other->SetParent(Form.get());
        Other->SetBounds(140, 10, 100, 21);
        for (int32_t i = 0; i < count; ++i)
            List->GetItems().Add("Item " + std::to_string(i));
        // The handler keeps this, so a scene has to stay where it was built and must not be copied
        // or moved.
        List->OnClick = [this](TObject*) { ++Clicks; };
        // Leaving the focus on the edit lets a test see whether the list takes it.
        Other->SetFocus();
        pt::PumpUntilIdle();
    }
    int32_t H() const { return List->GetItemHeight(); }
    // A point in the middle of the row that shows item i.
    TPoint Row(int32_t i) const { return {30, List->ItemRect(i).Top + H() / 2}; }
    // Sent to the form, which passes it on to the control that has the focus.
    void Press(uint16_t key) { pt::Key(*Form, key); }
};

} // namespace

TEST(TListBox, MouseAndKeysMoveTheSelection)
{
    struct Case {
        const char* Name;
        int32_t Count;
        std::function<void(TListScene&)> Do;
        int32_t Index;
        int32_t Top;
        int32_t Clicks;
    };
    // A click or a whole drag counts as one OnClick, and so does each key that changes the
    // selection. A key that changes nothing, the wheel and the scroll bar count as none.
    const Case cases[] = {
        {"a click selects the item under the pointer", 20, [](TListScene& s) { pt::Click(*s.List, s.Row(2)); }, 2, 0,
         1},
        {"a click below the items selects the last one", 3,
         [](TListScene& s) {
             // Three rows end above y = 90, so this point is inside the list but on no item.
             pt::Click(*s.List, {30, 90});
         },
         2, 0, 1},
        {"a drag selects where it ends", 20, [](TListScene& s) { pt::Drag(*s.List, s.Row(1), s.Row(4)); }, 4, 0, 1},
        {"a drag past the bottom scrolls", 20,
         [](TListScene& s) {
             // The pointer stays at y = 120, below a list that is 97 high, and each of the four
             // moves scrolls by one row. Top goes from 0 to 4 and the selection follows the lowest
             // visible row, 4 + 6 = 10.
             pt::MouseDown(*s.List, s.Row(1));
             for (int32_t i = 0; i < 4; ++i)
                 pt::MouseMove(*s.List, {30, 120}, ssLeft);
             pt::MouseUp(*s.List, {30, 120});
         },
         10, 4, 1},
        {"down from nothing selects the first", 20, [](TListScene& s) { s.Press(VK_DOWN); }, 0, 0, 1},
        {"down and up step", 20,
         [](TListScene& s) {
             // From no selection the steps are 0, 1, 2 and back to 1: four changes and so four
             // clicks.
             for (uint16_t k : {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP})
                 s.Press(k);
         },
         1, 0, 4},
        {"up at the first item stays", 20,
         [](TListScene& s) {
             // Setting the index from code raises no click, so the expected count of 0 tells about
             // the key alone.
             s.List->SetItemIndex(0);
             s.Press(VK_UP);
         },
         0, 0, 0},
        {"end selects the last and scrolls to it", 20, [](TListScene& s) { s.Press(VK_END); }, 19, 13, 1},
        {"home goes back to the top", 20,
         [](TListScene& s) {
             s.Press(VK_END);
             s.Press(VK_HOME);
         },
         0, 0, 2},
        {"page down moves a page less one", 20,
         [](TListScene& s) {
             // A page is seven rows less one, so the selection goes 0, 6, 12. Item 6 is still in
             // view at Top 0, and item 12 needs Top = 12 - 6 = 6.
             s.List->SetItemIndex(0);
             s.Press(VK_NEXT);
             s.Press(VK_NEXT);
         },
         12, 6, 2},
        {"page up from the end", 20,
         [](TListScene& s) {
             // End selects 19 with Top 13. A page up gives 19 - 6 = 13, which is already the top
             // row, so nothing scrolls.
             s.Press(VK_END);
             s.Press(VK_PRIOR);
         },
         13, 13, 2},
        {"keys on an empty list do nothing", 0, [](TListScene& s) { s.Press(VK_DOWN); }, -1, 0, 0},
        {"the wheel scrolls three items a notch", 20, [](TListScene& s) { pt::Wheel(*s.List, s.Row(0), -120); }, -1, 3,
         0},
        {"the scroll bar's lower arrow scrolls one item", 20,
         [](TListScene& s) {
             // The selection stays at 1 while Top moves from 0 to 1, which shows that the bar
             // scrolls without selecting.
             s.List->SetItemIndex(1);
             TScrollBar& bar = s.List->GetScrollBar();
             // The point is in the bar's own pixels, and 4 above its bottom edge falls on the
             // lower arrow.
             pt::Click(bar, {8, bar.GetHeight() - 4});
         },
         1, 1, 0},
    };
    for (const Case& c : cases) {
        TListScene s(c.Count);
        pt::TSnapshotOnFailure snapshot(*s.Form);
        ASSERT_EQ(s.List->GetItemsRect().Height() / s.H(), 7) << "the cases assume seven visible items";
        // The scene leaves the focus on the edit, and keys sent to the form would end up there.
        s.List->SetFocus();
        c.Do(s);
        EXPECT_EQ(s.List->GetItemIndex(), c.Index) << c.Name;
        EXPECT_EQ(s.List->GetTopIndex(), c.Top) << c.Name;
        EXPECT_EQ(s.Clicks, c.Clicks) << c.Name;
        EXPECT_TRUE(s.List->Focused()) << c.Name;
    }
}

TEST(TListBox, AClickFocusesTheListAndRaisesOnMouseUp)
{
    TListScene s;
    std::vector<std::string> log;
    s.List->OnMouseUp = [&](TObject*, TMouseButton b, TShiftState, int32_t x, int32_t y) {
        log.push_back("up " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    s.List->OnClick = [&](TObject*) { log.push_back("click " + std::to_string(s.List->GetItemIndex())); };
    pt::Click(*s.List, s.Row(3));
    pt::Click(*s.List, s.Row(3), mbRight); // the right button selects nothing
    // OnClick comes before the OnMouseUp of the same press, so a mouse-up handler already sees the
    // new selection. The right button adds just its mouse-up line.
    EXPECT_EQ(log, (std::vector<std::string>{"click 3", "up 0 30," + std::to_string(s.Row(3).Y),
                                             "up 1 30," + std::to_string(s.Row(3).Y)}));
    EXPECT_TRUE(s.List->Focused());

    // A list told that it has the focus does not take it from the edit.
    s.Other->SetFocus();
    // The message tells the list that it is focused while the edit really is. The click that
    // follows still selects, but the list does not ask for the focus again.
    s.List->Perform(WM_SETFOCUS);
    pt::Click(*s.List, s.Row(5));
    EXPECT_EQ(s.List->GetItemIndex(), 5);
    EXPECT_TRUE(s.Other->Focused());
}

TEST(TListBox, ADoubleClickRaisesOnDblClickWithItsItemSelected)
{
    TListScene s;
    std::vector<int32_t> chosen;
    s.List->OnDblClick = [&](TObject*) { chosen.push_back(s.List->GetItemIndex()); };
    pt::Click(*s.List, s.Row(2));
    pt::DoubleClick(*s.List, s.Row(4));
    // The single click on row 2 leaves no entry, and by the time of OnDblClick the index is
    // already 4, so a handler can read the chosen item from the list.
    EXPECT_EQ(chosen, std::vector<int32_t>{4});
}

TEST(TListBox, ItemIndexOutsideTheItemsSelectsNone)
{
    struct Case {
        int32_t Count, Set, Want, Top;
    };
    // An index outside 0 to Count - 1 selects nothing and reads back as -1, as does 0 in an empty
    // list. Index 15 scrolls until it is the seventh row: 15 - 6 = 9.
    const Case cases[] = {{20, 3, 3, 0}, {20, 15, 15, 9}, {20, -5, -1, 0}, {20, 20, -1, 0}, {0, 0, -1, 0}};
    for (const Case& c : cases) {
        TListScene s(c.Count);
        s.List->SetItemIndex(c.Set);
        EXPECT_EQ(s.List->GetItemIndex(), c.Want) << c.Set << " of " << c.Count;
        EXPECT_EQ(s.List->GetTopIndex(), c.Top) << c.Set << " of " << c.Count;
        EXPECT_EQ(s.Clicks, 0);
    }
}

TEST(TListBox, TheSelectionStaysWithItsItem)
{
    TListScene s(5);
    TStrings& items = s.List->GetItems();
    s.List->SetItemIndex(2);
    // Inserting above the selection moves it from 2 to 3. Deleting index 4, below it, or renaming
    // the item changes nothing, and deleting index 0 brings it back to 2. Deleting the selected
    // item leaves none selected instead of passing the selection to a neighbour.
    items.Insert(0, "new");
    EXPECT_EQ(s.List->GetItemIndex(), 3);
    items.Delete(4);
    items.Put(3, "renamed");
    EXPECT_EQ(s.List->GetItemIndex(), 3);
    items.Delete(0);
    EXPECT_EQ(s.List->GetItemIndex(), 2);
    items.Delete(2);
    EXPECT_EQ(s.List->GetItemIndex(), -1);
    s.List->SetItemIndex(1);
    items.Clear();
    EXPECT_EQ(s.List->GetItemIndex(), -1);
    EXPECT_THROW(items.Get(0), EListError);
}

TEST(TListBox, SelectStringFindsTheFirstItemBeginningWithAText)
{
    struct Case {
        uint32_t Start;
        std::string Text;
        intptr_t Want;
    };
    // The search starts after Start and ignores case: from 1, "B" finds berry at 2 and not Banana
    // at 1. A start outside the list, such as 99 or 0xFFFF, searches from the top. An empty text
    // matches the first item, and the item must begin with the whole text, so "berryx" finds
    // nothing.
    const Case cases[] = {
        {0xFFFF, "b", 1},           {1, "B", 2},           {2, "b", 4},     {4, "b", 1}, // wraps round to the top
        {0xFFFF, "CH", 3},          {99, "ch", 3},         {0xFFFF, "", 0}, {0xFFFFFFFF, "apple", 0},
        {0xFFFF, "berryx", LB_ERR}, {0xFFFF, "z", LB_ERR},
    };
    for (const Case& c : cases) {
        TListScene s(0);
        s.List->GetItems().SetText("apple\nBanana\nberry\ncherry\nblueberry\n");
        s.List->SetItemIndex(2);
        // The message carries a token for the string, and the object that gave it stays alive
        // until Perform has returned.
        TMessagePointer text(&c.Text);
        EXPECT_EQ(s.List->Perform(LB_SELECTSTRING, c.Start, text.GetToken()), c.Want) << c.Text << " after " << c.Start;
        // A failed search leaves the earlier selection, 2, alone.
        EXPECT_EQ(s.List->GetItemIndex(), c.Want == LB_ERR ? 2 : c.Want) << c.Text << " after " << c.Start;
        EXPECT_EQ(s.Clicks, 0);
    }
    TListScene s(0);
    s.List->GetItems().SetText("one\ntwo\n");
    // Characters work as well as the std::string used above.
    TMessagePointer chars("TW");
    EXPECT_EQ(s.List->Perform(LB_SELECTSTRING, 0xFFFF, chars.GetToken()), 1);
    // A number that is not the token, and 0, are answered with LB_ERR instead of being taken for a
    // text.
    EXPECT_EQ(s.List->Perform(LB_SELECTSTRING, 0xFFFF, chars.GetToken() + 77), LB_ERR);
    EXPECT_EQ(s.List->Perform(LB_SELECTSTRING, 0xFFFF, 0), LB_ERR);
}

TEST(TListBox, TheScrollBarShowsWhenTheItemsDoNotFit)
{
    TListScene s(7);
    const int32_t width = s.List->GetWidth();
    EXPECT_FALSE(s.List->GetScrollBar().GetVisible());
    // The frame takes 2 pixels on each side, so a height of 97 leaves the rows from 2 to 95.
    EXPECT_EQ(s.List->GetItemsRect(), Rect(2, 2, width - 2, 95));
    s.List->GetItems().Add("eighth");
    TScrollBar& bar = s.List->GetScrollBar();
    EXPECT_TRUE(bar.GetVisible());
    // The bar is 16 wide and sits inside the frame, and the area of the items gives up exactly
    // that width.
    EXPECT_EQ(bar.GetBoundsRect(), Rect(width - 18, 2, width - 2, 95));
    EXPECT_EQ(s.List->GetItemsRect(), Rect(2, 2, width - 18, 95));
    // Max is the highest top index, 8 items less the 7 in view, so the SetTopIndex(5) below is cut
    // down to 1.
    EXPECT_EQ(bar.GetMax(), 1);
    s.List->SetTopIndex(5);
    EXPECT_EQ(s.List->GetTopIndex(), 1);
    EXPECT_EQ(bar.GetPosition(), 1);
    // With seven items everything fits again, so the bar hides and the list has to scroll back to
    // 0, or the first item would be out of reach.
    s.List->GetItems().Delete(0);
    EXPECT_FALSE(bar.GetVisible());
    EXPECT_EQ(s.List->GetTopIndex(), 0);
}

TEST(TListBox, IntegralHeightKeepsWholeItems)
{
    TListScene s(10);
    s.List->SetItemHeight(11);
    s.List->SetIntegralHeight(true);
    struct Case {
        int32_t Set, Want;
    };
    // A height is cut down to 4 pixels of frame plus whole rows of 11. For 85 the 81 inside the
    // frame hold 7 rows, giving 7 * 11 + 4 = 81; for 97 the 93 inside hold 8, giving 92. The
    // smallest result is 4, the frame with no row.
    for (const Case& c : {Case{81, 81}, Case{85, 81}, Case{4, 4}, Case{1, 4}, Case{97, 92}}) {
        s.List->SetHeight(c.Set);
        EXPECT_EQ(s.List->GetHeight(), c.Want) << c.Set;
    }
    s.List->SetHeight(81);
    EXPECT_EQ(s.List->GetItemsRect().Height(), 77);
    // The rows end at 2 + 7 * 11 = 79, so a point at y = 80 is on the lower frame. With true that
    // is no item; with false the row is still worked out and gives 7, and a point above the list
    // gives 0.
    EXPECT_EQ(s.List->ItemAtPos({30, 2 + 6 * 11 + 5}, true), 6);
    EXPECT_EQ(s.List->ItemAtPos({30, 2 + 7 * 11 + 1}, true), -1);
    EXPECT_EQ(s.List->ItemAtPos({30, 2 + 7 * 11 + 1}, false), 7);
    EXPECT_EQ(s.List->ItemAtPos({30, -30}, false), 0);
    s.List->SetClientWidth(150);
    EXPECT_EQ(s.List->GetClientWidth(), 150);
}

TEST(TListBox, TypedCharactersReachKeyPress)
{
    TListScene s;
    s.List->SetFocus();
    std::string typed;
    s.List->OnKeyPress = [&](TObject*, char& key) { typed += key; };
    pt::TypeText(*s.Form, "ab");
    // The last argument is the character that comes with the key, so Backspace reaches OnKeyPress
    // like a letter.
    pt::Key(*s.Form, VK_BACK, 0, '\b');
    EXPECT_EQ(typed, "ab\b");
}

TEST(TListBox, PaintsTheFrameTheSelectionAndTheFocus)
{
    TListScene s(3);
    pt::TSnapshotOnFailure snapshot(*s.Form);
    s.List->SetItemIndex(1);
    pt::PumpUntilIdle();
    TBitmap measure;
    // Measured in the list's own font, so that the point sampled at textEnd + 5 lies to the right
    // of the text, on the bare selection colour.
    measure.GetCanvas().Font.Assign(s.List->GetFont());
    const int32_t textEnd = 4 + measure.GetCanvas().TextWidth("Item 1");
    // Counts the pixels of one row that have exactly colour c. For text the checks ask just for
    // more than 0, since the number depends on the glyphs.
    auto count = [&](int32_t item, TColor c) {
        const TRect r = s.List->ItemRect(item);
        int32_t n = 0;
        for (int32_t y = r.Top; y < r.Bottom; ++y)
            for (int32_t x = r.Left; x < r.Right; ++x)
                n += pt::PixelAt(*s.List, x, y) == ColorToRGB(c);
        return n;
    };
    EXPECT_EQ(pt::PixelAt(*s.List, 0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(pt::PixelAt(*s.List, 1, 1), ColorToRGB(cl3DDkShadow));
    const TRect selected = s.List->ItemRect(1);
    EXPECT_EQ(pt::PixelAt(*s.List, textEnd + 5, selected.Top + 3), ColorToRGB(clHighlight));
    EXPECT_GT(count(1, clHighlightText), 0);
    EXPECT_GT(count(0, clWindowText), 0);
    EXPECT_EQ(count(0, clHighlight), 0);

    // Focused: the dotted frame inverts every other pixel of the selected item's edge.
    s.List->SetFocus();
    pt::PumpUntilIdle();
    // The xor with 0xFFFFFF flips the bits of the colour. From the corner on, the pixels go
    // inverted, plain, inverted.
    EXPECT_EQ(pt::PixelAt(*s.List, selected.Left, selected.Top), ColorToRGB(clHighlight) ^ 0xFFFFFF);
    EXPECT_EQ(pt::PixelAt(*s.List, selected.Left + 1, selected.Top), ColorToRGB(clHighlight));
    EXPECT_EQ(pt::PixelAt(*s.List, selected.Left + 2, selected.Top), ColorToRGB(clHighlight) ^ 0xFFFFFF);

    // A disabled list drops the selection colour, although nothing has changed the selected index,
    // and draws the text grey.
    s.List->SetEnabled(false);
    pt::PumpUntilIdle();
    EXPECT_EQ(count(1, clHighlight), 0);
    EXPECT_GT(count(1, clGrayText), 0);
}

TEST(TListBox, ExtremeItemHeightsStayWithinBounds)
{
    TListScene s(30000);
    // Heights are held between 1 and 255, so that a huge or negative value cannot reach the
    // arithmetic on row positions.
    s.List->SetItemHeight(1'000'000'000);
    EXPECT_EQ(s.List->GetItemHeight(), 255);
    s.List->SetItemHeight(-4);
    EXPECT_EQ(s.List->GetItemHeight(), 1);
    s.List->SetItemHeight(255);
    s.List->SetItemIndex(29999);
    // A row of 255 is higher than the area of the items, so one row counts as visible and the last
    // item becomes the top one. Item 0 then lies 29999 * 255 pixels above it, about 7.6 million,
    // far outside the range of 16 bits.
    EXPECT_EQ(s.List->GetTopIndex(), 29999);
    EXPECT_LT(s.List->ItemRect(0).Top, 0);
    // Painting with these numbers must finish as well, though there is no picture to compare.
    pt::PumpUntilIdle();
}
