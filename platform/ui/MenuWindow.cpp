/*
 * Measures, lays out and paints the menu bar and the drop-down window of one menu level. The bar's
 * layout is worked out afresh on each call. The window works in two stages: SetMenuItem measures
 * the sub-items and stores one rectangle for each, and selection, hit testing and painting then
 * only read those rectangles. An index into them is also an index into the parent's sub-items, so
 * SetMenuItem has to run again after items come, go or change size.
 */
#include <platform/graphics/Gdi.h>
#include <platform/ui/MenuWindow.h>
#include <platform/ui/System.h>

#include <algorithm>

namespace platform {

namespace {

constexpr int32_t Inset = 3; // the raised frame and one pixel of menu colour inside it
constexpr int32_t MarkWidth = 17; // the columns of check marks (left) and submenu arrows (right)
constexpr int32_t ShortCutGap = 16; // between the widest caption and the shortcuts
constexpr int32_t SeparatorHeight = 9;
constexpr int32_t BarPadding = 6; // on each side of a bar item's caption

constexpr uint32_t SingleLine = DT_SINGLELINE | DT_VCENTER;

// DT_CALCRECT measures without drawing. MenuText draws captions with the same prefix handling, so
// a "&" that marks an accelerator adds no width.
int32_t CaptionWidthIn(TCanvas& Canvas, const std::string& Text)
{
    TRect r;
    DrawText(Canvas.GetHandle(), Text, r, SingleLine | DT_CALCRECT);
    return r.Width();
}

int32_t ItemHeight(TCanvas& Canvas) { return Canvas.TextHeight("Wg") + 6; }

// Text as menus write it: in Color, or grey and embossed for a disabled item on the menu colour.
void MenuText(TCanvas& Canvas, const std::string& Text, TRect R, uint32_t Align, TColor Color, bool Embossed)
{
    // The light copy goes down first, one pixel to the right and below, and the grey text then
    // covers part of it, which leaves a lit edge. The Color passed in is not used in this case.
    if (Embossed) {
        Canvas.Font.SetColor(clBtnHighlight);
        TRect lit = Offset(R, 1, 1);
        DrawText(Canvas.GetHandle(), Text, lit, SingleLine | Align);
        Color = clGrayText;
    }
    Canvas.Font.SetColor(Color);
    DrawText(Canvas.GetHandle(), Text, R, SingleLine | Align);
}

TColor ItemTextColor(const TMenuItem& Item, bool Selected)
{
    // Disabled wins over selected, so a disabled item stays grey on the highlight colour.
    if (!Item.GetEnabled())
        return clGrayText;
    return Selected ? clHighlightText : clMenuText;
}

void FillWith(TCanvas& Canvas, const TRect& R, TColor Color)
{
    Canvas.Brush = {Color, bsSolid};
    Canvas.FillRect(R);
}

// A check mark seven pixels wide, centred at (X, Y): down to the right, then up.
void CheckMark(TCanvas& Canvas, int32_t X, int32_t Y, TColor Color)
{
    // Each entry is the top of a column three pixels high, counted from Y - 3. Centred at (10,
    // 10), the first column covers rows 9 to 11 at x 7, the lowest rows 11 to 13 at x 9 and the
    // last rows 7 to 9 at x 13.
    static constexpr int32_t Top[] = {2, 3, 4, 3, 2, 1, 0};
    for (int32_t col = 0; col < 7; ++col)
        FillWith(Canvas, Bounds(X - 3 + col, Y - 3 + Top[col], 1, 3), Color);
}

// A triangle pointing right, seven pixels tall, centred at (X, Y).
void SubmenuArrow(TCanvas& Canvas, int32_t X, int32_t Y, TColor Color)
{
    // Each column loses a pixel at the top and at the bottom, so the heights are 7, 5, 3 and 1.
    for (int32_t col = 0; col < 4; ++col)
        FillWith(Canvas, {X - 2 + col, Y - 3 + col, X - 1 + col, Y + 4 - col}, Color);
}

// An item whose sub-items are all hidden counts as having none and gets no arrow.
bool HasVisibleItems(const TMenuItem& Item)
{
    for (int32_t i = 0; i < Item.GetCount(); ++i)
        if (Item.GetItems(i)->GetVisible())
            return true;
    return false;
}

} // namespace

void GetMenuFont(TFont& Font)
{
    TFont font;
    GetNonClientFont(ncfMenu, font);
    font.SetColor(clMenuText);
    Font.Assign(font);
}

int32_t MenuBarHeight() { return GetSystemMetrics(SM_CYMENU); }

std::vector<TMenuBarItem> MenuBarLayout(const TMenuItem& Root, int32_t Width)
{
    TCanvas measure;
    GetMenuFont(measure.Font);
    std::vector<TMenuBarItem> layout;
    int32_t x = 0;
    for (int32_t i = 0; i < Root.GetCount(); ++i) {
        TMenuItem* item = Root.GetItems(i);
        if (!item->GetVisible())
            continue;
        const int32_t w = CaptionWidthIn(measure, item->GetCaption()) + 2 * BarPadding;
        // The first item that does not fit ends the layout, so a narrower one after it is left out
        // too. A caption 30 pixels wide needs 30 + 2 * 6 = 42.
        if (x + w > Width)
            break;
        layout.push_back({item, {x, 0, x + w, MenuBarHeight()}});
        x += w;
    }
    return layout;
}

void PaintMenuBar(TCanvas& Canvas, const TMenuItem& Root, int32_t Width, const TMenuItem* Selected, bool Open)
{
    TCanvasStateSaver saved(Canvas);
    GetMenuFont(Canvas.Font);
    // Transparent text keeps the background painted under it. The handle's previous mode is put
    // back at the end.
    const int32_t mode = SetBkMode(Canvas.GetHandle(), TRANSPARENT);
    FillWith(Canvas, {0, 0, Width, MenuBarHeight()}, clMenu);
    for (const TMenuBarItem& b : MenuBarLayout(Root, Width)) {
        TRect text = b.Rect;
        if (b.Item == Selected) {
            TRect edge = b.Rect;
            DrawEdge(Canvas.GetHandle(), edge, Open ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
            if (Open)
                text = Offset(text, 1, 1);
        }
        MenuText(Canvas, b.Item->GetCaption(), text, DT_CENTER, clMenuText, !b.Item->GetEnabled());
    }
    SetBkMode(Canvas.GetHandle(), mode);
}

TMenuWindow::TMenuWindow(TComponent* AOwner) : TPopupWindow(AOwner) { SetColor(clMenu); }

// Takes two passes, since the right edge of every row depends on the widest caption and shortcut
// of the whole level. The old selection is dropped because its index belonged to the previous
// contents.
void TMenuWindow::SetMenuItem(TMenuItem* Parent)
{
    Source = Parent;
    Selected = -1;
    Rects.clear();
    if (!Source)
        return; // a closed level: nothing to lay out (this also runs while the program ends)
    TCanvas measure;
    GetMenuFont(measure.Font);
    int32_t shortCuts = 0;
    CaptionWidth = 0;
    int32_t y = Inset;
    const int32_t count = Source->GetCount();
    for (int32_t i = 0; i < count; ++i) {
        const TMenuItem& item = *Source->GetItems(i);
        if (!item.GetVisible()) {
            // The empty rectangle keeps the indices in step with Source's sub-items.
            Rects.push_back({});
            continue;
        }
        const int32_t h = item.IsLine() ? SeparatorHeight : ItemHeight(measure);
        // The right edge stays 0 until the width is known.
        Rects.push_back({Inset, y, 0, y + h});
        y += h;
        if (item.IsLine())
            continue;
        CaptionWidth = std::max(CaptionWidth, CaptionWidthIn(measure, item.GetCaption()));
        shortCuts = std::max(shortCuts, measure.TextWidth(ShortCutToText(item.GetShortCut())));
    }
    // With captions up to 60 pixels and shortcuts up to 40 this is 6 + 34 + 60 + 16 + 40 = 156;
    // without shortcuts the gap goes as well, leaving 100.
    const int32_t width = 2 * Inset + 2 * MarkWidth + CaptionWidth + (shortCuts > 0 ? ShortCutGap + shortCuts : 0);
    for (TRect& r : Rects)
        if (r.Bottom > 0) // hidden items keep an empty rectangle
            r.Right = width - Inset;
    SetBounds(GetLeft(), GetTop(), width, y + Inset);
    Invalidate();
}

void TMenuWindow::SetSelected(int32_t Index)
{
    // An index out of range or a hidden item clears the selection. Separators and disabled items
    // have rectangles, so they are accepted.
    if (Index < 0 || Index >= static_cast<int32_t>(Rects.size()) || Rects[static_cast<size_t>(Index)].IsEmpty())
        Index = -1;
    if (Index == Selected)
        return;
    Selected = Index;
    Invalidate();
}

int32_t TMenuWindow::ItemAt(TPoint P) const
{
    for (size_t i = 0; i < Rects.size(); ++i)
        if (Rects[i].Contains(P))
            return static_cast<int32_t>(i);
    return -1;
}

TRect TMenuWindow::GetItemRect(int32_t Index) const
{
    return Index >= 0 && Index < static_cast<int32_t>(Rects.size()) ? Rects[static_cast<size_t>(Index)] : TRect{};
}

void TMenuWindow::Paint()
{
    TCanvas& canvas = GetCanvas();
    TCanvasStateSaver saved(canvas);
    TRect frame{0, 0, GetWidth(), GetHeight()};
    DrawEdge(canvas.GetHandle(), frame, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    // EDGE_RAISED is two pixels wide, so the menu colour starts at 2 and covers what BF_MIDDLE
    // filled in.
    FillWith(canvas, {2, 2, GetWidth() - 2, GetHeight() - 2}, clMenu);
    GetMenuFont(canvas.Font);
    const int32_t mode = SetBkMode(canvas.GetHandle(), TRANSPARENT);
    for (int32_t i = 0; i < static_cast<int32_t>(Rects.size()); ++i)
        if (!Rects[static_cast<size_t>(i)].IsEmpty())
            PaintItem(canvas, i);
    SetBkMode(canvas.GetHandle(), mode);
}

void TMenuWindow::PaintItem(TCanvas& Canvas, int32_t Index)
{
    const TRect r = Rects[static_cast<size_t>(Index)];
    // Relies on Rects matching Source: if items were taken out since SetMenuItem, an index past
    // the end raises EMenuError here.
    const TMenuItem& item = *Source->GetItems(Index);
    if (item.IsLine()) {
        // With a height of 9 the groove is the row at Top + 3 in shadow and the one at Top + 4 in
        // highlight.
        const int32_t y = r.Top + SeparatorHeight / 2 - 1;
        FillWith(Canvas, {r.Left, y, r.Right, y + 1}, clBtnShadow);
        FillWith(Canvas, {r.Left, y + 1, r.Right, y + 2}, clBtnHighlight);
        return;
    }
    const bool selected = Index == Selected;
    FillWith(Canvas, r, selected ? clHighlight : clMenu);
    const TColor color = ItemTextColor(item, selected);
    const bool embossed = !item.GetEnabled() && !selected;
    // Caption and shortcut share this rectangle, one set from the left and one from the right. The
    // width chosen in SetMenuItem keeps them apart.
    const TRect text{r.Left + MarkWidth, r.Top, r.Right - MarkWidth, r.Bottom};
    MenuText(Canvas, item.GetCaption(), text, DT_LEFT, color, embossed);
    MenuText(Canvas, ShortCutToText(item.GetShortCut()), text, DT_RIGHT | DT_NOPREFIX, color, embossed);
    const int32_t middle = r.Top + r.Height() / 2;
    // Half of the 17-pixel column is 8, its middle pixel, so check mark and arrow sit centred in
    // their columns.
    if (item.GetChecked())
        CheckMark(Canvas, r.Left + MarkWidth / 2, middle, color);
    if (HasVisibleItems(item))
        SubmenuArrow(Canvas, r.Right - MarkWidth / 2, middle, color);
}

} // namespace platform
