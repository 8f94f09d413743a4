// TStringGrid: a grid that keeps a text for every cell and draws it; the in-place editor edits
// those texts.
#pragma once

#include <platform/ui/Grid.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TStringGrid;

// Cells[ACol][ARow]: a cell's text, read and written through GetCell and SetCell.
class TStringGridCells {
public:
    class TCell {
    public:
        TCell(TStringGrid& Grid, int32_t Col, int32_t Row) : Grid(Grid), Col(Col), Row(Row) {}
        operator std::string() const;
        TCell& operator=(const std::string& Value);
        friend bool operator==(const TCell& Cell, std::string_view Text) { return std::string(Cell) == Text; }

    private:
        TStringGrid& Grid;
        int32_t Col, Row;
    };
    class TColumn {
    public:
        TColumn(TStringGrid& Grid, int32_t Col) : Grid(Grid), Col(Col) {}
        TCell operator[](int32_t ARow) const { return {Grid, Col, ARow}; }

    private:
        TStringGrid& Grid;
        int32_t Col;
    };

    explicit TStringGridCells(TStringGrid& Grid) : Grid(Grid) {}
    TStringGridCells(const TStringGridCells&) = delete;
    TStringGridCells& operator=(const TStringGridCells&) = delete;
    TColumn operator[](int32_t ACol) const { return {Grid, ACol}; }

private:
    TStringGrid& Grid;
};

class TStringGrid : public TDrawGrid {
public:
    // As TCustomGrid's: 5 x 5 empty cells.
    explicit TStringGrid(TComponent* AOwner);

    // The text of cell (ACol, ARow); an index outside the columns or rows raises EListError.
    std::string GetCell(int32_t ACol, int32_t ARow) const;
    // Repaints the cell; an editor on it shows the new text. Raises as GetCell.
    void SetCell(int32_t ACol, int32_t ARow, const std::string& Value);
    TStringGridCells Cells{*this};

protected:
    // Fills the cell and writes its text at (left + 2, top + 2), clipped to the cell; then
    // OnDrawCell.
    void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) override;
    // The cell's text, then OnGetEditText.
    std::string GetEditText(int32_t ACol, int32_t ARow) override;
    // Stores the editor's text in the cell, then OnSetEditText.
    void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) override;
    // The texts keep to the new columns and rows; cells that go lose their text.
    void GridSizeChanged(int32_t OldColCount, int32_t OldRowCount) override;

private:
    void CheckCell(int32_t ACol, int32_t ARow) const; // raises EListError outside the cells
    std::string& Text(int32_t ACol, int32_t ARow);

    std::vector<std::vector<std::string>> Texts; // [row][column]
};

} // namespace platform
