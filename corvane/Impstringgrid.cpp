/*
 * Keeps one column object beside each grid column and paints cells from them. Column count
 * changes, from the grid (SetColCount) or from a stream (ColumnsLoaded), end with equal numbers,
 * which the lookups by index in CanEditShow and DrawCell rely on. DrawCell sets font and brush on
 * the canvas and leaves filling and text to WriteText, which reads them back from there.
 */
#include <corvane/Impstringgrid.h>

#include <platform/base/PropertyTable.h>
#include <platform/base/ScopeExit.h>
#include <platform/graphics/Bitmap.h>
#include <platform/graphics/Gdi.h>

#include <algorithm>

using namespace platform;

namespace corvane {

namespace {

// Where cells in colours the device shows only dithered are composed: one bitmap for every grid,
// which only grows.
TBitmap& SharedCellBitmap()
{
    static TBitmap bitmap;
    return bitmap;
}

// DT_NOPREFIX keeps an '&' of the cell text visible instead of turning it into an underline.
uint32_t DrawTextFormat(TAlignment Alignment)
{
    constexpr uint32_t base = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
    switch (Alignment) {
    case taRightJustify: return base | DT_RIGHT;
    case taCenter: return base | DT_CENTER;
    default: return base | DT_LEFT;
    }
}

} // namespace

const TClassInfo TImpStringgrid::ClassInfo = MakeClassInfo<TImpStringgrid>(
    "TImpStringgrid", &TWinControl::ClassInfo,
    {TPublished<TImpStringgrid>::Integer("ColCount", &TImpStringgrid::GetColCount, &TImpStringgrid::SetColCount, 5)});

TImpStringgrid::TImpStringgrid(TComponent* AOwner)
    : TStringGrid(AOwner), Columns(std::make_unique<TImpGridColumns>(this, TImpColumn::ClassInfo))
{
    SyncColumns();
}

TImpStringgrid::~TImpStringgrid() = default;

void TImpStringgrid::SetColCount(int32_t Value)
{
    TStringGrid::SetColCount(Value);
    // Works from the count the base class settled on, not from Value, which it may have raised.
    SyncColumns();
}

void TImpStringgrid::SyncColumns()
{
    // Only the end is touched, so the remaining columns keep their settings: going from 5 to 3
    // frees index 4, then 3.
    while (Columns->GetCount() < GetColCount())
        Columns->Add();
    while (Columns->GetCount() > GetColCount())
        Columns->Delete(Columns->GetCount() - 1);
}

void TImpStringgrid::ColumnsLoaded()
{
    if (Columns->GetCount() == 0)
        Columns->Add(); // the grid keeps a column
    TStringGrid::SetColCount(Columns->GetCount());
}

void TImpStringgrid::Editbuttonclick()
{
    if (OnElippsisclicked)
        OnElippsisclicked(this, GetCol(), GetRow());
}

TInplaceEdit* TImpStringgrid::CreateEditor() { return new TImpGridInplaceEdit(this); }

bool TImpStringgrid::CanEditShow()
{
    return TStringGrid::CanEditShow() && !Columns->GeTImpColumn(GetCol())->GetReadOnly();
}

void TImpStringgrid::KeyDown(uint16_t& Key, TShiftState Shift)
{
    // Comes before the base handler, which then handles the Tab with the new row already there.
    if (Key == VK_TAB && !(Shift & (ssAlt | ssShift)) && GetCol() + 1 >= GetColCount() && GetRow() + 1 >= GetRowCount())
        AppendRow();
    TStringGrid::KeyDown(Key, Shift);
}

void TImpStringgrid::AppendRow()
{
    const int32_t rows = GetRowCount();
    // Reckons each row at the default height, in 64 bits against overflow: with 5 rows of 24
    // pixels and 1-pixel lines, a sixth needs 6 * 25 = 150, too much for a grid 120 high.
    const int64_t needed = (int64_t{rows} + 1) * (int64_t{GetDefaultRowHeight()} + GetGridLineWidth());
    if (needed > GetHeight()) {
        if (!TooMuchRows && OnTooMuchrows)
            OnTooMuchrows(this);
        TooMuchRows = true;
    } else {
        TooMuchRows = false;
    }
    SetRowCount(rows + 1);
    if (OnNewRow)
        OnNewRow(this);
    // The appended row starts empty, whatever the handler wrote or wherever it moved the current
    // cell; a handler that took the row away again leaves nothing to clear.
    if (rows < GetRowCount())
        for (int32_t c = 0; c < GetColCount(); ++c)
            SetCell(c, rows, "");
}

void TImpStringgrid::DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState)
{
    TCanvas& canvas = GetCanvas();
    TCanvasStateSaver saved(canvas);
    if (GetComponentState() & csLoading) {
        canvas.Brush = {GetColor(), bsSolid};
        canvas.FillRect(ARect);
        return;
    }
    const bool title = AState & gdFixed;
    TRect inside = ARect;
    if (title)
        InflateRect(inside, -1, -1);
    // Both cases start the text 2 pixels from the cell's corner: a title's 1 adds to the 1 taken
    // off by InflateRect.
    const int32_t offset = title ? 1 : 2;
    TImpColumn& column = *Columns->GeTImpColumn(ACol);
    TImpColumnTitle& heading = column.GetTitle();
    canvas.Font.Assign(title ? heading.GetFont() : column.GetFont());
    canvas.Brush = {title ? heading.GetColor() : column.GetColor(), bsSolid};
    const std::string text = GetCell(ACol, ARow);
    WriteText(canvas, inside, offset, offset, text, column.GetAlignment());
    if (!title)
        return;
    // In the first row this second, opaque write covers the first one completely; fixed cells
    // further down keep the cell text in the column's alignment.
    if (ARow < 1) {
        const bool captioned = column.GetAssignedValues().Contains(cvTitleCaption);
        WriteText(canvas, ARect, 1, 1, captioned ? heading.GetCaption() : text, heading.GetAlignment());
    }
    TRect edge = ARect;
    // Drawn last, since the first-row write fills all of ARect. Without BF_ADJUST, DrawEdge leaves
    // the rectangle unchanged, so both calls go round the same one.
    DrawEdge(canvas.GetHandle(), edge, BDR_RAISEDINNER, BF_BOTTOMRIGHT);
    DrawEdge(canvas.GetHandle(), edge, BDR_RAISEDINNER, BF_TOPLEFT);
}

// A pure colour is drawn with one call that fills and clips; a dithered one through the shared
// bitmap, where the text is laid out with DrawText.
void TImpStringgrid::WriteText(TCanvas& Canvas, const TRect& ARect, int32_t DX, int32_t DY, const std::string& Text,
                               TAlignment Alignment)
{
    const TColor back = ColorToRGB(Canvas.Brush.Color);
    if (GetNearestColor(Canvas.GetHandle(), back) == back) {
        const int32_t width = Canvas.TextWidth(Text);
        int32_t x = ARect.Left + DX;
        // DX counts for left alignment only. In a rectangle from 10 to 110, text 40 wide starts at
        // 110 - 40 - 3 = 67 on the right and at 10 + 50 - 20 = 40 in the centre.
        if (Alignment == taRightJustify)
            x = ARect.Right - width - 3;
        else if (Alignment == taCenter)
            x = ARect.Left + ARect.Width() / 2 - width / 2;
        ExtTextOut(Canvas.GetHandle(), x, ARect.Top + DY, ETO_OPAQUE | ETO_CLIPPED, &ARect, Text);
        return;
    }
    const int32_t width = ARect.Width(), height = ARect.Height();
    if (width <= 0 || height <= 0)
        return;
    TBitmap& shared = SharedCellBitmap();
    TCanvas& compose = shared.GetCanvas();
    // Held from sizing to the final copy, because other grids compose on the same canvas; the
    // scope exit unlocks it also when a call throws.
    compose.Lock();
    TScopeExit unlock([&compose] { compose.Unlock(); });
    // Each dimension grows on its own: a 100 x 20 bitmap asked for 80 x 40 becomes 100 x 40.
    if (shared.GetWidth() < width || shared.GetHeight() < height)
        shared.SetSize(std::max(shared.GetWidth(), width), std::max(shared.GetHeight(), height));
    compose.Font.Assign(Canvas.Font);
    compose.Brush = {Canvas.Brush.Color, bsSolid};
    const TRect whole{0, 0, width, height};
    TRect text{DX, DY, width - 1, height - 1};
    compose.FillRect(whole);
    // In opaque mode GDI would put a solid colour behind the letters and break the dithered fill
    // just made.
    SetBkMode(compose.GetHandle(), TRANSPARENT);
    DrawText(compose.GetHandle(), Text, text, DrawTextFormat(Alignment));
    Canvas.CopyRect(ARect, compose, whole);
}

} // namespace corvane
