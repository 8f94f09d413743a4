/*
 * Checks the grid's column objects, its cell painting and its Tab key on the shared
 * TColumnGridScene, whose grid starts with five columns and five rows. The painting tests describe
 * a cell as a TLook, which Mismatches draws on a bitmap of its own and compares with the grid
 * pixel by pixel, after a repaint has been pumped through. The Tab tests press the key at the
 * edges of the grid and read the scene's Log for the events raised and their order.
 */
#include <corvane/Impstringgrid.h>
#include <platform/base/PropertyTable.h>
#include <platform/graphics/Bitmap.h>
#include <platform/graphics/Gdi.h>
#include <platform/testing/Testing.h>

#include "ColumnGridScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace scenes;

namespace {

TEST(TImpStringgrid, ColCountKeepsOneColumnObjectPerGridColumn)
{
    TColumnGridScene s;
    TImpGridColumns& columns = *s.Grid->GetColumns();
    ASSERT_EQ(columns.GetCount(), 5);
    TImpColumn* second = &s.Column(1);
    second->SetColor(clRed);
    // The last column is coloured so that its return after shrinking to 3 and growing to 5 can be
    // told from a new object: an old one would still be red.
    s.Column(4).SetColor(clRed);

    s.Grid->SetColCount(3);
    EXPECT_EQ(columns.GetCount(), 3);
    EXPECT_EQ(&s.Column(1), second) << "the columns that stay are the same objects";
    s.Grid->SetColCount(5);
    EXPECT_EQ(columns.GetCount(), 5);
    EXPECT_EQ(s.Column(4).GetAssignedValues(), TImpColumnValues{}) << "a new column is a fresh one";
    EXPECT_EQ(s.Column(1).GetColor(), clRed);
    // Counts below 1 are raised to 1, so the grid keeps at least one column and one column object.
    for (int32_t bad : {0, -3}) {
        s.Grid->SetColCount(bad);
        EXPECT_EQ(s.Grid->GetColCount(), 1) << bad;
        EXPECT_EQ(columns.GetCount(), 1) << bad;
    }

    // ColCount is published with its default, so a form stores it only when it differs.
    const TPropInfo* prop = TImpStringgrid::ClassInfo.FindProperty("ColCount");
    ASSERT_NE(prop, nullptr);
    // Setting the property goes through the same path as SetColCount, so the column objects grow
    // along from 1 to 5. As 5 is the default it is not stored, while 4 is.
    prop->SetOrdinal(*s.Grid, 5);
    EXPECT_EQ(columns.GetCount(), 5);
    EXPECT_FALSE(IsStoredProp(*prop, *s.Grid));
    prop->SetOrdinal(*s.Grid, 4);
    EXPECT_TRUE(IsStoredProp(*prop, *s.Grid));
}

// What a cell must look like: Fill, then Text in Font at (X, Y) clipped to Clip (cell pixels),
// and for a fixed cell the raised edge around it.
struct TLook {
    TColor Fill;
    // Borrowed from a column, a title or the test itself; it has to live until Mismatches has
    // drawn with it.
    TFont* Font;
    std::string Text;
    int32_t X;
    int32_t Y;
    TRect Clip;
    bool Edge;
};

// The number of pixels of the cell that differ from the look, drawn independently on a bitmap.
int32_t Mismatches(TImpStringgrid& Grid, int32_t ACol, int32_t ARow, const TLook& Look)
{
    const TRect cell = Grid.CellRect(ACol, ARow);
    TBitmap expected;
    expected.SetSize(cell.Width(), cell.Height());
    TCanvas& c = expected.GetCanvas();
    // The order of drawing is part of the look: the fill covers the whole cell, the text goes over
    // it, and the edge comes last and covers text that reaches the border.
    c.Brush = {Look.Fill, bsSolid};
    c.FillRect({0, 0, cell.Width(), cell.Height()});
    c.Font.Assign(*Look.Font);
    c.TextRect(Look.Clip, Look.X, Look.Y, Look.Text);
    if (Look.Edge) {
        TRect edge{0, 0, cell.Width(), cell.Height()};
        // Bottom and right are drawn before top and left, so where two sides meet in a corner the
        // pixels of the second call remain.
        DrawEdge(c.GetHandle(), edge, BDR_RAISEDINNER, BF_BOTTOMRIGHT);
        DrawEdge(c.GetHandle(), edge, BDR_RAISEDINNER, BF_TOPLEFT);
    }
    int32_t wrong = 0;
    for (int32_t y = 0; y < cell.Height(); ++y)
        for (int32_t x = 0; x < cell.Width(); ++x)
            wrong += pt::PixelAt(Grid, cell.Left + x, cell.Top + y) != ColorToRGB(c.GetPixels(x, y));
    return wrong;
}

TEST(TImpStringgrid, CellsArePaintedInTheirColumnsFontColourAndAlignmentAndFixedCellsInTheirTitles)
{
    TColumnGridScene s;
    pt::TSnapshotOnFailure snapshot(*s.Form);
    s.Other->SetFocus(); // no focus frame on the grid's current cell
    TImpColumn& right = s.Column(2);
    right.SetAlignment(taRightJustify);
    right.SetColor(clInfoBk);
    right.GetFont().SetStyle(fsBold);
    right.GetFont().SetColor(clNavy);
    right.GetTitle().SetCaption("Size");
    right.GetTitle().SetAlignment(taCenter);
    right.GetTitle().SetColor(clTeal);
    TImpColumn& centred = s.Column(3);
    centred.SetAlignment(taCenter);
    centred.GetTitle().SetAlignment(taRightJustify);
    centred.GetTitle().GetFont().SetColor(clMaroon);
    s.Column(0).SetAlignment(taRightJustify); // the fixed column's cells below the titles
    s.Grid->SetCell(2, 3, "A text far wider than its cell is");
    s.Grid->SetCell(3, 0, "Own");
    // The cells are read from the screen, so the repaint must have run before any pixel is
    // compared.
    s.Grid->Invalidate();
    pt::PumpUntilIdle();

    // The size of cell (1, 1) is used for the titles and the fixed column too, so the expected
    // positions hold only while the columns and rows in the table are equally large.
    const int32_t w = s.Grid->CellRect(1, 1).Width(), h = s.Grid->CellRect(1, 1).Height();
    const TRect whole{0, 0, w, h}, inside{1, 1, w - 1, h - 1};
    TFont& plain = s.Column(1).GetFont();
    TFont& bold = right.GetFont();
    // For a cell 64 wide and a text of 18, the text starts at 64 - 18 - 3 = 43.
    auto rightOf = [&](TFont& f, const std::string& t, int32_t edge) { return edge - TextWidth(f, t) - 3; };
    // The two halves are rounded separately: a width of 64 and a text of 19 give 32 - 9 = 23,
    // where halving the difference would give 22.
    auto centreOf = [&](TFont& f, const std::string& t, int32_t left, int32_t width) {
        return left + width / 2 - TextWidth(f, t) / 2;
    };
    struct TCase {
        const char* Name;
        int32_t Col, Row;
        TLook Look;
    };
    // Titles in row 0 have their text at y = 1, other cells at y = 2. A text wider than its cell
    // gets a negative x when right-justified, so its beginning is cut off and its end shows. The
    // fixed column's cell below the titles takes its font from the title but its alignment from
    // the column, and measures from w - 1 to stay inside the edge.
    const TCase cases[] = {
        {"left-justified at (2, 2)", 1, 2, {clWindow, &plain, "1,2", 2, 2, whole, false}},
        {"the current cell in the column's colours", 1, 1, {clWindow, &plain, "1,1", 2, 2, whole, false}},
        {"right-justified 3 pixels from the right",
         2,
         2,
         {clInfoBk, &bold, "2,2", rightOf(bold, "2,2", w), 2, whole, false}},
        {"too wide: clipped to the cell",
         2,
         3,
         {clInfoBk, &bold, "A text far wider than its cell is", rightOf(bold, "A text far wider than its cell is", w),
          2, whole, false}},
        {"centred",
         3,
         1,
         {clWindow, &centred.GetFont(), "3,1", centreOf(centred.GetFont(), "3,1", 0, w), 2, whole, false}},
        {"a title's caption in its font, colour and alignment",
         2,
         0,
         {clTeal, &right.GetTitle().GetFont(), "Size", centreOf(right.GetTitle().GetFont(), "Size", 0, w), 1, whole,
          true}},
        {"a title without a caption shows the cell's text",
         3,
         0,
         {clBtnFace, &centred.GetTitle().GetFont(), "Own", rightOf(centred.GetTitle().GetFont(), "Own", w), 1, whole,
          true}},
        {"a fixed column's cell in its column's alignment, inside the edge",
         0,
         2,
         {clBtnFace, &s.Column(0).GetTitle().GetFont(), "0,2", rightOf(s.Column(0).GetTitle().GetFont(), "0,2", w - 1),
          2, inside, true}},
    };
    for (const TCase& k : cases)
        EXPECT_EQ(Mismatches(*s.Grid, k.Col, k.Row, k.Look), 0) << k.Name;
}

TEST(TImpStringgrid, ColoursTheDeviceCannotShowGoThroughTheSharedBitmapAndDrawText)
{
    TColumnGridScene s;
    pt::TSnapshotOnFailure snapshot(*s.Form);
    s.Other->SetFocus();
    s.Grid->GetCanvas().ColorDepth = 8; // RGB(10, 200, 77) is no colour of the 8-bit cube
    const TColor odd = RGB(10, 200, 77);
    for (int32_t c = 1; c <= 3; ++c)
        s.Column(c).SetColor(odd);
    s.Column(2).SetAlignment(taRightJustify);
    s.Column(3).SetAlignment(taCenter);
    s.Grid->Invalidate();
    pt::PumpUntilIdle();

    const int32_t w = s.Grid->CellRect(1, 1).Width(), h = s.Grid->CellRect(1, 1).Height();
    TFont& font = s.Column(1).GetFont();
    // This width is also used for "3,2", and the font of column 1 for all three cells, so the
    // columns must keep equal fonts and the digits 2 and 3 must be equally wide.
    const int32_t tw = TextWidth(font, "2,2");
    // DrawText lays the text out in (2, 2, w - 1, h - 1).
    const TRect text{2, 2, w - 1, h - 1};
    // Here the text rectangle decides the position. With w = 64 and a text of 18, right-justified
    // text starts at 63 - 18 = 45, without the 3 pixel gap, and centred text at 2 + 43 / 2 = 23,
    // halving the difference once.
    EXPECT_EQ(Mismatches(*s.Grid, 1, 2, {odd, &font, "1,2", 2, 2, text, false}), 0) << "left";
    EXPECT_EQ(Mismatches(*s.Grid, 2, 2, {odd, &font, "2,2", w - 1 - tw, 2, text, false}), 0) << "right";
    EXPECT_EQ(Mismatches(*s.Grid, 3, 2, {odd, &font, "3,2", 2 + (w - 3 - tw) / 2, 2, text, false}), 0) << "centred";
}

TEST(TImpStringgrid, WhileLoadingACellIsOnlyFilledWithTheGridsColour)
{
    TColumnGridScene s;
    s.Other->SetFocus();
    s.Column(1).SetColor(clRed);
    s.Grid->Loading();
    s.Grid->Invalidate();
    pt::PumpUntilIdle();
    // Only needed to complete the look: with an empty text, the fill and the edge alone decide the
    // result.
    TFont font;
    // Column 1 is red, so finding clWindow shows that the column's colour is ignored while
    // loading. The title cell below is filled with the same colour instead of its button face.
    EXPECT_EQ(Mismatches(*s.Grid, 1, 2, {clWindow, &font, "", 0, 0, {}, false}), 0);
    EXPECT_EQ(Mismatches(*s.Grid, 1, 0, {clWindow, &font, "", 0, 0, {}, true}), 0) << "fixed cells keep their edge";
    s.Grid->Loaded();
}

TEST(TImpStringgrid, AReadOnlyColumnNeverShowsTheEditor)
{
    TColumnGridScene s;
    s.Column(2).SetReadOnly(true);
    s.EditCell(2, 1);
    EXPECT_FALSE(s.Editing());
    s.Press('X', 0, 'x');
    EXPECT_FALSE(s.Editing());
    EXPECT_EQ(s.Grid->GetCell(2, 1), "2,1");
    s.Press(VK_RIGHT);
    // The key after F1 is F2, which opens the editor one column to the right. This shows that the
    // grid can edit and that only the read-only column held it back.
    s.Press(VK_F1 + 1);
    EXPECT_TRUE(s.Editing());
}

TEST(TImpStringgrid, TabInTheLastCellOfTheLastRowAppendsARowAndSaysOnceWhenRowsNoLongerFit)
{
    TColumnGridScene s;
    s.Grid->SetHeight(130); // 5 rows of 24 + 1 fit; a sixth (6 x 25 = 150) does not
    s.Grid->SetCol(4);
    s.Grid->SetRow(4);
    s.Press(VK_TAB);
    // The warning comes before the row is added and gives the old count, 5; the new row event
    // gives the count after it, 6.
    EXPECT_EQ(s.Log, (TLog{"too many rows 5", "new row 6"}));
    EXPECT_EQ(s.Grid->GetRowCount(), 6);
    EXPECT_EQ(s.Grid->GetRow(), 5) << "Tab goes on into the new row";
    EXPECT_EQ(s.Grid->GetCol(), 1);

    s.Log.clear();
    s.Grid->SetCol(4);
    s.Press(VK_TAB);
    EXPECT_EQ(s.Log, TLog{"new row 7"}) << "said once";

    s.Log.clear();
    // At 400 pixels the eighth row fits, since 8 x 25 = 200. Appending a row that fits is what
    // lets the warning come again once the grid is back at 130.
    s.Grid->SetHeight(400);
    s.Grid->SetCol(4);
    s.Grid->SetRow(6);
    s.Press(VK_TAB);
    EXPECT_EQ(s.Log, TLog{"new row 8"});
    s.Log.clear();
    s.Grid->SetHeight(130);
    s.Grid->SetCol(4);
    s.Grid->SetRow(7);
    s.Press(VK_TAB);
    EXPECT_EQ(s.Log, (TLog{"too many rows 8", "new row 9"})) << "a row that fitted between: said again";
}

TEST(TImpStringgrid, TabElsewhereOrWithShiftAppendsNoRowAndTheNewRowStartsEmpty)
{
    TColumnGridScene s;
    struct TCase {
        const char* Name;
        int32_t Col, Row;
        TShiftState Shift;
        int32_t ThenCol, ThenRow;
    };
    // Tab moves on as usual in these cases: from (4, 3) it wraps to column 1 of row 4, past the
    // fixed column, and from (3, 4) it reaches the last cell without adding a row.
    const TCase cases[] = {
        {"the last column of another row", 4, 3, 0, 1, 4},
        {"another column of the last row", 3, 4, 0, 4, 4},
        {"Shift+Tab in the last cell moves back", 4, 4, ssShift, 3, 4},
    };
    for (const TCase& k : cases) {
        s.Grid->SetCol(k.Col);
        s.Grid->SetRow(k.Row);
        s.Press(VK_TAB, k.Shift);
        EXPECT_EQ(s.Grid->GetRowCount(), 5) << k.Name;
        EXPECT_EQ(s.Grid->GetCol(), k.ThenCol) << k.Name;
        EXPECT_EQ(s.Grid->GetRow(), k.ThenRow) << k.Name;
    }
    EXPECT_EQ(s.Log, TLog{});

    // What OnNewRow writes into the new row is cleared; the rows before keep their text.
    s.Grid->OnNewRow = [&s](TObject*) {
        for (int32_t c = 0; c < 5; ++c)
            s.Grid->SetCell(c, 5, "stale");
        s.Grid->SetRow(1); // moving the current cell does not move what is cleared
    };
    s.Grid->SetCol(4);
    s.Grid->SetRow(4);
    s.Press(VK_TAB);
    ASSERT_EQ(s.Grid->GetRowCount(), 6);
    for (int32_t c = 0; c < 5; ++c) {
        EXPECT_EQ(s.Grid->GetCell(c, 5), "") << c;
        EXPECT_EQ(s.Grid->GetCell(c, 2), std::to_string(c) + ",2") << c;
    }
}

TEST(TImpStringgrid, TabFromTheEditorInTheLastCellAppendsARowToo)
{
    TColumnGridScene s;
    s.EditCell(4, 4);
    ASSERT_TRUE(s.Editing());
    s.Press(VK_TAB);
    // There is no warning in the log, unlike in the test with the height of 130: the sixth row
    // fits at the scene's own height.
    EXPECT_EQ(s.Log, TLog{"new row 6"});
    EXPECT_EQ(s.Grid->GetRow(), 5);
}

} // namespace
