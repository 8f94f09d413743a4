/*
 * Drives a string grid with simulated keys, clicks, drags and wheel turns, then checks the current
 * cell, the scroll position, the in-place editor and the painted pixels. A grid subclass and an
 * editor subclass record calls to protected methods and pass them on to the base class. Most tests
 * build a scene with a focused grid whose cell (1, 1) is current, and every cell's text is its own
 * coordinates, so a text tells which cell it came from. Input goes through the form or control,
 * and painting must be pumped before pixels or draw states are read.
 */
#include <platform/graphics/Bitmap.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Edit.h>
#include <platform/ui/InplaceEdit.h>
#include <platform/ui/ScrollBar.h>
#include <platform/ui/StringGrid.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace platform;
namespace pt = platform::testing;

namespace {

// An editor that counts its placements and moves.
class TCountingEditor : public TInplaceEdit {
public:
    using TInplaceEdit::TInplaceEdit;
    // Counts calls of UpdateContents. Tests use it to show that the editor takes its text once for
    // each cell it is placed on.
    int32_t Contents = 0;
    int32_t Moves = 0;

protected:
    void UpdateContents() override
    {
        ++Contents;
        TInplaceEdit::UpdateContents();
    }
    void BoundsChanged() override
    {
        ++Moves;
        TInplaceEdit::BoundsChanged();
    }
};

// A string grid that makes a counting editor, logs the keys its KeyDown gets, records the draw
// state of every cell it draws, and can refuse to show the editor or to let it change the text.
class TProbeGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;
    int32_t EditorsMade = 0;
    // This and Modifiable can only forbid: they are combined with the base class's answer, so true
    // leaves the decision to the grid.
    bool ShowsEditor = true;
    bool Modifiable = true;
    std::vector<uint16_t> Keys;
    // Nothing clears this map, so a cell keeps the state of its last drawing even if it is no
    // longer drawn.
    std::map<std::pair<int32_t, int32_t>, TGridDrawState> States;
    // The cast holds because CreateEditor makes only counting editors. It gives null until the
    // first editor exists.
    TCountingEditor* Counting() const { return static_cast<TCountingEditor*>(GetInplaceEditor()); }
    // The state the cell was last drawn in, -1 when it was not drawn.
    int32_t StateOf(int32_t c, int32_t r) const
    {
        auto it = States.find({c, r});
        return it == States.end() ? -1 : it->second;
    }

protected:
    TInplaceEdit* CreateEditor() override
    {
        ++EditorsMade;
        return new TCountingEditor(this);
    }
    bool CanEditShow() override { return ShowsEditor && TStringGrid::CanEditShow(); }
    bool CanEditModify() override { return Modifiable && TStringGrid::CanEditModify(); }
    void KeyDown(uint16_t& key, TShiftState shift) override
    {
        // Logged before the base class runs, because the key is passed by reference and could be
        // changed there.
        Keys.push_back(key);
        TStringGrid::KeyDown(key, shift);
    }
    void DrawCell(int32_t c, int32_t r, const TRect& rect, TGridDrawState state) override
    {
        States[{c, r}] = state;
        TStringGrid::DrawCell(c, r, rect, state);
    }
};

// A 5 x 5 grid at (10, 10) whose cells read "c,r", focused, with an edit after it in tab order;
// logs the cells SelectCell was asked about and the texts OnSetEditText got.
struct TGridScene {
    // Declared before the two controls because their initialisers use it. The scene deletes only
    // the form; the raw pointers below are controls created with the form as their owner.
    std::unique_ptr<TForm> Form = pt::CreateForm(420, 200);
    TProbeGrid* Grid = new TProbeGrid(Form.get());
    TEdit* Other = new TEdit(Form.get());
    std::vector<std::string> Selects;
    std::vector<std::string> Edits;
    bool Veto3 = false; // refuse column 3

    explicit TGridScene(TGridOptions options = 0)
    {
        Grid->SetParent(Form.get());
        Grid->SetBounds(10, 10, 320, 120);
        // The options are added to the grid's defaults, so 0 means a grid with its defaults only.
        Grid->SetOptions(Grid->GetOptions() | options);
        Other->SetParent(Form.get());
        Other->SetBounds(10, 150, 100, 21);
        // The cells are filled before the handlers are set, so the filling cannot add to either
        // log.
        for (int32_t r = 0; r < 5; ++r)
            for (int32_t c = 0; c < 5; ++c)
                Grid->SetCell(c, r, std::to_string(c) + "," + std::to_string(r));
        Grid->OnSelectCell = [this](TObject*, int32_t c, int32_t r, bool& can) {
            // Logged before the answer is given, so refused cells appear in Selects too.
            Selects.push_back(std::to_string(c) + "," + std::to_string(r));
            can = !(Veto3 && c == 3);
        };
        Grid->OnSetEditText = [this](TObject*, int32_t c, int32_t r, const std::string& v) {
            Edits.push_back(std::to_string(c) + "," + std::to_string(r) + "=" + v);
        };
        Grid->SetFocus();
        // Lets the work caused by the set-up and the focus finish before a test acts.
        pt::PumpUntilIdle();
    }
    void Press(uint16_t key, TShiftState shift = 0, char ch = 0)
    {
        // Going through uint8_t keeps a character code above 127 from arriving as a negative
        // number.
        pt::Key(*Form, key, shift, static_cast<uint8_t>(ch));
    }
    TPoint Middle(int32_t c, int32_t r) const
    {
        // The point is in the grid's own coordinates. The cell must be in view, as CellRect is
        // empty for one that is scrolled away.
        const TRect cell = Grid->CellRect(c, r);
        return {cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2};
    }
    TInplaceEdit* Editor() const { return Grid->GetInplaceEditor(); }
    // An editor that has finished may still exist but be hidden, so both its presence and its
    // visibility count.
    bool Editing() const { return Editor() && Editor()->GetVisible(); }
    std::string Cell() const { return std::to_string(Grid->GetCol()) + "," + std::to_string(Grid->GetRow()); }
};

} // namespace

TEST(TStringGrid, StartsWithFiveByFiveCellsAndOneFixedRowAndColumn)
{
    TStringGrid grid(nullptr);
    EXPECT_EQ(grid.GetColCount(), 5);
    EXPECT_EQ(grid.GetRowCount(), 5);
    EXPECT_EQ(grid.GetFixedCols(), 1);
    EXPECT_EQ(grid.GetFixedRows(), 1);
    EXPECT_EQ(grid.GetDefaultColWidth(), 64);
    EXPECT_EQ(grid.GetDefaultRowHeight(), 24);
    EXPECT_EQ(grid.GetGridLineWidth(), 1);
    EXPECT_EQ(grid.GetCol(), 1);
    EXPECT_EQ(grid.GetRow(), 1);
    EXPECT_EQ(grid.GetFixedColor(), clBtnFace);
    EXPECT_EQ(grid.GetColor(), clWindow);
    EXPECT_EQ(grid.GetCell(4, 4), "");
    EXPECT_EQ(grid.GetInplaceEditor(), nullptr);
    EXPECT_FALSE(grid.GetEditorMode());
}

TEST(TStringGrid, CellsAndSizesOutsideTheGridRaise)
{
    TStringGrid grid(nullptr);
    // Each pair breaks one bound: 5 is one past the last index, and -1 is one before the first.
    for (auto [c, r] : {std::pair{5, 0}, {0, 5}, {-1, 2}, {2, -1}}) {
        EXPECT_THROW(grid.GetCell(c, r), EListError) << c << "," << r;
        EXPECT_THROW(grid.SetCell(c, r, "x"), EListError) << c << "," << r;
    }
    EXPECT_THROW(grid.GetColWidths(5), EListError);
    EXPECT_THROW(grid.SetRowHeights(-1, 3), EListError);
    // At least one column has to stay unfixed, so 5 of 5 is refused, and the old value of 1
    // remains.
    EXPECT_THROW(grid.SetFixedCols(5), EInvalidGridOperation);
    EXPECT_THROW(grid.SetFixedRows(-1), EInvalidGridOperation);
    EXPECT_EQ(grid.GetFixedCols(), 1);

    // The column comes first: Cells[3][4] is the same cell as GetCell(3, 4).
    grid.Cells[3][4] = "kept";
    grid.Cells[4][4] = "dropped";
    EXPECT_EQ(std::string(grid.Cells[3][4]), "kept");
    EXPECT_TRUE(grid.Cells[3][4] == "kept");
    grid.SetColCount(4);
    EXPECT_THROW(grid.GetCell(4, 4), EListError);
    grid.SetColCount(5);
    EXPECT_EQ(grid.GetCell(3, 4), "kept");
    EXPECT_EQ(grid.GetCell(4, 4), "") << "a column that went lost its texts";
    grid.SetCol(4);
    // A count of 0 becomes 1. The fixed columns must stay below the count, so they drop to 0, and
    // the current column falls from 4 to 0, the only one left.
    grid.SetColCount(0);
    EXPECT_EQ(grid.GetColCount(), 1);
    EXPECT_EQ(grid.GetFixedCols(), 0);
    EXPECT_EQ(grid.GetCol(), 0);
}

TEST(TStringGrid, CellsLieInRowsAndColumnsWithTheirLines)
{
    TGridScene s;
    TProbeGrid& g = *s.Grid;
    // Cells start after a frame of 2 pixels. Column 0 covers x from 2 up to 66, its line takes
    // pixel 66, and column 1 starts at 67. So columns repeat every 65 pixels and rows every 25.
    EXPECT_EQ(g.CellRect(0, 0), Rect(2, 2, 66, 26));
    EXPECT_EQ(g.CellRect(1, 0), Rect(67, 2, 131, 26));
    EXPECT_EQ(g.CellRect(2, 3), Bounds(2 + 2 * 65, 2 + 3 * 25, 64, 24));
    g.SetColWidths(1, 30);
    g.SetRowHeights(0, 10);
    g.SetGridLineWidth(3);
    // Column 0 takes 64 + 3 = 67 pixels, column 1 takes 30 + 3 = 33 and row 0 takes 10 + 3 = 13,
    // which puts this cell at (102, 15).
    EXPECT_EQ(g.CellRect(2, 1), Bounds(2 + 67 + 33, 2 + 13, 64, 24));
    int32_t c = -1, r = -1;
    // The point is (100, 13). Column 1 ends at 98 and its line covers 99 to 101; row 0 ends at 11
    // and its line covers 12 to 14.
    g.MouseToCell(2 + 67 + 31, 2 + 11, c, r); // on the lines after (1, 0): they belong to it
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 0);
    g.MouseToCell(1, 1, c, r); // on the frame
    EXPECT_EQ(c, -1);
    EXPECT_EQ(r, -1);

    // Without any vertical line option, columns take no room for lines.
    g.SetOptions(goHorzLine);
    // The line width is still 3, yet column 1 follows column 0 directly, while rows keep their 13
    // pixels because the horizontal line option is set.
    EXPECT_EQ(g.CellRect(1, 0).Left, 2 + 64);
    EXPECT_EQ(g.CellRect(0, 1).Top, 2 + 13);

    // Scrolled: the fixed row and column stay, the first scrolled row shows after them.
    g.SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine);
    g.SetGridLineWidth(1);
    g.SetRowHeights(0, 24);
    g.SetRowCount(20);
    // Rows 1 and 2 are now hidden, so their rectangles are empty, and row 3 takes the place just
    // below the fixed row, at 2 + 25 = 27.
    g.SetTopRow(3);
    EXPECT_EQ(g.GetTopRow(), 3);
    EXPECT_TRUE(g.CellRect(1, 1).IsEmpty());
    EXPECT_EQ(g.CellRect(1, 3).Top, 2 + 25);
    EXPECT_EQ(g.CellRect(1, 0).Top, 2);
}

TEST(TStringGrid, KeysMouseAndScrollBarsMoveTheCurrentCell)
{
    struct Case {
        const char* Name;
        TGridOptions Options;
        std::function<void(TGridScene&)> Do;
        std::string Want; // "col,row"
        // Both default to 1, the first cell after the fixed ones, so a case names them only where
        // it expects scrolling.
        int32_t LeftCol = 1;
        int32_t TopRow = 1;
    };
    // Five columns need 328 pixels and five rows 128, but the grid is 320 x 120. The last column
    // or row therefore comes into view only after one step of scrolling, which is why LeftCol and
    // TopRow go no higher than 2 here.
    const Case cases[] = {
        {"right", 0, [](TGridScene& s) { s.Press(VK_RIGHT); }, "2,1"},
        {"down", 0, [](TGridScene& s) { s.Press(VK_DOWN); }, "1,2"},
        {"left and up stop at the fixed cells", 0,
         [](TGridScene& s) {
             s.Press(VK_LEFT);
             s.Press(VK_UP);
         },
         "1,1"},
        {"end goes to the last column and scrolls it into view", 0, [](TGridScene& s) { s.Press(VK_END); }, "4,1", 2},
        {"home comes back", 0,
         [](TGridScene& s) {
             s.Press(VK_END);
             s.Press(VK_HOME);
         },
         "1,1"},
        {"ctrl and end go to the last cell", 0, [](TGridScene& s) { s.Press(VK_END, ssCtrl); }, "4,4", 2, 2},
        {"page down moves by the visible rows", 0, [](TGridScene& s) { s.Press(VK_NEXT); }, "1,4", 1, 2},
        {"tab steps right with goTabs", goTabs, [](TGridScene& s) { s.Press(VK_TAB); }, "2,1"},
        {"tab at a row's end goes to the next row", goTabs,
         [](TGridScene& s) {
             s.Grid->SetCol(4);
             s.Press(VK_TAB);
         },
         "1,2"},
        {"tab at the last cell wraps to the first", goTabs,
         [](TGridScene& s) {
             s.Press(VK_END, ssCtrl);
             s.Press(VK_TAB);
         },
         "1,1"},
        {"shift and tab step back, wrapping", goTabs, [](TGridScene& s) { s.Press(VK_TAB, ssShift); }, "4,4", 2, 2},
        {"a click makes a cell current", 0, [](TGridScene& s) { pt::Click(*s.Grid, s.Middle(3, 2)); }, "3,2"},
        {"a click on a fixed cell does nothing", 0, [](TGridScene& s) { pt::Click(*s.Grid, s.Middle(0, 2)); }, "1,1"},
        {"a drag follows the pointer", 0, [](TGridScene& s) { pt::Drag(*s.Grid, s.Middle(1, 1), s.Middle(3, 2)); },
         "3,2"},
        {"with goRowSelect sideways keys scroll", goRowSelect,
         [](TGridScene& s) {
             // The second press cannot scroll further, because the last column is already in view
             // with LeftCol at 2. The current cell does not move at all.
             s.Press(VK_RIGHT);
             s.Press(VK_RIGHT);
         },
         "1,1", 2},
        {"the wheel scrolls the rows", 0, [](TGridScene& s) { pt::Wheel(*s.Grid, s.Middle(2, 2), -120); }, "1,1", 1, 2},
        {"the vertical scroll bar scrolls", 0,
         [](TGridScene& s) {
             TScrollBar& bar = s.Grid->GetVertScrollBar();
             // The point is in the bar's own coordinates, four pixels above its lower end.
             pt::Click(bar, {8, bar.GetHeight() - 4});
         },
         "1,1", 1, 2},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case keeps the current cell and scroll position of one from
        // leaking into the next.
        TGridScene s(c.Options);
        pt::TSnapshotOnFailure snapshot(*s.Form);
        c.Do(s);
        EXPECT_EQ(s.Cell(), c.Want) << c.Name;
        EXPECT_EQ(s.Grid->GetLeftCol(), c.LeftCol) << c.Name;
        EXPECT_EQ(s.Grid->GetTopRow(), c.TopRow) << c.Name;
        EXPECT_TRUE(s.Grid->Focused()) << c.Name;
        EXPECT_FALSE(s.Editing()) << c.Name;
    }
}

TEST(TStringGrid, SelectCellMayKeepTheCurrentCell)
{
    TGridScene s;
    s.Veto3 = true;
    s.Press(VK_RIGHT);
    s.Press(VK_RIGHT);
    EXPECT_EQ(s.Cell(), "2,1");
    s.Grid->SetCol(3);
    EXPECT_EQ(s.Cell(), "2,1");
    s.Grid->SetRow(4);
    EXPECT_EQ(s.Cell(), "2,4");
    // The key and SetCol both ask for column 3 and are both refused, so "3,1" is listed twice.
    // SetRow asks with the column that was kept, giving "2,4".
    EXPECT_EQ(s.Selects, (std::vector<std::string>{"2,1", "3,1", "3,1", "2,4"}));
}

TEST(TStringGrid, TabLeavesTheGridWithoutGoTabs)
{
    TGridScene s;
    s.Press(VK_TAB);
    EXPECT_TRUE(s.Other->Focused());
    EXPECT_EQ(s.Cell(), "1,1");
}

TEST(TStringGrid, EditingStartsOnTheCurrentCell)
{
    struct Case {
        const char* Name;
        TGridOptions Options;
        std::function<void(TGridScene&)> Start;
        std::string Text; // in the editor and the cell afterwards
        // The cell text "1,1" has three characters: 3 and 0 mean a caret at the end, 0 and 3 mean
        // everything selected.
        int32_t SelStart, SelLength;
    };
    const Case cases[] = {
        {"F2, with the caret at the end", goEditing, [](TGridScene& s) { s.Press(VK_F1 + 1); }, "1,1", 3, 0},
        {"Enter, all selected", goEditing, [](TGridScene& s) { s.Press(VK_RETURN, 0, '\r'); }, "1,1", 0, 3},
        {"a click on the current cell", goEditing, [](TGridScene& s) { pt::Click(*s.Grid, s.Middle(1, 1)); }, "1,1", 0,
         3},
        {"a typed character replaces the text", goEditing, [](TGridScene& s) { s.Press('X', 0, 'x'); }, "x", 1, 0},
        {"the focus with goAlwaysShowEditor", goEditing | goAlwaysShowEditor,
         [](TGridScene& s) {
             // The scene has already focused the grid, so the focus is first moved away; Tab from
             // the edit then wraps round to the grid.
             s.Other->SetFocus();
             s.Press(VK_TAB);
         },
         "1,1", 0, 3},
    };
    for (const Case& c : cases) {
        TGridScene s(c.Options);
        pt::TSnapshotOnFailure snapshot(*s.Form);
        c.Start(s);
        // Must stop the test on failure, as the next line dereferences an editor that might be
        // null.
        ASSERT_TRUE(s.Editing()) << c.Name;
        TInplaceEdit& e = *s.Editor();
        EXPECT_TRUE(s.Grid->GetEditorMode()) << c.Name;
        EXPECT_TRUE(e.Focused()) << c.Name;
        EXPECT_EQ(e.GetGrid(), s.Grid) << c.Name;
        EXPECT_EQ(e.GetOwner(), s.Grid) << c.Name;
        EXPECT_EQ(e.GetText(), c.Text) << c.Name;
        EXPECT_EQ(s.Grid->GetCell(1, 1), c.Text) << c.Name;
        EXPECT_EQ(e.GetSelStart(), c.SelStart) << c.Name;
        EXPECT_EQ(e.GetSelLength(), c.SelLength) << c.Name;
        EXPECT_EQ(e.GetBoundsRect(), s.Grid->CellRect(1, 1)) << c.Name;
        EXPECT_EQ(e.GetFormatRect(), Rect(2, 2, e.GetWidth() - 2, e.GetHeight())) << c.Name;
        EXPECT_EQ(s.Grid->EditorsMade, 1) << c.Name;
        // One start must load the text exactly once. The number of moves is left open, since
        // placing the editor may change its bounds more than once.
        EXPECT_EQ(s.Grid->Counting()->Contents, 1) << c.Name;
        EXPECT_GE(s.Grid->Counting()->Moves, 1) << c.Name;
    }
}

TEST(TStringGrid, NoEditorWhereEditingIsNotAllowed)
{
    struct Case {
        const char* Name;
        TGridOptions Options;
        bool ShowsEditor;
    };
    const Case cases[] = {
        {"without goEditing", 0, true},
        {"with goRowSelect", goEditing | goRowSelect, true},
        {"when CanEditShow says no", goEditing, false},
    };
    for (const Case& c : cases) {
        TGridScene s(c.Options);
        // Set after the scene has focused the grid. That is early enough, because without
        // goAlwaysShowEditor the focus alone brings no editor.
        s.Grid->ShowsEditor = c.ShowsEditor;
        s.Press(VK_F1 + 1);
        s.Press(VK_RETURN, 0, '\r');
        s.Press('X', 0, 'x');
        pt::Click(*s.Grid, s.Middle(1, 1));
        // Each way of starting was tried above: F2, Enter, a character and a click. The count
        // shows that an editor was not even created, rather than created and hidden.
        EXPECT_EQ(s.Grid->EditorsMade, 0) << c.Name;
        EXPECT_FALSE(s.Grid->GetEditorMode()) << c.Name;
        EXPECT_EQ(s.Grid->GetCell(1, 1), "1,1") << c.Name;
    }
}

TEST(TStringGrid, TheEditorsTextGoesIntoTheCellUntilEnterOrEscape)
{
    TGridScene s(goEditing);
    s.Press(VK_F1 + 1);
    pt::TypeText(*s.Form, "ab");
    // The cell follows every typed character while the editor is still open, so Enter only has to
    // close it.
    EXPECT_EQ(s.Grid->GetCell(1, 1), "1,1ab");
    s.Press(VK_RETURN, 0, '\r');
    EXPECT_FALSE(s.Editing());
    EXPECT_FALSE(s.Grid->GetEditorMode());
    EXPECT_TRUE(s.Grid->Focused());
    EXPECT_EQ(s.Grid->GetCell(1, 1), "1,1ab");

    s.Press(VK_RIGHT);
    s.Press('Z', 0, 'z');
    EXPECT_EQ(s.Grid->GetCell(2, 1), "z");
    s.Press(VK_ESCAPE, 0, 27); // puts back the text the cell had when the editor came
    EXPECT_FALSE(s.Editing());
    EXPECT_EQ(s.Grid->GetCell(2, 1), "2,1");
    // F2 left the caret at the end, so the typed letters were appended one at a time. Putting the
    // old text back with Escape is reported as an edit as well.
    EXPECT_EQ(s.Edits, (std::vector<std::string>{"1,1=1,1a", "1,1=1,1ab", "2,1=z", "2,1=2,1"}));

    // Only the editor's own EN_CHANGE reaches the cell.
    s.Grid->Perform(WM_COMMAND, 0x03000000, s.Other->GetHandle());
    // The message carries the EN_CHANGE code but the handle of the other edit, so the log must
    // stay at four entries.
    EXPECT_EQ(s.Edits.size(), 4u);
}

TEST(TStringGrid, TheEditorFollowsTheCurrentCellAndHandsTheGridItsKeys)
{
    TGridScene s(goEditing | goTabs);
    s.Press(VK_F1 + 1);
    s.Press(VK_DOWN);
    ASSERT_TRUE(s.Editing());
    EXPECT_EQ(s.Cell(), "1,2");
    EXPECT_EQ(s.Editor()->GetText(), "1,2");
    EXPECT_EQ(s.Editor()->GetBoundsRect(), s.Grid->CellRect(1, 2));
    s.Press(VK_TAB);
    EXPECT_EQ(s.Cell(), "2,2");
    EXPECT_EQ(s.Editor()->GetText(), "2,2");
    EXPECT_EQ(s.Editor()->GetSelLength(), 3) << "a new cell's text comes selected";
    // One load for each cell the editor stood on: (1, 1), (1, 2) and (2, 2).
    EXPECT_EQ(s.Grid->Counting()->Contents, 3);
    s.Press(VK_END); // these stay in the text
    s.Press(VK_LEFT);
    EXPECT_EQ(s.Cell(), "2,2");
    // End puts the caret at 3 and Left moves it to 2, with the current cell unchanged.
    EXPECT_EQ(s.Editor()->GetSelStart(), 2);
    // Down and Tab went on from the editor to the grid; End and Left are missing because the
    // editor used them itself.
    EXPECT_EQ(s.Grid->Keys, (std::vector<uint16_t>{VK_F1 + 1, VK_DOWN, VK_TAB}));
    // A click on a heading keeps the focus in the editor.
    pt::Click(*s.Grid, s.Middle(0, 0));
    EXPECT_TRUE(s.Editor()->Focused());
    pt::TypeText(*s.Form, "!");
    // The click on the heading also left the caret at 2, so the "!" lands between "2," and the
    // last "2".
    EXPECT_EQ(s.Grid->GetCell(2, 2), "2,!2");
    EXPECT_EQ(s.Grid->EditorsMade, 1);
    EXPECT_EQ(s.Edits, std::vector<std::string>{"2,2=2,!2"}) << "placing the editor is no edit";
}

TEST(TStringGrid, WithAlwaysShowEditorArrowsAtTheTextsEndsMoveAndEnterKeepsIt)
{
    TGridScene s(goEditing | goAlwaysShowEditor);
    // Taking the focus away and giving it back makes the editor appear without any key or click.
    s.Other->SetFocus();
    s.Grid->SetFocus();
    ASSERT_TRUE(s.Editing());
    s.Press(VK_END); // the caret to the text's end
    s.Press(VK_RIGHT);
    EXPECT_EQ(s.Cell(), "2,1");
    // The new cell's text may come selected, so Home first brings the caret to the start; only
    // from there does Left go to the previous cell.
    s.Press(VK_HOME);
    s.Press(VK_LEFT);
    EXPECT_EQ(s.Cell(), "1,1");
    s.Press(VK_RETURN, 0, '\r');
    EXPECT_TRUE(s.Editing());
}

TEST(TStringGrid, TheEditorShowsChangesOfItsCellAndKeepsToTheGridsPermission)
{
    TGridScene s(goEditing);
    // The mark makes the editor's text differ from the cell's, so the test can tell which of the
    // two it is looking at.
    s.Grid->OnGetEditText = [](TObject*, int32_t, int32_t, std::string& value) { value += "!"; };
    s.Press(VK_F1 + 1);
    EXPECT_EQ(s.Editor()->GetText(), "1,1!");
    EXPECT_EQ(s.Grid->GetCell(1, 1), "1,1") << "the cell changes only when the text is edited";
    s.Grid->SetCell(1, 1, "new");
    EXPECT_EQ(s.Editor()->GetText(), "new!");
    // Changed while the editor is open, so permission has to be asked on typing and not only when
    // editing starts.
    s.Grid->Modifiable = false;
    pt::TypeText(*s.Form, "q");
    EXPECT_EQ(s.Editor()->GetText(), "new!");

    // Scrolled out of view the editor hides; it comes back with its cell.
    s.Grid->SetRowCount(20);
    // Row 1 is now above the first visible row. Editor mode stays on while the editor is hidden,
    // and that is what lets it return with its cell.
    s.Grid->SetTopRow(5);
    EXPECT_FALSE(s.Editing());
    EXPECT_TRUE(s.Grid->GetEditorMode());
    s.Grid->SetTopRow(1);
    EXPECT_TRUE(s.Editing());
    EXPECT_EQ(s.Editor()->GetBoundsRect(), s.Grid->CellRect(1, 1));

    // Rows that go take the editor's cell with them.
    s.Grid->SetRow(4);
    // Row 4 no longer exists, so the last remaining row, 2, becomes current and the editor takes
    // that cell's text through the handler.
    s.Grid->SetRowCount(3);
    EXPECT_EQ(s.Cell(), "1,2");
    EXPECT_EQ(s.Editor()->GetText(), "1,2!");
}

TEST(TStringGrid, TheScrollBarsShowWhileTheCellsDoNotFit)
{
    struct Case {
        int32_t Width, Height;
        TScrollStyle Bars;
        bool Horz, Vert;
    };
    // The columns need 5 * 65 - 1 pixels plus a 2-pixel frame on each side, 328 in all: no bar at
    // 328, a bar at 327. The line after the last column is not counted. Rows need 5 * 25 - 1 + 4 =
    // 128.
    const Case cases[] = {
        {320, 120, ssBoth, true, true},  {400, 200, ssBoth, false, false},    {328, 200, ssBoth, false, false},
        {327, 200, ssBoth, true, false}, {400, 120, ssVertical, false, true}, {320, 120, ssNone, false, false},
    };
    for (const Case& c : cases) {
        TGridScene s;
        s.Grid->SetScrollBars(c.Bars);
        s.Grid->SetBounds(10, 10, c.Width, c.Height);
        EXPECT_EQ(s.Grid->GetHorzScrollBar().GetVisible(), c.Horz) << c.Width << " x " << c.Height;
        EXPECT_EQ(s.Grid->GetVertScrollBar().GetVisible(), c.Vert) << c.Width << " x " << c.Height;
    }
    TGridScene s;
    s.Grid->SetScrollBars(ssNone);
    s.Press(VK_END, ssCtrl);
    EXPECT_EQ(s.Grid->GetTopRow(), 2) << "keys scroll without bars too";
}

TEST(TStringGrid, PaintsFixedCellsLinesTheSelectionAndTheFocus)
{
    TGridScene s;
    pt::TSnapshotOnFailure snapshot(*s.Form);
    auto at = [&](int32_t x, int32_t y) { return pt::PixelAt(*s.Grid, x, y); };
    struct Spot {
        const char* What;
        int32_t X, Y;
        TColor Want;
    };
    // The places follow from the cell layout: cell (1, 1) covers x 67 to 130 and y 27 to 50, with
    // its lines at 131 and 51. (120, 45) lies in it near the lower right, and (190, 70) lies in
    // cell (2, 2).
    const Spot spots[] = {
        {"fixed face", 40, 20, clBtnFace},
        {"fixed edge, top left", 2, 2, clBtnHighlight},
        {"fixed edge, bottom right", 65, 25, clBtnShadow},
        {"fixed line right", 66, 10, clWindowFrame},
        {"fixed line below", 30, 26, clWindowFrame},
        {"line right of a cell", 131, 40, clBtnFace},
        {"line below a cell", 150, 2 + 2 * 25 + 24, clBtnFace},
        {"a plain cell", 190, 70, clWindow},
        {"the focused cell is not highlighted", 120, 45, clWindow},
        {"the focus frame's first dot", 67, 27, ColorToRGB(clWindow) ^ 0xFFFFFF},
        {"between its dots", 68, 27, clWindow},
    };
    for (const Spot& p : spots)
        EXPECT_EQ(at(p.X, p.Y), ColorToRGB(p.Want)) << p.What;
    EXPECT_EQ(s.Grid->StateOf(0, 0), gdFixed);
    EXPECT_EQ(s.Grid->StateOf(1, 1), gdSelected | gdFocused);
    EXPECT_EQ(s.Grid->StateOf(2, 2), 0);

    // The text starts two pixels in.
    const TRect cell = s.Grid->CellRect(2, 2);
    // Tells whether any pixel of the cell's height, from x0 up to but not including x1, has
    // exactly the text colour.
    auto inkFrom = [&](int32_t x0, int32_t x1) {
        for (int32_t y = cell.Top; y < cell.Bottom; ++y)
            for (int32_t x = x0; x < x1; ++x)
                if (at(x, y) == ColorToRGB(clWindowText))
                    return true;
        return false;
    };
    EXPECT_FALSE(inkFrom(cell.Left, cell.Left + 2));
    // Needed beside the check above, which a cell with no text drawn would pass as well.
    EXPECT_TRUE(inkFrom(cell.Left + 2, cell.Right));

    s.Other->SetFocus(); // the current cell of a grid without the focus is highlighted
    // The change of focus shows in pixels and in States only after the grid has been painted
    // again.
    pt::PumpUntilIdle();
    EXPECT_EQ(at(120, 45), ColorToRGB(clHighlight));
    EXPECT_EQ(at(67, 27), ColorToRGB(clHighlight)) << "no focus frame";
    EXPECT_EQ(s.Grid->StateOf(1, 1), gdSelected);

    s.Grid->SetFocus();
    // With this option the current cell is highlighted even while the grid has the focus, unlike
    // in the first table.
    s.Grid->SetOptions(s.Grid->GetOptions() | goDrawFocusSelected);
    pt::PumpUntilIdle();
    EXPECT_EQ(at(120, 45), ColorToRGB(clHighlight));

    s.Grid->SetOptions(s.Grid->GetOptions() | goRowSelect);
    pt::PumpUntilIdle();
    // The whole row is selected, but a cell other than the current one does not get gdFocused. The
    // pixel below, x = 225, lies in column 3, which starts at 197.
    EXPECT_EQ(s.Grid->StateOf(3, 1), gdSelected);
    EXPECT_EQ(at(3 * 65 + 30, 45), ColorToRGB(clHighlight));
}

TEST(TStringGrid, ExtremeSizesAndCountsStayWithinBounds)
{
    TGridScene s;
    TProbeGrid& g = *s.Grid;
    // Sizes out of range are clamped rather than refused: the width to 32767 and, below, a
    // negative line width to 0.
    g.SetColWidths(1, INT32_MAX);
    EXPECT_EQ(g.GetColWidths(1), 32767);
    g.SetGridLineWidth(-5);
    EXPECT_EQ(g.GetGridLineWidth(), 0);
    g.SetRowCount(50000);
    s.Press(VK_END, ssCtrl);
    EXPECT_EQ(s.Cell(), "4,49999");
    // Column 1 is far wider than the grid, yet the last cell must still be brought into view.
    EXPECT_FALSE(g.CellRect(4, 49999).IsEmpty());
    EXPECT_TRUE(g.CellRect(1, 100).IsEmpty());
    g.SetDefaultRowHeight(0); // every row empty: nothing to see, nothing to hang on
    g.SetGridLineWidth(0);
    g.Invalidate();
    pt::PumpUntilIdle();
    s.Press(VK_HOME, ssCtrl);
    EXPECT_EQ(s.Cell(), "1,1");
    // Both start at 0, so the -1 below has to come from MouseToCell: rows without height cannot be
    // hit.
    int32_t c = 0, r = 0;
    g.MouseToCell(30, 30, c, r);
    EXPECT_EQ(r, -1);
}
