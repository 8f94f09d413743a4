/*
 * Stores the cell texts as rows of strings and gives access to them by column and row. Reads and
 * writes pass through CheckCell before Texts is indexed, and GridSizeChanged keeps Texts at the
 * grid's size so that the checked index exists. Program writes go through SetCell, editor writes
 * through SetEditText.
 */
#include <platform/base/Exception.h>
#include <platform/base/StrUtils.h>
#include <platform/ui/StringGrid.h>

namespace platform {

TStringGridCells::TCell::operator std::string() const { return Grid.GetCell(Col, Row); }

TStringGridCells::TCell& TStringGridCells::TCell::operator=(const std::string& Value)
{
    Grid.SetCell(Col, Row, Value);
    return *this;
}

// While the base constructor runs, a virtual call cannot reach this class's GridSizeChanged, so
// Texts is given its first size here.
TStringGrid::TStringGrid(TComponent* AOwner) : TDrawGrid(AOwner) { GridSizeChanged(0, 0); }

void TStringGrid::CheckCell(int32_t ACol, int32_t ARow) const
{
    if (ACol < 0 || ACol >= GetColCount() || ARow < 0 || ARow >= GetRowCount())
        throw EListError("Grid index out of range (column " + IntToStr(ACol) + ", row " + IntToStr(ARow) + ")");
}

std::string& TStringGrid::Text(int32_t ACol, int32_t ARow)
{
    CheckCell(ACol, ARow);
    return Texts[static_cast<size_t>(ARow)][static_cast<size_t>(ACol)];
}

std::string TStringGrid::GetCell(int32_t ACol, int32_t ARow) const
{
    CheckCell(ACol, ARow);
    return Texts[static_cast<size_t>(ARow)][static_cast<size_t>(ACol)];
}

void TStringGrid::SetCell(int32_t ACol, int32_t ARow, const std::string& Value)
{
    std::string& text = Text(ACol, ARow);
    if (text == Value)
        return;
    text = Value;
    CellTextChanged(ACol, ARow);
}

void TStringGrid::GridSizeChanged(int32_t, int32_t)
{
    GuardAllocation([&] {
        Texts.resize(static_cast<size_t>(GetRowCount()));
        // Rows that stay are resized too, since the column count may be what changed.
        for (std::vector<std::string>& row : Texts)
            row.resize(static_cast<size_t>(GetColCount()));
    });
}

void TStringGrid::DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState)
{
    GetCanvas().TextRect(ARect, ARect.Left + 2, ARect.Top + 2, GetCell(ACol, ARow));
    TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

std::string TStringGrid::GetEditText(int32_t ACol, int32_t ARow)
{
    std::string value = GetCell(ACol, ARow);
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TStringGrid::SetEditText(int32_t ACol, int32_t ARow, const std::string& Value)
{
    // Unlike SetCell this does not call CellTextChanged: the text comes from the editor, so the
    // cell only needs repainting. The base call is made even when the text is equal.
    std::string& text = Text(ACol, ARow);
    if (text != Value) {
        text = Value;
        InvalidateCell(ACol, ARow);
    }
    TDrawGrid::SetEditText(ACol, ARow, Value);
}

} // namespace platform
