// TCustomGrid / TDrawGrid: rows and columns of cells, the first ones fixed (headings in the
// button face, with a raised edge), the others scrolled with scroll bars. One cell is current;
// the keys and the mouse move it. With goEditing an in-place editor (TInplaceEdit) edits the
// current cell. A descendant draws each cell (DrawCell) and says where the text comes from.
#pragma once

#include <platform/base/Exception.h>
#include <platform/ui/CustomControl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class TInplaceEdit;
class TScrollBar;

// A set of TGridOption values: how the grid looks and what it lets the user do.
enum TGridOption : uint16_t {
    goFixedVertLine = 1 << 0, // lines between fixed columns (and right of them)
    goFixedHorzLine = 1 << 1,
    goVertLine = 1 << 2, // lines between the other columns
    goHorzLine = 1 << 3,
    goDrawFocusSelected = 1 << 5, // the focused cell is drawn highlighted too
    goEditing = 1 << 10, // cells can be edited in place (F2, Enter, typing, a click on the current cell)
    goTabs = 1 << 11, // Tab and Shift+Tab move between cells, not between controls
    goRowSelect = 1 << 12, // the whole row of the current cell is selected; no editing
    goAlwaysShowEditor = 1 << 13, // the editor shows whenever the grid has the focus
};
using TGridOptions = uint16_t;

// A set of TGridDrawStateFlag values: how a cell is drawn.
enum TGridDrawStateFlag : uint8_t {
    gdSelected = 1 << 0, // the current cell, or its row with goRowSelect
    gdFocused = 1 << 1, // the current cell while the grid itself has the focus
    gdFixed = 1 << 2, // a cell of a fixed row or column
};
using TGridDrawState = uint8_t;

enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

// A grid operation the grid's shape does not allow (as many fixed columns as columns).
class EInvalidGridOperation : public Exception {
public:
    using Exception::Exception;
};

class TCustomGrid : public TCustomControl {
public:
    // 5 x 5 cells of 64 x 24 with one fixed row and column, lines 1 pixel wide, 320 x 120 pixels,
    // both scroll bars when needed, the sunken frame, a tab stop; the current cell is (1, 1).
    explicit TCustomGrid(TComponent* AOwner);
    ~TCustomGrid() override;

    int32_t GetColCount() const { return static_cast<int32_t>(Cols.Sizes.size()); }
    // At least 1; fixed columns beyond the new count go, the current cell moves inside. A count
    // the memory cannot hold raises EOutOfMemory.
    void SetColCount(int32_t Value);
    int32_t GetRowCount() const { return static_cast<int32_t>(Rows.Sizes.size()); }
    void SetRowCount(int32_t Value);
    int32_t GetFixedCols() const { return Cols.Fixed; }
    // 0 .. ColCount - 1; raises EInvalidGridOperation otherwise.
    void SetFixedCols(int32_t Value);
    int32_t GetFixedRows() const { return Rows.Fixed; }
    void SetFixedRows(int32_t Value);
    int32_t GetDefaultColWidth() const { return DefaultColWidth; }
    // Sets every column (or row) to the new size (clamped as ColWidths).
    void SetDefaultColWidth(int32_t Value);
    int32_t GetDefaultRowHeight() const { return DefaultRowHeight; }
    void SetDefaultRowHeight(int32_t Value);
    // One column's width, one row's height in pixels, 0 .. 32767 (other values are clamped); an
    // index outside the columns or rows raises EListError.
    int32_t GetColWidths(int32_t Index) const;
    void SetColWidths(int32_t Index, int32_t Value);
    int32_t GetRowHeights(int32_t Index) const;
    void SetRowHeights(int32_t Index, int32_t Value);
    int32_t GetGridLineWidth() const { return GridLineWidth; }
    void SetGridLineWidth(int32_t Value); // clamped into 0 .. 32767
    TColor GetFixedColor() const { return FixedColor; }
    void SetFixedColor(TColor Value);
    TGridOptions GetOptions() const { return Options; }
    void SetOptions(TGridOptions Value);
    TScrollStyle GetScrollBars() const { return ScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    TBorderStyle GetBorderStyle() const { return BorderStyle; }
    void SetBorderStyle(TBorderStyle Value);

    // The current cell. Setting either moves there (kept within the cells that are not fixed)
    // if SelectCell allows it, and scrolls it into view.
    int32_t GetCol() const { return CurCol; }
    void SetCol(int32_t Value) { FocusCell(Value, CurRow); }
    int32_t GetRow() const { return CurRow; }
    void SetRow(int32_t Value) { FocusCell(CurCol, Value); }
    // The first column (row) shown after the fixed ones; kept so that no scrolling leaves
    // empty space that more cells could fill.
    int32_t GetLeftCol() const { return Cols.First; }
    void SetLeftCol(int32_t Value);
    int32_t GetTopRow() const { return Rows.First; }
    void SetTopRow(int32_t Value);
    // The columns (rows) after the fixed ones that show whole, at least 1.
    int32_t GetVisibleColCount() const;
    int32_t GetVisibleRowCount() const;

    // Whether the editor is on: it shows on the current cell whenever CanEditShow allows.
    bool GetEditorMode() const { return EditorMode; }
    void SetEditorMode(bool Value);
    // The in-place editor, nullptr until editing first starts (CreateEditor makes it).
    TInplaceEdit* GetInplaceEditor() const { return Editor; }

    // Where cell (ACol, ARow) is drawn (client pixels, without its lines); empty when it does not
    // show.
    TRect CellRect(int32_t ACol, int32_t ARow) const;
    // The cell under (X, Y) (client pixels; a line belongs to the cell before it); -1 for each of
    // column and row where there is none.
    void MouseToCell(int32_t X, int32_t Y, int32_t& ACol, int32_t& ARow) const;
    void InvalidateCell(int32_t ACol, int32_t ARow);
    // The scroll bars, shown while the cells do not fit (and ScrollBars allows them).
    TScrollBar& GetHorzScrollBar() const { return *HorzBar; }
    TScrollBar& GetVertScrollBar() const { return *VertBar; }

    void Dispatch(TMessage& Message) override;

protected:
    friend class TInplaceEdit;

    // Draws one cell into ARect on the canvas, which is prepared for AState: the fixed colour,
    // the highlight (with its text colour) for a selected cell shown highlighted, else Color;
    // the grid's font. Drawing is clipped to the cells' area. Fixed cells get their raised edge
    // afterwards.
    virtual void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) = 0;
    // Whether the current cell may move to (ACol, ARow); the base allows it.
    virtual bool SelectCell(int32_t ACol, int32_t ARow);
    // Whether the editor may show on the current cell: goEditing without goRowSelect.
    virtual bool CanEditShow();
    // Whether the user may change the current cell's text in the editor; the base allows it.
    virtual bool CanEditModify();
    // Makes the editor, once, when editing first starts; owned by the grid.
    virtual TInplaceEdit* CreateEditor();
    // The text the editor starts with for a cell, and where its changes go; the base keeps none.
    virtual std::string GetEditText(int32_t ACol, int32_t ARow);
    virtual void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value);
    // The editor's MaxLength; 0 for no limit.
    virtual int32_t GetEditLimit() { return 0; }
    // After ColCount or RowCount changed (storage of descendants follows).
    virtual void GridSizeChanged(int32_t OldColCount, int32_t OldRowCount);

    // Arrows, Page Up/Down, Home and End (with Ctrl: the first or last cell) move the current
    // cell; Tab and Shift+Tab step through the cells with goTabs; F2 starts editing with the
    // caret at the end, Enter starts or ends it and Escape ends it putting back the cell's text
    // (neither with goAlwaysShowEditor). The editor hands the grid the keys it does not use.
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    // A character of code 32 or more starts editing with goEditing and replaces the cell's text.
    void KeyPress(char& Key) override;
    // A left press on a cell makes it current, and on the current cell starts editing; a drag
    // follows the pointer across cells.
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;
    void Paint() override;
    void WMSize(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;

    void ShowEditor();
    void HideEditor();
    // The text of (ACol, ARow) changed other than through the editor: an editor on that cell
    // loads it again.
    void CellTextChanged(int32_t ACol, int32_t ARow);

private:
    // One direction of the grid: the sizes of its columns (rows), how many are fixed, the first
    // scrolled one shown and the width of the lines after each. Positions are in pixels from
    // the start of the cells' area.
    struct TAxis {
        // Positions stop growing here, however many and large the cells are.
        static constexpr int32_t MaxExtent = 1 << 24;
        std::vector<int32_t> Sizes;
        int32_t Fixed = 1;
        int32_t First = 1;
        int32_t Line = 1;
        int32_t Count() const { return static_cast<int32_t>(Sizes.size()); }
        int32_t Step(int32_t I) const { return Sizes[static_cast<size_t>(I)] + Line; }
        // The cells shown, in order: the fixed ones, then the scrolled ones from First.
        int32_t Begin() const { return Fixed > 0 ? 0 : First; }
        int32_t Next(int32_t I) const { return I + 1 == Fixed ? std::max(First, Fixed) : I + 1; }
        // The pixels cells From..To-1 take with their lines.
        int32_t Span(int32_t From, int32_t To) const;
        int32_t FixedExtent() const;
        // Where cell I starts, -1 for a scrolled cell before First.
        int32_t Start(int32_t I) const;
        // The cell at Pos (within Length pixels), -1 for none.
        int32_t CellAt(int32_t Pos, int32_t Length) const;
        // The scrolled cells from First that fit whole into Length pixels, at least 1.
        int32_t FullyVisible(int32_t Length) const;
        // The largest First that leaves no room for more cells at the end.
        int32_t MaxFirst(int32_t Length) const;
        void Resize(int32_t NewCount, int32_t Size);
        // The size of cell Index; raises EListError naming What ("column") outside the cells.
        int32_t SizeOf(int32_t Index, const char* What) const;
    };

    void Resize(TAxis& Axis, int32_t Value, int32_t Size);
    void SetFixed(TAxis& Axis, int32_t Value, const char* What);
    void SetAllSizes(TAxis& Axis, int32_t& Default, int32_t Value);
    void SetSize(TAxis& Axis, int32_t Index, int32_t Value, const char* What);

    TRect CellsArea() const; // inside the frame, less the scroll bars shown
    int32_t FrameWidth() const { return BorderStyle == bsSingle ? 2 : 0; }
    void UpdateLines();
    void LayoutChanged(); // sizes changed: scroll bars, first cells, the editor, a repaint
    void UpdateScrollBars();
    void ScrollTo(TAxis& Axis, int32_t First);
    void ClampCurrent();
    void FocusCell(int32_t ACol, int32_t ARow);
    void MakeVisible(int32_t ACol, int32_t ARow);
    TGridDrawState StateOf(int32_t ACol, int32_t ARow) const;
    void PrepareCanvas(TCanvas& Canvas, TGridDrawState State) const;
    void PaintCell(TCanvas& Canvas, int32_t ACol, int32_t ARow, const TRect& Cell);
    void PaintLines(TCanvas& Canvas, const TRect& Cell, int32_t ACol, int32_t ARow);
    void PaintFocus(TCanvas& Canvas);
    // Puts the editor on the current cell (loading its text when the cell changed) and shows
    // it, or hides it where it cannot show.
    void UpdateEditor();
    void EditorChanged(); // EN_CHANGE from the editor
    void TabStep(bool Backward);

    TAxis Cols;
    TAxis Rows;
    int32_t DefaultColWidth = 64;
    int32_t DefaultRowHeight = 24;
    int32_t GridLineWidth = 1;
    TColor FixedColor = clBtnFace;
    TGridOptions Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine;
    TScrollStyle ScrollBars = ssBoth;
    TBorderStyle BorderStyle = bsSingle;
    int32_t CurCol = 1;
    int32_t CurRow = 1;
    TScrollBar* HorzBar = nullptr; // owned as children
    TScrollBar* VertBar = nullptr;
    TInplaceEdit* Editor = nullptr; // owned once made
    bool EditorMode = false;
    int32_t EditCol = -1; // the cell the editor holds the text of, -1 for none
    int32_t EditRow = -1;
    std::string EditStartText; // that cell's text when the editor took it, for Escape
    bool LoadingEditor = false; // the editor's text is being set from the cell
    bool Selecting = false; // the left button went down on a cell and is held
};

using TDrawCellEvent =
    std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, const TRect& Rect, TGridDrawState State)>;
using TSelectCellEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, bool& CanSelect)>;
using TGetEditEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, std::string& Value)>;
using TSetEditEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, const std::string& Value)>;

// A grid whose cells its events draw and whose editing its events carry.
class TDrawGrid : public TCustomGrid {
public:
    explicit TDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell; // CanSelect arrives true; false keeps the current cell
    TGetEditEvent OnGetEditText; // Value arrives as the text the grid has for the cell
    TSetEditEvent OnSetEditText; // the editor's text for the cell changed

protected:
    void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) override;
    bool SelectCell(int32_t ACol, int32_t ARow) override;
    std::string GetEditText(int32_t ACol, int32_t ARow) override;
    void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) override;
};

} // namespace platform
