/*
 * Drives the grid's in-place cell editor with simulated mouse, keyboard and clock input on the
 * headless display, then checks button pixels, list placement, focus and the text that ends up in
 * the cell. TEditorScene gives columns 1 to 3 their button styles; EditCell puts the editor on a
 * cell, DropDown also clicks its button, and after that Edit() and List() reach the live objects.
 * Clicks are aimed at the midpoints that Button() and Item() return. Outcomes are read back from
 * the grid's cells, the scene's Log and the list's own state.
 */
#include <corvane/ImpGridInplaceEdit.h>
#include <corvane/Impstringgrid.h>
#include <platform/graphics/Bitmap.h>
#include <platform/graphics/Gdi.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Popup.h>
#include <platform/ui/Screen.h>
#include <platform/ui/System.h>

#include "ColumnGridScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace scenes;

namespace {

// Column 1 drops a pick list down, 2 has an ellipsis button, 3 a data list, 4 no button.
struct TEditorScene : TColumnGridScene {
    TEditorScene()
    {
        Column(1).SetButtonStyle(cbsPicklist);
        Column(1).GetPickList()->SetText("Alpha\nBravo\nbeta\nCharlie\nchess\n");
        Column(2).SetButtonStyle(cbsEllipsis);
        Column(3).SetButtonStyle(cbsDataList);
        Column(3).GetPickList()->SetText("one\ntwo\n");
    }
    // Dereferences Editor() unchecked, so a test must have put the editor on a cell first; List()
    // below also needs the editor to have its list.
    TImpGridInplaceEdit& Edit() const { return *Editor(); }
    TPopupListbox& List() const { return *Editor()->GetPickList(); }
    bool Dropped() const { return Editor()->GetListVisible(); }
    TPoint Button() const
    {
        // The midpoint is in the editor's client coordinates, so it may only be sent to the
        // editor, while Item() below gives a point in the list's.
        const TRect r = Editor()->GetButtonRect();
        return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
    }
    TPoint Item(int32_t Index) const
    {
        const TRect r = List().ItemRect(Index);
        return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
    }
    // Starts editing (ACol, ARow) and opens its list with a click on the button.
    void DropDown(int32_t ACol = 1, int32_t ARow = 1)
    {
        // The order matters: the button clicked next belongs to the cell being edited, and
        // Button() measures it where the editor now stands.
        EditCell(ACol, ARow);
        pt::Click(Edit(), Button());
    }
};

// How many pixels of the editor's button differ from Draw's drawing of it on a bitmap.
int32_t ButtonMismatches(TImpGridInplaceEdit& Edit, const std::function<void(HDC, TRect&)>& Draw)
{
    // The expected picture is drawn at the origin of a bitmap of the button's size, so only x is
    // shifted by button.Left in the comparison. This takes the button to start at the editor's top
    // row. A result of 0 means that the two drawings agree in every pixel.
    const TRect button = Edit.GetButtonRect();
    TBitmap expected;
    expected.SetSize(button.Width(), button.Height());
    TRect r{0, 0, button.Width(), button.Height()};
    Draw(expected.GetCanvas().GetHandle(), r);
    int32_t wrong = 0;
    for (int32_t y = 0; y < button.Height(); ++y)
        for (int32_t x = 0; x < button.Width(); ++x)
            wrong += pt::PixelAt(Edit, button.Left + x, y) != ColorToRGB(expected.GetCanvas().GetPixels(x, y));
    return wrong;
}

void Ellipsis(HDC dc, TRect& r, bool Pressed)
{
    // BF_MIDDLE fills the interior too, which the comparison needs because it covers the whole
    // button. Without BF_ADJUST the call leaves r as it is, so the width used below is still the
    // full one.
    DrawEdge(dc, r, EDGE_RAISED, BF_RECT | BF_MIDDLE | (Pressed ? BF_FLAT : 0));
    // The pressed picture moves the three dots one pixel to the right and not down. With a width
    // of 16, m is 8 and the dots are at x = 5, 8 and 11; pressed, they are at 6, 9 and 12.
    const int32_t m = r.Width() / 2 + (Pressed ? 1 : 0);
    for (int32_t x : {m, m - 3, m + 3})
        PatBlt(dc, x, 10, 1, 1, BLACKNESS);
}

TEST(TImpGridInplaceEdit, EachButtonStyleHasItsEditStyleAndLeavesTheTextItsRoom)
{
    TEditorScene s;
    struct TCase {
        int32_t Col;
        TEditStyle Style;
        bool Button;
    };
    const TCase cases[] = {{1, esPickList, true}, {2, esEllipsis, true}, {3, esDataList, true}, {4, esSimple, false}};
    for (const TCase& k : cases) {
        s.EditCell(k.Col, 1);
        ASSERT_TRUE(s.Editing()) << k.Col;
        TImpGridInplaceEdit& e = s.Edit();
        EXPECT_EQ(e.GetEditStyle(), k.Style) << k.Col;
        EXPECT_EQ(e.GetButtonWidth(), GetSystemMetrics(SM_CXVSCROLL));
        // The text area gives up 2 pixels on the right and, if there is a button, the button's
        // width as well. An editor 64 wide with a 16 pixel button would have its text end at 46,
        // and at 62 without one.
        const int32_t right = e.GetWidth() - 2 - (k.Button ? e.GetButtonWidth() : 0);
        EXPECT_EQ(e.GetFormatRect(), Rect(2, 2, right, e.GetHeight())) << k.Col;
        EXPECT_EQ(e.GetActiveList() != nullptr, k.Style == esPickList || k.Style == esDataList) << k.Col;
        s.Press(VK_ESCAPE);
    }
}

TEST(TImpGridInplaceEdit, ButtonsAreDrawnAtTheRightEdgeAndPressedWhileTracked)
{
    TEditorScene s;
    pt::TSnapshotOnFailure snapshot(*s.Form);
    s.EditCell(2, 1);
    TImpGridInplaceEdit& e = s.Edit();
    EXPECT_EQ(ButtonMismatches(e, [](HDC dc, TRect& r) { Ellipsis(dc, r, false); }), 0);
    pt::MouseDown(e, s.Button());
    EXPECT_EQ(ButtonMismatches(e, [](HDC dc, TRect& r) { Ellipsis(dc, r, true); }), 0) << "pressed";
    // The left button is still held here, so the raised look shows that the drawing follows the
    // pointer during the press and not just the press itself.
    pt::MouseMove(e, {2, 2}, ssLeft);
    EXPECT_EQ(ButtonMismatches(e, [](HDC dc, TRect& r) { Ellipsis(dc, r, false); }), 0) << "dragged off";
    pt::MouseUp(e, {2, 2});

    // The reference e is used on after this move, so the test relies on one editor object serving
    // both cells and only changing its style.
    s.EditCell(1, 1);
    // Returns a drawing function for one button state. The state is captured by value because the
    // inner lambda is used after this call has returned.
    auto combo = [](uint32_t state) {
        return [state](HDC dc, TRect& r) { DrawFrameControl(dc, r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | state); };
    };
    EXPECT_EQ(ButtonMismatches(e, combo(0)), 0);
    pt::MouseDown(e, s.Button());
    EXPECT_EQ(ButtonMismatches(e, combo(DFCS_FLAT | DFCS_PUSHED)), 0) << "pressed";
    pt::MouseUp(e, s.Button());
    // The press has opened the list and it is still open now, yet the button is drawn raised: its
    // look follows the mouse button, not the list.
    EXPECT_EQ(ButtonMismatches(e, combo(0)), 0) << "released";
}

TEST(TImpGridInplaceEdit, TheEllipsisButtonClicksWithAWholeClickOrCtrlEnter)
{
    TEditorScene s;
    s.EditCell(2, 3);
    TImpGridInplaceEdit& e = s.Edit();
    pt::Click(e, s.Button());
    EXPECT_EQ(s.Log, TLog{"ellipsis 2 3"});
    // A click needs both halves on the button. This press starts there but is released over the
    // text, so the log must stay at its one entry.
    pt::MouseDown(e, s.Button());
    pt::MouseUp(e, {2, 2});
    EXPECT_EQ(s.Log, TLog{"ellipsis 2 3"}) << "released off the button";
    pt::DoubleClick(e, s.Button());
    EXPECT_EQ(s.Log, (TLog{"ellipsis 2 3", "ellipsis 2 3"})) << "the second press of a double click is nothing";
    // Ctrl+Enter arrives as a line feed character. The key has to act as a button click and go no
    // further, so the text is checked as well as the log.
    s.Press(VK_RETURN, ssCtrl, '\n');
    EXPECT_EQ(s.Log.size(), 3u);
    EXPECT_TRUE(s.Editing()) << "the grid did not take the key";
    EXPECT_EQ(e.GetText(), "2,3");
    s.Press(VK_RETURN, ssCtrl | ssShift, '\n');
    EXPECT_EQ(s.Log.size(), 3u) << "only Ctrl and nothing else";

    // A double click on the text part is the edit's own: it selects the word.
    pt::DoubleClick(e, {4, 4});
    EXPECT_GT(e.GetSelLength(), 0);
}

TEST(TImpGridInplaceEdit, TheListOpensBelowTheEditorAtMostDropDownRowsHighAndWideEnough)
{
    struct TCase {
        const char* Name;
        const char* Items;
        uint32_t Rows;
        int32_t Shown; // items high
    };
    // DropDownRows is an upper limit, so the list is as high as the smaller of the row limit and
    // the item count: 10 items with 7 rows show 7, and 3 items with 7 rows show 3.
    const TCase cases[] = {
        {"more items than rows", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", 7, 7},
        {"fewer items than rows", "1\n2\n3\n", 7, 3},
        {"no items", "", 7, 0},
        {"as many as the rows", "1\n2\n3\n", 3, 3},
    };
    for (const TCase& k : cases) {
        // A new scene for each case keeps an open list or a changed DropDownRows from reaching the
        // next one.
        TEditorScene s;
        s.Column(1).GetPickList()->SetText(k.Items);
        s.Column(1).DropDownRows = k.Rows;
        s.DropDown();
        ASSERT_TRUE(s.Dropped()) << k.Name;
        TPopupListbox& list = s.List();
        // The 4 pixels come on top of the items, so a list without items still opens, 4 pixels
        // high.
        EXPECT_EQ(list.GetHeight(), k.Shown * list.GetItemHeight() + 4) << k.Name;
        EXPECT_EQ(list.GetWidth(), s.Edit().GetWidth()) << k.Name;
        EXPECT_EQ(list.GetItemIndex(), -1) << k.Name;
        EXPECT_EQ(list.ClientToScreen({0, 0}), s.Edit().ClientToScreen({0, s.Edit().GetHeight()})) << k.Name;
        auto* host = dynamic_cast<TPopupWindow*>(list.GetParent());
        ASSERT_NE(host, nullptr) << k.Name;
        EXPECT_TRUE(pt::Headless().FindWindow(host->GetHandle())->Visible) << k.Name;
        EXPECT_TRUE(s.Edit().Focused()) << "the editor keeps the keyboard";
    }

    TEditorScene s;
    const std::string wide = "A pick-list entry much wider than the cell";
    s.Column(1).GetPickList()->Add(wide);
    s.DropDown();
    // The list takes the editor's width unless its widest item needs more. An entry 200 pixels
    // wide would make it 210; the check holds only because this text is wider than the cell.
    EXPECT_EQ(s.List().GetWidth(), TextWidth(s.Edit().GetFont(), wide) + 10);
}

TEST(TImpGridInplaceEdit, NearTheScreensBottomTheListOpensAboveTheCell)
{
    TEditorScene s;
    const TRect screen = pt::Headless().ScreenRect;
    s.EditCell(1, 1);
    const TPoint top = s.Edit().ClientToScreen({0, 0});
    const int32_t bottom = top.Y + s.Edit().GetHeight();
    // This first opening only measures the list. Its height is needed to work out the screen
    // heights below, and the second click closes it so that the loop starts with a closed list.
    pt::Click(s.Edit(), s.Button());
    const int32_t listHeight = s.List().GetHeight();
    pt::Click(s.Edit(), s.Button()); // closed again
    ASSERT_FALSE(s.Dropped());

    struct TCase {
        const char* Name;
        int32_t ScreenHeight;
        int32_t ListTop;
    };
    // The two screens differ by one pixel around an exact fit. With the editor from 100 to 124 and
    // a list 84 high, a screen of 208 puts the list at 124, and one of 207 puts it at 100 - 84 =
    // 16.
    const TCase cases[] = {
        {"room to the bottom pixel: below", bottom + listHeight, bottom},
        {"one pixel short: above", bottom + listHeight - 1, top.Y - listHeight},
    };
    for (const TCase& k : cases) {
        pt::Headless().ScreenRect = {0, 0, screen.Right, k.ScreenHeight};
        pt::Click(s.Edit(), s.Button());
        EXPECT_EQ(s.List().ClientToScreen({0, 0}), (TPoint{top.X, k.ListTop})) << k.Name;
        pt::Click(s.Edit(), s.Button());
    }
    // The screen size belongs to the headless display and not to the scene, so it has to be put
    // back. The loop uses only EXPECT checks, which do not return early, so this line is reached
    // even if a case fails.
    pt::Headless().ScreenRect = screen;
}

TEST(TImpGridInplaceEdit, OnPicklistDropdownMayRewriteTheListEachTimeItOpens)
{
    TEditorScene s;
    TStringList own;
    own.SetText("own one\nown two\n");
    std::function<void(TStrings*&)> handle;
    TLog seen;
    // The list comes as a reference to a pointer, so a handler can edit the strings it is given or
    // point to others. This one handler logs what it receives and passes the pointer on to the
    // current case through handle.
    s.Grid->OnPicklistDropdown = [&](TObject* sender, int32_t c, int32_t r, TStrings*& list) {
        seen.push_back(std::string(sender == s.Editor() ? "editor" : "not the editor") + " " + std::to_string(c) + "," +
                       std::to_string(r) + " " + std::to_string(list->GetCount()));
        handle(list);
    };
    struct TCase {
        const char* Name;
        std::function<void(TStrings*&)> Handle;
        std::string Items;
    };
    const TCase cases[] = {
        {"left alone", [](TStrings*&) {}, "Alpha\nBravo\nbeta\nCharlie\nchess\n"},
        {"cleared", [](TStrings*& l) { l->Clear(); }, ""},
        {"rewritten", [](TStrings*& l) { l->SetText("x\ny\n"); }, "x\ny\n"},
        {"pointed at a list of the handler's", [&own](TStrings*& l) { l = &own; }, "own one\nown two\n"},
        {"pointed at nothing", [](TStrings*& l) { l = nullptr; }, ""},
    };
    for (const TCase& k : cases) {
        handle = k.Handle;
        s.DropDown(1, 2);
        ASSERT_TRUE(s.Dropped()) << k.Name;
        EXPECT_EQ(s.List().GetItems().GetText(), k.Items) << k.Name;
        EXPECT_EQ(s.List().GetHeight(), s.List().GetItems().GetCount() * s.List().GetItemHeight() + 4) << k.Name;
        // Closes the list again, because a click on the button of an open list would not raise the
        // event for the next case.
        pt::Click(s.Edit(), s.Button());
    }
    // Five identical entries show that the list is filled anew from the column at each opening:
    // the case after "cleared" still receives 5 items, not 0.
    EXPECT_EQ(seen, TLog(5, "editor 1,2 5"));
    EXPECT_EQ(own.GetCount(), 2) << "the handler's list stays the handler's";
    EXPECT_EQ(s.Column(1).GetPickList()->GetCount(), 5) << "the column's list is not changed";
}

TEST(TImpGridInplaceEdit, TypingInTheOpenListSearchesWithinTwoSecondsAndStartsAgainAfter)
{
    // The fake clock stands still between calls to Advance, which makes the limit testable to the
    // millisecond.
    pt::TFakeClock clock(50000);
    TEditorScene s;
    s.DropDown();
    ASSERT_TRUE(s.Dropped());
    TPopupListbox& list = s.List();
    auto type = [&](char c, uint32_t after) {
        clock.Advance(after);
        // The key code of a letter is its capital, while the character keeps the case that was
        // typed.
        s.Press(static_cast<uint16_t>(std::toupper(c)), 0, c);
    };
    struct TStep {
        char Char;
        uint32_t After; // milliseconds since the character before
        const char* Search;
        int32_t Selected;
    };
    // The time runs from the previous character, not from the start of the search. The "c" of
    // "bec" comes 1999 + 2000 = 3999 ms after the "b" and still extends it; the next "c" comes
    // 2001 ms after its predecessor and starts over.
    const TStep steps[] = {
        {'b', 0, "b", 1}, // "Bravo": the first beginning with b, whatever the case
        {'e', 1999, "be", 2}, {'c', 2000, "bec", 2}, // 2000 ms is still within: no item begins so, the selection stays
        {'c', 2001, "c", 3}, // more than 2000 ms: a new search
        {'h', 10, "ch", 3},   {'e', 10, "che", 4},
    };
    for (const TStep& k : steps) {
        type(k.Char, k.After);
        EXPECT_EQ(list.GetSearchText(), k.Search) << k.Search;
        EXPECT_EQ(list.GetItemIndex(), k.Selected) << k.Search;
    }
    EXPECT_EQ(s.Edit().GetText(), "1,1") << "the characters went to the list";
    // Backspace drops the whole search text, here "che", and not just its last character, so the
    // "a" that follows begins a new search and finds "Alpha".
    s.Press(VK_BACK, 0, '\b');
    EXPECT_EQ(list.GetSearchText(), "");
    type('a', 10);
    EXPECT_EQ(list.GetItemIndex(), 0);
    // With the "a" before the loop this makes 41 characters, 10 ms apart, so no pause resets the
    // search and only the length limit can stop it growing.
    for (int32_t i = 0; i < 40; ++i)
        type('a', 10);
    EXPECT_EQ(list.GetSearchText().size(), TPopupListbox::MaxSearchText) << "the search text stops growing";
}

TEST(TImpGridInplaceEdit, AClickOnAnItemChoosesItAndEverythingElseClosesTheListUnchosen)
{
    struct TCase {
        const char* Name;
        std::function<void(TEditorScene&)> Close;
        std::string Cell; // cell (1, 1) afterwards
    };
    // Enter and Alt+Up also choose, by taking the current selection. The list opens with none, so
    // one Down selects item 0, "Alpha", and two select "Bravo". Enter with no selection empties
    // the cell instead of leaving "1,1".
    const TCase cases[] = {
        {"a click on an item", [](TEditorScene& s) { pt::Click(s.List(), s.Item(3)); }, "Charlie"},
        {"a press on the button", [](TEditorScene& s) { pt::Click(s.Edit(), s.Button()); }, "1,1"},
        {"the focus going elsewhere", [](TEditorScene& s) { s.Other->SetFocus(); }, "1,1"},
        {"a press elsewhere on the form",
         [](TEditorScene& s) {
             pt::Click(*s.Grid, {200, 150});
         },
         "1,1"},
        {"Enter on a selection", [](TEditorScene& s) { s.Press(VK_DOWN), s.Press(VK_DOWN), s.Press(VK_RETURN); },
         "Bravo"},
        {"Escape", [](TEditorScene& s) { s.Press(VK_DOWN), s.Press(VK_ESCAPE, 0, 27); }, "1,1"},
        {"Alt+Up", [](TEditorScene& s) { s.Press(VK_DOWN), s.Press(VK_UP, ssAlt); }, "Alpha"},
        {"the cell moving on", [](TEditorScene& s) { s.Grid->SetRow(2); }, "1,1"},
        {"Enter with nothing selected", [](TEditorScene& s) { s.Press(VK_RETURN); }, ""},
    };
    for (const TCase& k : cases) {
        TEditorScene s;
        s.DropDown();
        ASSERT_TRUE(s.Dropped()) << k.Name;
        k.Close(s);
        EXPECT_FALSE(s.Dropped()) << k.Name;
        // Closing only hides the list. The editor and its list must still exist here, even after
        // the cell has moved on, or List() would have nothing to refer to.
        EXPECT_FALSE(s.List().GetVisible()) << k.Name;
        EXPECT_EQ(s.Grid->GetCell(1, 1), k.Cell) << k.Name;
        // Name is a plain character pointer, so it is compared with a std::string to compare the
        // text and not the addresses.
        EXPECT_EQ(s.Grid->GetRow(), k.Name == std::string("the cell moving on") ? 2 : 1)
            << k.Name << ": a press that closes the list is used up";
    }
}

TEST(TImpGridInplaceEdit, TheKeyboardOpensTheListAndMovesItsSelection)
{
    TEditorScene s;
    s.EditCell(1, 4);
    s.Press(VK_DOWN, ssAlt);
    ASSERT_TRUE(s.Dropped());
    s.Press(VK_DOWN);
    s.Press(VK_DOWN);
    s.Press(VK_DOWN);
    EXPECT_EQ(s.List().GetItemIndex(), 2);
    EXPECT_EQ(s.Grid->GetRow(), 4) << "the grid did not see the arrows";
    s.Press(VK_RETURN, 0, '\r');
    EXPECT_FALSE(s.Dropped());
    EXPECT_EQ(s.Grid->GetCell(1, 4), "beta");
    EXPECT_TRUE(s.Editing()) << "Enter chose an item and did not end the editing";
    // With the list closed, Alt+Up opens it just as Alt+Down does; with the list open, it closes
    // it.
    s.Press(VK_UP, ssAlt);
    EXPECT_TRUE(s.Dropped());
}

TEST(TImpGridInplaceEdit, DraggingFromTheButtonIntoTheListChoosesTheItemReleasedOn)
{
    TEditorScene s;
    s.EditCell(1, 1);
    TImpGridInplaceEdit& e = s.Edit();
    pt::MouseMove(e, s.Button());
    pt::MouseDown(e, s.Button());
    ASSERT_TRUE(s.Dropped());
    // The whole drag is sent to the editor, where the press began, so a point on an item has to go
    // from list to screen to editor coordinates. It lies outside the editor's own area.
    const TPoint item = s.List().ClientToScreen(s.Item(1));
    const TPoint over = e.ScreenToClient(item);
    pt::MouseMove(e, over, ssLeft);
    EXPECT_EQ(s.List().GetItemIndex(), 1) << "the press went over to the list";
    const TPoint next = e.ScreenToClient(s.List().ClientToScreen(s.Item(4)));
    pt::MouseMove(e, next, ssLeft);
    EXPECT_EQ(s.List().GetItemIndex(), 4) << "and the list follows the drag";
    pt::MouseUp(e, next);
    EXPECT_FALSE(s.Dropped());
    EXPECT_EQ(s.Grid->GetCell(1, 1), "chess");
    EXPECT_TRUE(e.Focused());
}

TEST(TImpGridInplaceEdit, ADataListCellTakesNoTypingAndPassesNoKeyToTheGrid)
{
    TEditorScene s;
    s.EditCell(3, 2);
    ASSERT_EQ(s.Edit().GetEditStyle(), esDataList);
    pt::TypeText(*s.Form, "xyz");
    s.Press('Q', 0, 'q');
    s.Press(VK_DOWN);
    EXPECT_EQ(s.Edit().GetText(), "3,2");
    // There are rows below row 2, so a Down key that got through to the grid would show up as a
    // changed row.
    EXPECT_EQ(s.Grid->GetRow(), 2);
    pt::Click(s.Edit(), s.Button());
    ASSERT_TRUE(s.Dropped()) << "its list drops down as a pick list does";
    pt::Click(s.List(), s.Item(1));
    EXPECT_EQ(s.Grid->GetCell(3, 2), "two");
}

TEST(TImpGridInplaceEdit, GetClosestItemFindsTheLongestSharedStartCaseSensitively)
{
    TEditorScene s;
    s.EditCell(4, 1);
    EXPECT_EQ(s.Edit().GetClosestItem("Tile"), -1) << "no pick list yet";
    s.Column(1).GetPickList()->SetText("Tile\nTiles\nMap\ntile\n");
    s.DropDown();
    struct TCase {
        const char* Text;
        int32_t Item;
    };
    // The item sharing the most leading characters wins, and the first one wins a tie. "Tiles set"
    // shares 5 with "Tiles" but 4 with "Tile"; "Ti" shares 2 with both, which gives 0; "Mop"
    // shares just the "M" of "Map". Sharing nothing gives -1.
    const TCase cases[] = {{"Tiles set", 1}, {"Ti", 0}, {"tile", 3}, {"Mop", 2}, {"x", -1}, {"", -1}};
    for (const TCase& k : cases)
        EXPECT_EQ(s.Edit().GetClosestItem(k.Text), k.Item) << k.Text;
    s.Grid->OnPicklistDropdown = [](TObject*, int32_t, int32_t, TStrings*& l) { l->Clear(); };
    // The first click closes the open list and the second opens it again, which is when the
    // handler set above empties it.
    pt::Click(s.Edit(), s.Button());
    pt::Click(s.Edit(), s.Button());
    EXPECT_EQ(s.Edit().GetClosestItem("Tile"), -1) << "an empty list";
}

TEST(TPopupListbox, FloatsAsATopmostToolWindowThatNeverTakesTheKeyboard)
{
    TEditorScene s;
    s.DropDown();
    const TCreateParams& made = s.List().GetCreateParams();
    EXPECT_EQ(made.Style & (WS_CHILD | WS_BORDER), WS_CHILD | WS_BORDER);
    // The whole extended style is compared, so a further flag would fail: 0x88 is WS_EX_TOPMOST
    // (0x8) with WS_EX_TOOLWINDOW (0x80). The lines around it mask out single bits and allow
    // others.
    EXPECT_EQ(made.ExStyle, 0x88u);
    EXPECT_EQ(made.WindowClass.style & CS_SAVEBITS, 0x800u);
    EXPECT_NE(dynamic_cast<TPopupWindow*>(s.List().GetParent()), nullptr);
    EXPECT_EQ(s.List().GetOwner(), s.Editor()) << "the editor owns its list";
    // Press and release are sent separately so that the focus can be checked between them, before
    // the release chooses the item and the list closes.
    pt::MouseDown(s.List(), s.Item(0));
    EXPECT_TRUE(s.Edit().Focused()) << "a press on the list leaves the keyboard with the editor";
    pt::MouseUp(s.List(), s.Item(0));
    EXPECT_EQ(s.Grid->GetCell(1, 1), "Alpha");
}

TEST(TImpGridInplaceEdit, OverTheButtonThePointerIsTheArrow)
{
    TEditorScene s;
    s.EditCell(2, 1);
    pt::MouseMove(s.Edit(), s.Button());
    EXPECT_EQ(pt::Headless().GetCursorKind(), ckArrow);
    pt::MouseMove(s.Edit(), {4, 4});
    EXPECT_EQ(pt::Headless().GetCursorKind(), ckIBeam);
    s.EditCell(4, 1);
    // This is the place near the right edge where a button would be, so the I-beam shows that the
    // arrow depends on there being a button and not on the position.
    pt::MouseMove(s.Edit(), {s.Edit().GetWidth() - 4, 4});
    EXPECT_EQ(pt::Headless().GetCursorKind(), ckIBeam) << "no button, no arrow";
}

} // namespace
