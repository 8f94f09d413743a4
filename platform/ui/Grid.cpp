/*
 * Lays out, scrolls, edits and paints a grid of cells, treating columns and rows alike as axes
 * with sizes, a fixed part and a first scrolled cell. Changes to counts, sizes, options or border
 * go through LayoutChanged, which settles the scroll bars, then the editor, then asks for a
 * repaint. Moves by key or mouse end in FocusCell, which asks SelectCell, moves the current cell,
 * scrolls it into view and brings the editor along. One in-place editor serves the current cell,
 * and its text goes out through SetEditText as it changes, so leaving a cell needs no commit step.
 */
#include <platform/base/StrUtils.h>
#include <platform/graphics/Gdi.h>
#include <platform/ui/Grid.h>
#include <platform/ui/InplaceEdit.h>
#include <platform/ui/ScrollBar.h>
#include <platform/ui/System.h>

#include <algorithm>

namespace platform {

namespace {

constexpr int32_t MaxCellSize = 32767;

void FillWith(TCanvas& Canvas, const TRect& R, TColor Color)
{
    Canvas.Brush = {Color, bsSolid};
    Canvas.FillRect(R);
}

} // namespace

// ---- TCustomGrid::TAxis -----------------------------------------------------------------------

int32_t TCustomGrid::TAxis::Span(int32_t From, int32_t To) const
{
    // The sum is 64 bits wide and stops on reaching MaxExtent, so large sizes cannot overflow it.
    int64_t span = 0;
    for (int32_t i = From; i < To && span < MaxExtent; ++i)
        span += Step(i);
    return static_cast<int32_t>(std::min<int64_t>(span, MaxExtent));
}

int32_t TCustomGrid::TAxis::FixedExtent() const { return Span(0, Fixed); }

int32_t TCustomGrid::TAxis::Start(int32_t I) const
{
    // Fixed cells keep their place whatever First is. Cells between Fixed and First are scrolled
    // away and give -1, which CellRect turns into an empty rectangle.
    if (I < Fixed)
        return Span(0, I);
    if (I < First)
        return -1;
    return std::min(FixedExtent() + Span(First, I), MaxExtent);
}

int32_t TCustomGrid::TAxis::CellAt(int32_t Pos, int32_t Length) const
{
    if (Pos < 0 || Pos >= Length)
        return -1;
    // Walks the cells in the order Paint draws them, so hit testing and drawing agree. With one
    // fixed cell, First at 3 and steps of 65, Pos 70 lies past the fixed cell's end at 65 and
    // lands in cell 3.
    for (int32_t i = Begin(), end = 0; i < Count() && end < Length; i = Next(i)) {
        end += Step(i);
        if (Pos < end)
            return i;
    }
    return -1;
}

// Counts the scrolled cells that fit whole, leaving out the line after the last one. With a fixed
// extent of 65, sizes of 64, steps of 65 and a Length of 260, cells start at 65, 130 and 195 and
// the third ends at 259, so the result is 3. At least 1 comes back, so paging by this count moves
// even when no cell fits.
int32_t TCustomGrid::TAxis::FullyVisible(int32_t Length) const
{
    int32_t shown = 0;
    for (int32_t i = First, start = FixedExtent(); i < Count() && start + Sizes[static_cast<size_t>(i)] <= Length;
         start += Step(i), ++i)
        ++shown;
    return std::max(shown, 1);
}

// Walks back from the last cell to find the furthest useful First. With 10 cells, one fixed, sizes
// of 64, steps of 65 and 195 pixels of room, cells 9, 8 and 7 need 194, so the result is 7. A last
// cell wider than the room is itself the result, and an axis that fits whole gives Fixed.
int32_t TCustomGrid::TAxis::MaxFirst(int32_t Length) const
{
    const int32_t room = Length - FixedExtent();
    int32_t first = Count(), used = 0;
    while (first > Fixed && used + Sizes[static_cast<size_t>(first - 1)] <= room) {
        used += Step(first - 1);
        --first;
    }
    return std::clamp(first, Fixed, std::max(Count() - 1, Fixed));
}

int32_t TCustomGrid::TAxis::SizeOf(int32_t Index, const char* What) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(std::string("Grid index out of range (") + What + " " + IntToStr(Index) + ")");
    return Sizes[static_cast<size_t>(Index)];
}

void TCustomGrid::TAxis::Resize(int32_t NewCount, int32_t Size)
{
    // Cells that stay keep their sizes; Size goes to the added ones.
    GuardAllocation([&] { Sizes.resize(static_cast<size_t>(NewCount), Size); });
}

// ---- TCustomGrid ------------------------------------------------------------------------------

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner)
{
    ControlStyle = csCaptureMouse | csDoubleClicks | csOpaque;
    TabStop = true;
    Cols.Resize(5, DefaultColWidth);
    Rows.Resize(5, DefaultRowHeight);
    auto makeBar = [this](TScrollBarKind kind, TAxis& axis) {
        auto* bar = new TScrollBar(this);
        bar->SetParent(this);
        bar->SetKind(kind);
        bar->TabStop = false;
        bar->SetVisible(false);
        bar->OnChange = [this, bar, &axis](TObject*) { ScrollTo(axis, bar->GetPosition()); };
        return bar;
    };
    HorzBar = makeBar(sbHorizontal, Cols);
    VertBar = makeBar(sbVertical, Rows);
    // Comes last because the layout code uses both bars without a null check, so they must exist
    // before a size change can set it off.
    SetBounds(0, 0, 320, 120);
}

TCustomGrid::~TCustomGrid() = default;

void TCustomGrid::Resize(TAxis& Axis, int32_t Value, int32_t Size)
{
    // An axis keeps at least one cell, so the clamps in ClampCurrent and FocusCell have a range
    // that is not empty.
    Value = std::max(Value, 1);
    const int32_t oldCols = GetColCount(), oldRows = GetRowCount();
    if (Value == Axis.Count())
        return;
    Axis.Resize(Value, Size);
    // Leaves one cell that can be current: going from 5 columns with 3 fixed to 2 columns leaves 1
    // fixed.
    Axis.Fixed = std::min(Axis.Fixed, Value - 1);
    // Descendants hear of the new counts first, so they can adjust their data before the editor
    // may ask for a cell's text.
    GridSizeChanged(oldCols, oldRows);
    ClampCurrent();
    LayoutChanged();
}

void TCustomGrid::SetColCount(int32_t Value) { Resize(Cols, Value, DefaultColWidth); }

void TCustomGrid::SetRowCount(int32_t Value) { Resize(Rows, Value, DefaultRowHeight); }

void TCustomGrid::SetFixed(TAxis& Axis, int32_t Value, const char* What)
{
    if (Value < 0 || Value >= Axis.Count())
        throw EInvalidGridOperation(std::string("Fixed ") + What + " count " + IntToStr(Value) + " must be below the " +
                                    What + " count " + IntToStr(Axis.Count()));
    Axis.Fixed = Value;
    ClampCurrent();
    LayoutChanged();
}

void TCustomGrid::SetFixedCols(int32_t Value) { SetFixed(Cols, Value, "column"); }

void TCustomGrid::SetFixedRows(int32_t Value) { SetFixed(Rows, Value, "row"); }

void TCustomGrid::SetAllSizes(TAxis& Axis, int32_t& Default, int32_t Value)
{
    Default = std::clamp(Value, 0, MaxCellSize);
    // Sizes that were set one by one are overwritten too.
    std::fill(Axis.Sizes.begin(), Axis.Sizes.end(), Default);
    LayoutChanged();
}

void TCustomGrid::SetDefaultColWidth(int32_t Value) { SetAllSizes(Cols, DefaultColWidth, Value); }

void TCustomGrid::SetDefaultRowHeight(int32_t Value) { SetAllSizes(Rows, DefaultRowHeight, Value); }

void TCustomGrid::SetSize(TAxis& Axis, int32_t Index, int32_t Value, const char* What)
{
    // Called for its range check; the size it returns is not needed.
    Axis.SizeOf(Index, What);
    Axis.Sizes[static_cast<size_t>(Index)] = std::clamp(Value, 0, MaxCellSize);
    LayoutChanged();
}

int32_t TCustomGrid::GetColWidths(int32_t Index) const { return Cols.SizeOf(Index, "column"); }

void TCustomGrid::SetColWidths(int32_t Index, int32_t Value) { SetSize(Cols, Index, Value, "column"); }

int32_t TCustomGrid::GetRowHeights(int32_t Index) const { return Rows.SizeOf(Index, "row"); }

void TCustomGrid::SetRowHeights(int32_t Index, int32_t Value) { SetSize(Rows, Index, Value, "row"); }

void TCustomGrid::SetGridLineWidth(int32_t Value)
{
    GridLineWidth = std::clamp(Value, 0, MaxCellSize);
    UpdateLines();
}

void TCustomGrid::SetFixedColor(TColor Value)
{
    FixedColor = Value;
    Invalidate();
}

void TCustomGrid::SetOptions(TGridOptions Value)
{
    Options = Value;
    // LayoutChanged alone would hide the editor but leave EditorMode set, and the editor would
    // return with the option. HideEditor ends the mode.
    if (!CanEditShow())
        HideEditor();
    UpdateLines();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value)
{
    ScrollBars = Value;
    LayoutChanged();
}

void TCustomGrid::SetBorderStyle(TBorderStyle Value)
{
    BorderStyle = Value;
    LayoutChanged();
}

// A line takes room only while some part of the grid draws it.
void TCustomGrid::UpdateLines()
{
    // With one of the two options on, the line takes room along the whole axis, and PaintLines
    // fills the other part's lines in the cell colour.
    Cols.Line = Options & (goFixedVertLine | goVertLine) ? GridLineWidth : 0;
    Rows.Line = Options & (goFixedHorzLine | goHorzLine) ? GridLineWidth : 0;
    LayoutChanged();
}

TRect TCustomGrid::CellsArea() const
{
    // The result depends on which bars are visible, so UpdateScrollBars sets their visibility and
    // bounds before it calls this. The max calls below give a control too small for its frame and
    // bars an empty area, not a negative one.
    const int32_t b = FrameWidth();
    const int32_t right = GetWidth() - b - (VertBar->GetVisible() ? VertBar->GetWidth() : 0);
    const int32_t bottom = GetHeight() - b - (HorzBar->GetVisible() ? HorzBar->GetHeight() : 0);
    return {b, b, std::max(right, b), std::max(bottom, b)};
}

void TCustomGrid::UpdateScrollBars()
{
    const int32_t b = FrameWidth(), thickness = GetSystemMetrics(SM_CXVSCROLL);
    const int32_t width = std::max(GetWidth() - 2 * b, 0), height = std::max(GetHeight() - 2 * b, 0);
    const bool mayVert = ScrollBars == ssVertical || ScrollBars == ssBoth;
    const bool mayHorz = ScrollBars == ssHorizontal || ScrollBars == ssBoth;
    // Each bar takes room from the other direction, so the question is asked twice.
    bool vert = false, horz = false;
    // Suppose the rows just fit and the columns do not: the first pass finds only a horizontal
    // bar, and the second sees that the lower height cuts rows off and adds the vertical one. It
    // then works out horz again with the narrower width, so two passes settle it.
    for (int pass = 0; pass < 2; ++pass) {
        vert = mayVert && Rows.MaxFirst(height - (horz ? thickness : 0)) > Rows.Fixed;
        horz = mayHorz && Cols.MaxFirst(width - (vert ? thickness : 0)) > Cols.Fixed;
    }
    VertBar->SetVisible(vert);
    HorzBar->SetVisible(horz);
    VertBar->SetBounds(GetWidth() - b - thickness, b, thickness, std::max(height - (horz ? thickness : 0), 0));
    HorzBar->SetBounds(b, GetHeight() - b - thickness, std::max(width - (vert ? thickness : 0), 0), thickness);

    const TRect area = CellsArea();
    // A larger area can leave First past its furthest useful place. It is corrected before the
    // bars get their new parameters, so a change they report finds ScrollTo with nothing to do.
    Cols.First = std::clamp(Cols.First, Cols.Fixed, Cols.MaxFirst(area.Width()));
    Rows.First = std::clamp(Rows.First, Rows.Fixed, Rows.MaxFirst(area.Height()));
    HorzBar->LargeChange = Cols.FullyVisible(area.Width());
    VertBar->LargeChange = Rows.FullyVisible(area.Height());
    HorzBar->SetParams(Cols.First, Cols.Fixed, Cols.MaxFirst(area.Width()));
    VertBar->SetParams(Rows.First, Rows.Fixed, Rows.MaxFirst(area.Height()));
}

void TCustomGrid::LayoutChanged()
{
    UpdateScrollBars();
    UpdateEditor();
    Invalidate();
}

void TCustomGrid::ScrollTo(TAxis& Axis, int32_t First)
{
    const TRect area = CellsArea();
    // The axes are told apart by address, so callers must pass Cols or Rows itself, not a copy.
    const bool across = &Axis == &Cols;
    First = std::clamp(First, Axis.Fixed, Axis.MaxFirst(across ? area.Width() : area.Height()));
    if (First == Axis.First)
        return;
    // Stored before the bar is told: the bar's OnChange leads back into ScrollTo, which must find
    // First already equal and return.
    Axis.First = First;
    (across ? HorzBar : VertBar)->SetPosition(First);
    UpdateEditor();
    Invalidate();
}

void TCustomGrid::SetLeftCol(int32_t Value) { ScrollTo(Cols, Value); }

void TCustomGrid::SetTopRow(int32_t Value) { ScrollTo(Rows, Value); }

int32_t TCustomGrid::GetVisibleColCount() const { return Cols.FullyVisible(CellsArea().Width()); }

int32_t TCustomGrid::GetVisibleRowCount() const { return Rows.FullyVisible(CellsArea().Height()); }

void TCustomGrid::ClampCurrent()
{
    CurCol = std::clamp(CurCol, Cols.Fixed, GetColCount() - 1);
    CurRow = std::clamp(CurRow, Rows.Fixed, GetRowCount() - 1);
    // The edited cell is gone, so the editor no longer stands for any cell. EditorChanged then
    // writes nothing, and UpdateEditor loads the text afresh.
    if (EditCol >= GetColCount() || EditRow >= GetRowCount())
        EditCol = EditRow = -1;
}

void TCustomGrid::MakeVisible(int32_t ACol, int32_t ARow)
{
    const TRect area = CellsArea();
    auto firstShowing = [](const TAxis& axis, int32_t index, int32_t length) {
        if (index < axis.First)
            return index;
        // The smallest first cell that still shows all of `index`.
        const int32_t room = length - axis.FixedExtent();
        // Takes in earlier cells while the target still fits whole. With 195 pixels of room, sizes
        // of 64 and steps of 65, target 9 needs 64, cell 8 makes it 129 and cell 7 makes it 194,
        // so first ends at 7.
        int32_t first = index, used = axis.Sizes[static_cast<size_t>(index)];
        while (first - 1 >= axis.Fixed && used + axis.Step(first - 1) <= room)
            used += axis.Step(--first);
        // When First is already further along, the cell is in view and the grid does not scroll
        // back.
        return std::max(first, axis.First);
    };
    ScrollTo(Cols, firstShowing(Cols, ACol, area.Width()));
    ScrollTo(Rows, firstShowing(Rows, ARow, area.Height()));
}

void TCustomGrid::FocusCell(int32_t ACol, int32_t ARow)
{
    // Callers may aim past the edges, as KeyDown does; the clamp also keeps the current cell out
    // of the fixed part.
    ACol = std::clamp(ACol, Cols.Fixed, GetColCount() - 1);
    ARow = std::clamp(ARow, Rows.Fixed, GetRowCount() - 1);
    // SelectCell is asked just for a real move, and a refusal leaves everything as it was. A call
    // for the current cell still scrolls it into view and refreshes the editor.
    if ((ACol != CurCol || ARow != CurRow) && !SelectCell(ACol, ARow))
        return;
    CurCol = ACol;
    CurRow = ARow;
    Invalidate();
    MakeVisible(ACol, ARow);
    UpdateEditor();
}

TRect TCustomGrid::CellRect(int32_t ACol, int32_t ARow) const
{
    if (ACol < 0 || ACol >= GetColCount() || ARow < 0 || ARow >= GetRowCount())
        return {};
    const TRect area = CellsArea();
    const int32_t x = Cols.Start(ACol), y = Rows.Start(ARow);
    // A cell cut off by the far edge still gets its full size below, which is why UpdateEditor
    // intersects it with CellsArea and Paint sets a clip.
    if (x < 0 || y < 0 || x >= area.Width() || y >= area.Height())
        return {};
    return Bounds(area.Left + x, area.Top + y, Cols.Sizes[static_cast<size_t>(ACol)],
                  Rows.Sizes[static_cast<size_t>(ARow)]);
}

void TCustomGrid::MouseToCell(int32_t X, int32_t Y, int32_t& ACol, int32_t& ARow) const
{
    const TRect area = CellsArea();
    ACol = Cols.CellAt(X - area.Left, area.Width());
    ARow = Rows.CellAt(Y - area.Top, area.Height());
}

void TCustomGrid::InvalidateCell(int32_t ACol, int32_t ARow)
{
    const TRect r = CellRect(ACol, ARow);
    if (r.IsEmpty() || !HandleAllocated())
        return;
    // The lines belong to what PaintCell draws for the cell. No erase is asked for, since Paint
    // covers the background itself.
    const TRect withLines{r.Left, r.Top, r.Right + Cols.Line, r.Bottom + Rows.Line};
    InvalidateRect(GetHandle(), &withLines, false);
}

bool TCustomGrid::SelectCell(int32_t, int32_t) { return true; }

// goEditing must be on and goRowSelect off: row selection rules the editor out.
bool TCustomGrid::CanEditShow() { return (Options & (goEditing | goRowSelect)) == goEditing; }

bool TCustomGrid::CanEditModify() { return (Options & goEditing) != 0; }

TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

std::string TCustomGrid::GetEditText(int32_t, int32_t) { return ""; }

void TCustomGrid::SetEditText(int32_t, int32_t, const std::string&) {}

void TCustomGrid::GridSizeChanged(int32_t, int32_t) {}

void TCustomGrid::SetEditorMode(bool Value)
{
    if (Value)
        ShowEditor();
    else
        HideEditor();
}

void TCustomGrid::ShowEditor()
{
    if (!CanEditShow())
        return;
    // The editor is made on first use and then kept, so Editor stays null in a grid that was never
    // edited and other methods test for that.
    if (!Editor) {
        Editor = CreateEditor();
        Editor->SetParent(this);
    }
    EditorMode = true;
    UpdateEditor();
}

void TCustomGrid::HideEditor()
{
    EditorMode = false;
    UpdateEditor();
}

void TCustomGrid::UpdateEditor()
{
    if (!Editor)
        return;
    const TRect cell = Intersect(CellRect(CurCol, CurRow), CellsArea());
    // Also taken while the current cell is scrolled out of view. EditorMode, EditCol and EditRow
    // then stay set, so scrolling back shows the editor without reloading its text or the text
    // that Escape restores.
    if (!EditorMode || !CanEditShow() || cell.IsEmpty()) {
        if (!EditorMode)
            EditCol = EditRow = -1;
        // Read before Hide, which may take the focus away. The grid then takes it over, so that
        // keys keep arriving here.
        const bool hadFocus = Editor->Focused();
        Editor->Hide();
        if (hadFocus && CanFocus())
            SetFocus();
        return;
    }
    // Loads text on a change of cell; a mere scroll or resize keeps what was typed and what is
    // selected.
    if (EditCol != CurCol || EditRow != CurRow) {
        EditCol = CurCol;
        EditRow = CurRow;
        // While the flag is set, EditorChanged ignores change notices, so filling the editor is
        // not written back as if the user had typed it. The destructor clears the flag even when
        // an exception leaves the block.
        struct TLoading {
            bool& Flag;
            explicit TLoading(bool& f) : Flag(f) { Flag = true; }
            ~TLoading() { Flag = false; }
        } loading(LoadingEditor);
        Editor->UpdateContents();
        EditStartText = Editor->GetText();
        Editor->SelectAll();
    }
    Editor->Move(cell);
    Editor->Show();
    if ((Focused() || Editor->Focused()) && Editor->CanFocus())
        Editor->SetFocus();
}

void TCustomGrid::CellTextChanged(int32_t ACol, int32_t ARow)
{
    InvalidateCell(ACol, ARow);
    // Clearing the edited cell makes UpdateEditor see a change of cell and read the new text.
    if (ACol == EditCol && ARow == EditRow) {
        EditCol = EditRow = -1;
        UpdateEditor();
    }
}

void TCustomGrid::EditorChanged()
{
    if (!LoadingEditor && EditCol >= 0)
        SetEditText(EditCol, EditRow, Editor->GetText());
}

void TCustomGrid::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_COMMAND:
        // The handle test keeps notices of other child controls out.
        if (Editor && HiWord(Message.WParam) == EN_CHANGE && Message.LParam == Editor->GetHandle())
            EditorChanged();
        break;
    case WM_GETDLGCODE:
        // Asks for arrows and characters so they reach KeyDown and KeyPress instead of serving
        // dialog navigation. Without goTabs, Tab is left to move between controls.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (Options & goTabs ? DLGC_WANTTAB : 0);
        break;
    case WM_ERASEBKGND: Message.Result = 1; break; // Paint covers every pixel
    default: TCustomControl::Dispatch(Message); break;
    }
}

// The next cell (or the one before) along the rows, wrapping from the last cell to the first.
void TCustomGrid::TabStep(bool Backward)
{
    // With 5 columns and 5 rows, one of each fixed, Tab from column 4, row 2 makes c 5 and goes to
    // column 1, row 3. Backward from column 1, row 1 goes to column 4, row 4.
    int32_t c = CurCol + (Backward ? -1 : 1), r = CurRow;
    if (c >= GetColCount()) {
        c = Cols.Fixed;
        r = r + 1 < GetRowCount() ? r + 1 : Rows.Fixed;
    } else if (c < Cols.Fixed) {
        c = GetColCount() - 1;
        r = r - 1 >= Rows.Fixed ? r - 1 : GetRowCount() - 1;
    }
    FocusCell(c, r);
}

void TCustomGrid::KeyDown(uint16_t& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    const bool ctrl = Shift & ssCtrl;
    const bool rows = Options & goRowSelect; // sideways keys scroll rather than move
    int32_t c = CurCol, r = CurRow;
    switch (Key) {
    case VK_UP: --r; break;
    case VK_DOWN: ++r; break;
    // Steps may overshoot, because FocusCell clamps them: with 10 rows and 3 visible, Page Down
    // from row 8 asks for 11 and gets 9.
    case VK_PRIOR: r -= GetVisibleRowCount(); break;
    case VK_NEXT: r += GetVisibleRowCount(); break;
    case VK_LEFT:
    case VK_RIGHT:
        if (rows) {
            SetLeftCol(GetLeftCol() + (Key == VK_LEFT ? -1 : 1));
            return;
        }
        c += Key == VK_LEFT ? -1 : 1;
        break;
    case VK_HOME:
    case VK_END: {
        const bool end = Key == VK_END;
        // Plain Home and End move within the row, with Ctrl they go to a corner of the grid, and
        // with goRowSelect alone they change just the row.
        if (ctrl || rows)
            r = end ? GetRowCount() - 1 : Rows.Fixed;
        if (ctrl || !rows)
            c = end ? GetColCount() - 1 : Cols.Fixed;
        break;
    }
    case VK_TAB:
        if ((Options & goTabs) && !(Shift & ssAlt))
            TabStep(Shift & ssShift);
        return;
    case VK_F1 + 1: // F2
        ShowEditor();
        // Loading the editor selects all its text; putting the caret at the end lets typing append
        // instead of replace.
        if (Editor && Editor->GetVisible())
            Editor->SetSelStart(static_cast<int32_t>(Editor->GetText().size()));
        return;
    case VK_RETURN:
        if (!(Options & goAlwaysShowEditor))
            SetEditorMode(!EditorMode);
        return;
    case VK_ESCAPE:
        // The old text goes back before HideEditor, which clears EditCol; after that EditorChanged
        // would no longer pass the restored text to SetEditText.
        if (EditorMode && Editor && EditCol >= 0)
            Editor->SetText(EditStartText);
        if (!(Options & goAlwaysShowEditor))
            HideEditor();
        return;
    default: return;
    }
    FocusCell(c, r);
}

void TCustomGrid::KeyPress(char& Key)
{
    TCustomControl::KeyPress(Key);
    // Codes below 32, such as Enter (13) and Escape (27), are left to KeyDown and must not begin
    // an edit.
    if (static_cast<uint8_t>(Key) < 32 || !(Options & goEditing) || EditorMode)
        return;
    ShowEditor();
    if (!Editor || !Editor->GetVisible())
        return;
    Editor->SelectAll();
    // The key that opened the editor becomes its first character and replaces the selected text.
    // The cast keeps codes from 128 up from turning negative where char is signed. Key is then
    // zeroed to mark it as used.
    Editor->Perform(WM_CHAR, static_cast<uint8_t>(Key), 1);
    Key = 0;
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    if (!Focused() && CanFocus())
        SetFocus();
    int32_t c = -1, r = -1;
    MouseToCell(X, Y, c, r);
    // MouseToCell gives -1 outside the cells, which is below any Fixed, so one test turns away
    // such points and the fixed cells alike.
    if (c < Cols.Fixed || r < Rows.Fixed)
        return;
    // A click on another cell selects it; a further click on the same cell opens the editor.
    if (c == CurCol && r == CurRow && (Options & goEditing) && !EditorMode) {
        ShowEditor();
        return;
    }
    Selecting = true;
    FocusCell(c, r);
}

void TCustomGrid::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!Selecting || !(Shift & ssLeft))
        return;
    int32_t c = -1, r = -1;
    MouseToCell(X, Y, c, r);
    // Dragging moves the current cell through FocusCell, so SelectCell can refuse cells here as
    // well.
    if (c >= Cols.Fixed && r >= Rows.Fixed)
        FocusCell(c, r);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button == mbLeft)
        Selecting = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

bool TCustomGrid::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos)
{
    // A positive delta lowers the top row: 120 scrolls up three rows and 40 one, with ScrollTo
    // clamping at the ends. The current cell does not move.
    if (!TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos))
        ScrollTo(Rows, Rows.First - WheelDelta * 3 / 120);
    return true;
}

void TCustomGrid::WMSize(TMessage& Message)
{
    LayoutChanged();
    TCustomControl::WMSize(Message);
}

void TCustomGrid::WMSetFocus(TMessage& Message)
{
    // The current cell's colours and dotted frame depend on the focus, so gaining and losing it
    // both repaint.
    Invalidate();
    TCustomControl::WMSetFocus(Message);
    // While editing, the focus belongs in the editor.
    if ((Options & goAlwaysShowEditor) || EditorMode)
        ShowEditor();
}

void TCustomGrid::WMKillFocus(TMessage& Message)
{
    Selecting = false;
    Invalidate();
    TCustomControl::WMKillFocus(Message);
}

TGridDrawState TCustomGrid::StateOf(int32_t ACol, int32_t ARow) const
{
    // Returns gdFixed alone, so the fixed cells of the current row are not highlighted with it.
    if (ACol < Cols.Fixed || ARow < Rows.Fixed)
        return gdFixed;
    TGridDrawState state = 0;
    if (ARow == CurRow && (ACol == CurCol || (Options & goRowSelect)))
        state |= gdSelected;
    if (ACol == CurCol && ARow == CurRow && Focused())
        state |= gdFocused;
    return state;
}

void TCustomGrid::PrepareCanvas(TCanvas& Canvas, TGridDrawState State) const
{
    Canvas.Font.Assign(GetFont());
    TColor back = GetColor();
    // A selected cell that has the focus keeps the normal colours, leaving the dotted frame to
    // mark it, unless goDrawFocusSelected or goRowSelect is on. Without the focus it is
    // highlighted.
    const bool highlight =
        (State & gdSelected) && (!(State & gdFocused) || (Options & (goDrawFocusSelected | goRowSelect)));
    if (State & gdFixed) {
        back = FixedColor;
    } else if (highlight) {
        back = clHighlight;
        Canvas.Font.SetColor(clHighlightText);
    }
    Canvas.Brush = {back, bsSolid};
}

// The lines right of and below a cell: those of the fixed part in the window frame's colour,
// the others in the button face, each only while its option is on (else in the cell's colour).
void TCustomGrid::PaintLines(TCanvas& Canvas, const TRect& Cell, int32_t ACol, int32_t ARow)
{
    const bool fixed = ACol < Cols.Fixed || ARow < Rows.Fixed;
    const TColor face = fixed ? FixedColor : GetColor();
    const TColor vert = Options & (fixed ? goFixedVertLine : goVertLine) ? (fixed ? clWindowFrame : clBtnFace) : face;
    const TColor horz = Options & (fixed ? goFixedHorzLine : goHorzLine) ? (fixed ? clWindowFrame : clBtnFace) : face;
    // The vertical strip includes the corner where both lines meet and the horizontal one stops at
    // Cell.Right, so the corner takes the vertical line's colour.
    FillWith(Canvas, {Cell.Right, Cell.Top, Cell.Right + Cols.Line, Cell.Bottom + Rows.Line}, vert);
    FillWith(Canvas, {Cell.Left, Cell.Bottom, Cell.Right, Cell.Bottom + Rows.Line}, horz);
}

void TCustomGrid::PaintCell(TCanvas& Canvas, int32_t ACol, int32_t ARow, const TRect& Cell)
{
    const TGridDrawState state = StateOf(ACol, ARow);
    // Font and brush are set anew for each cell, so what DrawCell changes in them does not carry
    // over to the next.
    PrepareCanvas(Canvas, state);
    Canvas.FillRect(Cell);
    DrawCell(ACol, ARow, Cell, state);
    if (state & gdFixed) {
        TRect edge = Cell;
        DrawEdge(Canvas.GetHandle(), edge, BDR_RAISEDINNER, BF_BOTTOMRIGHT);
        DrawEdge(Canvas.GetHandle(), edge, BDR_RAISEDINNER, BF_TOPLEFT);
    }
    PaintLines(Canvas, Cell, ACol, ARow);
}

// The dotted frame on the current cell (its row with goRowSelect) while the grid itself has the
// focus.
void TCustomGrid::PaintFocus(TCanvas& Canvas)
{
    if (!Focused() || (Editor && Editor->GetVisible()))
        return;
    TRect r = CellRect(CurCol, CurRow);
    if (Options & goRowSelect) {
        const TRect first = CellRect(Cols.First, CurRow);
        const TRect area = CellsArea();
        r = first.IsEmpty() ? TRect{} : TRect{first.Left, first.Top, area.Right, first.Bottom};
        // CellRect is empty for columns out of view, so the first hit from the right is the last
        // column showing. The frame ends there instead of at the area's edge when the columns do
        // not fill the grid.
        for (int32_t c = GetColCount() - 1; c >= Cols.First && !r.IsEmpty(); --c)
            if (TRect last = CellRect(c, CurRow); !last.IsEmpty()) {
                r.Right = std::min(last.Right, area.Right);
                break;
            }
    }
    if (!r.IsEmpty())
        DrawFocusRect(Canvas.GetHandle(), r);
}

void TCustomGrid::Paint()
{
    TCanvas& canvas = GetCanvas();
    TCanvasStateSaver saved(canvas);
    TRect inside = GetClientRect();
    if (BorderStyle == bsSingle)
        DrawEdge(canvas.GetHandle(), inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    const TRect area = CellsArea();
    // Fills the part beyond the last cell too, as WM_ERASEBKGND is answered without drawing
    // anything.
    FillWith(canvas, area, GetColor());
    if (HorzBar->GetVisible() && VertBar->GetVisible())
        FillWith(canvas, {area.Right, area.Bottom, inside.Right, inside.Bottom}, clBtnFace);
    // The last column and row may be cut off; the clip keeps them off the border and the scroll
    // bars.
    canvas.SetClipRect(area);
    // Positions add up along the way: every step is constant, however many cells there are.
    for (int32_t r = Rows.Begin(), y = 0; r < GetRowCount() && y < area.Height(); y += Rows.Step(r), r = Rows.Next(r))
        for (int32_t c = Cols.Begin(), x = 0; c < GetColCount() && x < area.Width();
             x += Cols.Step(c), c = Cols.Next(c))
            PaintCell(canvas, c, r,
                      Bounds(area.Left + x, area.Top + y, Cols.Sizes[static_cast<size_t>(c)],
                             Rows.Sizes[static_cast<size_t>(r)]));
    PaintFocus(canvas);
    canvas.SetClipRect(GetClientRect());
}

// ---- TDrawGrid --------------------------------------------------------------------------------

void TDrawGrid::DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState)
{
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, ARect, AState);
}

bool TDrawGrid::SelectCell(int32_t ACol, int32_t ARow)
{
    // Without a handler every cell can be selected; a handler that sets this to false makes
    // FocusCell stay where it is.
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, canSelect);
    return canSelect;
}

std::string TDrawGrid::GetEditText(int32_t ACol, int32_t ARow)
{
    std::string value = TCustomGrid::GetEditText(ACol, ARow);
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TDrawGrid::SetEditText(int32_t ACol, int32_t ARow, const std::string& Value)
{
    // Reached from EditorChanged on each change in the editor, so the handler sees unfinished text
    // while the user types.
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
}

} // namespace platform
