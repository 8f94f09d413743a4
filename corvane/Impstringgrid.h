// The column grid: a string grid for data entry whose columns (TImpColumn, ImpGridColumns.h) give
// each cell its font, colour and alignment and each fixed cell its title, and whose in-place editor
// (TImpGridInplaceEdit, ImpGridInplaceEdit.h) shows the column's button. Tab in the last cell of
// the last row appends a row. Everything else is the platform string grid's.
#pragma once

#include <corvane/ImpGridColumns.h>
#include <corvane/ImpGridInplaceEdit.h>

#include <platform/ui/StringGrid.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace corvane {

using TImpgridCellEvent = std::function<void(platform::TObject* Sender, int32_t Col, int32_t Row)>;
// Picklist arrives pointing at a copy of the column's pick list, which the handler may change or
// point at a list of its own (that list stays the handler's); the list drops down with what it
// then points at, nothing for nullptr.
using TImpgriddropdownEvent =
    std::function<void(platform::TObject* Sender, int32_t Col, int32_t Row, platform::TStrings*& Picklist)>;

class TImpStringgrid : public platform::TStringGrid {
public:
    static const platform::TClassInfo ClassInfo; // adds ColCount (default 5)
    const platform::TClassInfo& ClassType() const override { return ClassInfo; }

    // The platform grid's 5 x 5 cells, with a column object for each of the 5 columns.
    explicit TImpStringgrid(platform::TComponent* AOwner);
    ~TImpStringgrid() override;

    // The columns, one per grid column; owned by the grid.
    TImpGridColumns* GetColumns() const { return Columns.get(); }
    int32_t GetColCount() const { return TStringGrid::GetColCount(); }
    // At least 1 (as the platform grid keeps it): columns beyond go with their column objects,
    // new ones come with fresh ones that follow the grid.
    void SetColCount(int32_t Value);

    // The ellipsis button was clicked: OnElippsisclicked with the current cell.
    void Editbuttonclick();

    // Once for the first appended row that no longer fits the grid's height, and again only after
    // a row was appended that fitted.
    platform::TNotifyEvent OnTooMuchrows;
    // A row was appended by Tab in the last cell; what the handler writes into it is cleared.
    platform::TNotifyEvent OnNewRow;
    // Sender is the grid.
    TImpgridCellEvent OnElippsisclicked;
    // Sender is the in-place editor.
    TImpgriddropdownEvent OnPicklistDropdown;

protected:
    platform::TInplaceEdit* CreateEditor() override;
    // Never on a read-only column.
    bool CanEditShow() override;
    // Each cell in its column's font, colour and alignment; the fixed cells in their title's,
    // with the title's caption (else the cell's text) in the first row, inside a raised edge.
    void DrawCell(int32_t ACol, int32_t ARow, const platform::TRect& ARect, platform::TGridDrawState AState) override;
    // Tab without Alt or Shift in the last cell of the last row appends a row first.
    void KeyDown(uint16_t& Key, platform::TShiftState Shift) override;

private:
    friend class TImpGridColumns;

    // The columns were replaced from a stream: the grid takes their number.
    void ColumnsLoaded();
    // Adds or frees columns at the end until there is one per grid column.
    void SyncColumns();
    void AppendRow();
    // Writes Text into ARect of Canvas, in the canvas font on its brush, at (DX, DY) from the
    // rectangle's corner as Alignment places it.
    static void WriteText(platform::TCanvas& Canvas, const platform::TRect& ARect, int32_t DX, int32_t DY,
                          const std::string& Text, platform::TAlignment Alignment);

    bool TooMuchRows = false;
    std::unique_ptr<TImpGridColumns> Columns;
};

} // namespace corvane
