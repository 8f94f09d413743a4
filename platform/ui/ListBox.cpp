/*
 * Keeps a column of strings, its selection and its scroll bar in step. Edits to the string list
 * report back to the list box, which shifts ItemIndex, brings TopIndex back into range and
 * repaints. Keys and mouse presses or drags end in UserSelect, which clamps, selects and scrolls;
 * their handlers raise Click themselves, while selecting from code or by LB_SELECTSTRING does not.
 * Painting and hit testing share the same geometry, built from FrameWidth, GetItemHeight and
 * TopIndex. The scroll bar and TopIndex set each other, and the equality check in SetTopIndex ends
 * that loop.
 */
#include <platform/base/StrUtils.h>
#include <platform/graphics/Gdi.h>
#include <platform/graphics/Text.h>
#include <platform/ui/ListBox.h>
#include <platform/ui/MessagePointer.h>
#include <platform/ui/ScrollBar.h>
#include <platform/ui/System.h>

#include <algorithm>

namespace platform {

// The items: a string list that tells its list box of every change.
class TCustomListBox::TListBoxStrings : public TStringList {
public:
    explicit TListBoxStrings(TCustomListBox& Owner) : Owner(Owner) {}

    void Put(int32_t index, const std::string& s) override
    {
        // Here and in the methods below the base list changes first, because the owner reads the
        // new count when it is told.
        TStringList::Put(index, s);
        Owner.ItemsChanged();
    }
    void Insert(int32_t index, const std::string& s) override
    {
        TStringList::Insert(index, s);
        Owner.ItemInserted(index);
    }
    int32_t Add(const std::string& s) override
    {
        int32_t index = TStringList::Add(s);
        // A negative index means nothing was added, so the selection must not shift.
        if (index >= 0)
            Owner.ItemInserted(index);
        return index;
    }
    void Delete(int32_t index) override
    {
        TStringList::Delete(index);
        Owner.ItemDeleted(index);
    }
    void Clear() override
    {
        TStringList::Clear();
        Owner.ItemIndex = -1;
        Owner.ItemsChanged();
    }

private:
    // The list box owns this list through Items, so the reference stays valid as long as the list
    // does.
    TCustomListBox& Owner;
};

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), Items(std::make_unique<TListBoxStrings>(*this))
{
    ControlStyle = csCaptureMouse | csDoubleClicks | csOpaque;
    TabStop = true;
    ScrollBar = new TScrollBar(this);
    ScrollBar->SetParent(this);
    ScrollBar->SetKind(sbVertical);
    ScrollBar->TabStop = false;
    ScrollBar->SetVisible(false);
    // Dragging the bar scrolls the list; SetTopIndex moves the bar in turn when the call comes
    // from elsewhere.
    ScrollBar->OnChange = [this](TObject*) { SetTopIndex(ScrollBar->GetPosition()); };
    SetBounds(0, 0, 121, 97);
}

// Defined here, where TListBoxStrings is complete, because the unique_ptr must be able to delete
// it.
TCustomListBox::~TCustomListBox() = default;

TStrings& TCustomListBox::GetItems() { return *Items; }

int32_t TCustomListBox::GetItemHeight() const
{
    // At least 1, since other methods divide by this height.
    return ItemHeight > 0 ? ItemHeight : std::max(GetFontMetrics(GetFont().GetHandle()).Height(), 1);
}

void TCustomListBox::SetItemHeight(int32_t Value)
{
    // A value of 0 becomes 1, so this setter cannot bring back the font's line height.
    ItemHeight = std::clamp(Value, 1, 255);
    SetHeight(GetHeight()); // a whole number of the new items
    ItemsChanged();
}

void TCustomListBox::SetIntegralHeight(bool Value)
{
    IntegralHeight = Value;
    SetHeight(GetHeight());
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value)
{
    BorderStyle = Value;
    SetHeight(GetHeight());
    ItemsChanged();
}

void TCustomListBox::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    if (IntegralHeight) {
        const int32_t frame = 2 * FrameWidth(), h = GetItemHeight();
        // Rounds down to whole items: a height of 97 with a frame of 4 and items of 13 leaves 93,
        // room for 7 items, and gives 4 + 91 = 95.
        AHeight = frame + std::max(AHeight - frame, 0) / h * h;
    }
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

TRect TCustomListBox::GetItemsRect() const
{
    const int32_t b = FrameWidth();
    const int32_t bar = ScrollBar->GetVisible() ? ScrollBar->GetWidth() : 0;
    // The lower limits keep the rectangle from turning inside out when the control is smaller than
    // its frame and bar.
    return {b, b, std::max(GetWidth() - b - bar, b), std::max(GetHeight() - b, b)};
}

int32_t TCustomListBox::VisibleItems() const { return std::max(GetItemsRect().Height() / GetItemHeight(), 1); }

// The last page stays full: 10 items with 7 visible give 3, so items 3 to 9 show at the end.
int32_t TCustomListBox::MaxTopIndex() const { return std::max(Items->GetCount() - VisibleItems(), 0); }

TRect TCustomListBox::ItemRect(int32_t Index) const
{
    const TRect r = GetItemsRect();
    // Far-off items are placed far off, within the range coordinates have.
    const int64_t top = std::clamp<int64_t>(r.Top + (int64_t{Index} - TopIndex) * GetItemHeight(), -0x10000, 0x10000);
    return Bounds(r.Left, static_cast<int32_t>(top), r.Width(), GetItemHeight());
}

int32_t TCustomListBox::ItemAtPos(TPoint P, bool Existing) const
{
    const int32_t count = Items->GetCount();
    const TRect r = GetItemsRect();
    const int32_t h = GetItemHeight(), dy = P.Y - r.Top;
    // Plain division would round towards zero and put a point just above the list on the top item.
    // With h = 13, dy = -1 gives -(13 / 13) = -1 and dy = -14 gives -(26 / 13) = -2.
    const int32_t index = TopIndex + (dy >= 0 ? dy / h : -((h - 1 - dy) / h)); // rounded down
    if (Existing)
        return r.Contains(P) && index < count ? index : -1;
    return count == 0 ? -1 : std::clamp(index, 0, count - 1);
}

void TCustomListBox::UpdateScrollBar()
{
    const int32_t b = FrameWidth();
    const int32_t inside = std::max(GetHeight() - 2 * b, 0);
    // The product is taken in 64 bits so that a long list cannot overflow it. With 93 pixels
    // inside and items of 13, 7 items (91) fit and 8 (104) bring up the bar.
    ScrollBar->SetVisible(int64_t{Items->GetCount()} * GetItemHeight() > inside);
    ScrollBar->SetBounds(GetWidth() - b - GetSystemMetrics(SM_CXVSCROLL), b, GetSystemMetrics(SM_CXVSCROLL), inside);
    // Fewer items or a taller list can leave TopIndex too large, so it is clamped before the bar
    // receives it.
    TopIndex = std::clamp(TopIndex, 0, MaxTopIndex());
    ScrollBar->LargeChange = VisibleItems();
    ScrollBar->SetParams(TopIndex, 0, MaxTopIndex());
}

void TCustomListBox::ItemsChanged()
{
    UpdateScrollBar();
    Invalidate();
}

void TCustomListBox::ItemInserted(int32_t Index)
{
    // Inserting at or before the selected item pushes it down: with item 2 selected, an insertion
    // at 2 makes it 3.
    if (ItemIndex >= Index && ItemIndex >= 0)
        ++ItemIndex;
    ItemsChanged();
}

void TCustomListBox::ItemDeleted(int32_t Index)
{
    if (Index == ItemIndex)
        ItemIndex = -1;
    else if (Index < ItemIndex)
        --ItemIndex;
    ItemsChanged();
}

void TCustomListBox::SetTopIndex(int32_t Value)
{
    Value = std::clamp(Value, 0, MaxTopIndex());
    if (Value == TopIndex)
        return;
    // Stored before the bar moves, so a change reported back by the bar finds the value equal and
    // stops above.
    TopIndex = Value;
    ScrollBar->SetPosition(Value);
    Invalidate();
}

void TCustomListBox::MakeVisible(int32_t Index)
{
    if (Index < TopIndex)
        SetTopIndex(Index);
    else if (Index >= TopIndex + VisibleItems())
        SetTopIndex(Index - VisibleItems() + 1);
}

void TCustomListBox::SetItemIndex(int32_t Value)
{
    if (Value < 0 || Value >= Items->GetCount())
        Value = -1;
    if (Value == ItemIndex)
        return;
    ItemIndex = Value;
    Invalidate();
    if (Value >= 0)
        MakeVisible(Value);
}

void TCustomListBox::UserSelect(int32_t Index)
{
    if (Items->GetCount() == 0)
        return;
    Index = std::clamp(Index, 0, Items->GetCount() - 1);
    SetItemIndex(Index);
    // SetItemIndex returns early when the item is already selected, so this call brings it back
    // after it was scrolled out of view.
    MakeVisible(Index);
}

int32_t TCustomListBox::SelectString(uint32_t Start, const std::string& Text)
{
    const int32_t count = Items->GetCount();
    // The search starts after Start, and the remainder below wraps it. With 5 items, Start 2 tries
    // 3, 4, 0, 1, 2; Start 4 gives 5, which wraps to 0. An empty list never enters the loop, so
    // there is no division by zero.
    const uint32_t first = Start == 0xFFFF || Start >= static_cast<uint32_t>(count) ? 0 : Start + 1;
    for (int32_t step = 0; step < count; ++step) {
        const int32_t i = static_cast<int32_t>((first + static_cast<uint32_t>(step)) % static_cast<uint32_t>(count));
        const std::string item = Items->Get(i);
        if (item.size() >= Text.size() && SameText(std::string_view(item).substr(0, Text.size()), Text)) {
            SetItemIndex(i);
            return i;
        }
    }
    return LB_ERR;
}

void TCustomListBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case LB_SELECTSTRING:
        if (const std::string* text = MessagePointerOf<std::string>(Message.LParam))
            Message.Result = SelectString(Message.WParam, *text);
        else if (const char* chars = MessagePointerOf<char>(Message.LParam))
            Message.Result = SelectString(Message.WParam, chars);
        else
            Message.Result = LB_ERR;
        break;
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; break;
    case WM_ERASEBKGND: Message.Result = 1; break; // PaintWindow covers every pixel
    default: TWinControl::Dispatch(Message); break;
    }
}

void TCustomListBox::KeyDown(uint16_t& Key, TShiftState Shift)
{
    // The inherited handler comes first and may change Key, which is passed by reference; the
    // switch acts on what is left.
    TWinControl::KeyDown(Key, Shift);
    // A page is one item less than what fits, so one item of the old page remains in view.
    const int32_t page = std::max(VisibleItems() - 1, 1);
    int32_t target = 0;
    switch (Key) {
    case VK_UP: target = ItemIndex - 1; break;
    case VK_DOWN: target = ItemIndex + 1; break;
    case VK_PRIOR: target = ItemIndex - page; break;
    case VK_NEXT: target = ItemIndex + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = Items->GetCount() - 1; break;
    default: return;
    }
    const int32_t before = ItemIndex;
    UserSelect(target);
    // A key that leaves the selection where it was, such as Up on the first item, raises no Click.
    if (ItemIndex != before)
        Click();
}

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TWinControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    // A list that was told it has the focus (WM_SETFOCUS) keeps from taking it again.
    if (!HasFocus && CanFocus())
        SetFocus();
    Selecting = true;
    // In an empty list ItemAtPos gives -1 and UserSelect does nothing.
    UserSelect(ItemAtPos({X, Y}, false));
    // The second press of a double click: the item under it is selected by now.
    if (Shift & ssDouble)
        DblClick();
}

void TCustomListBox::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TWinControl::MouseMove(Shift, X, Y);
    if (!Selecting || !(Shift & ssLeft))
        return;
    // Beyond the items the selection goes one item past the visible ones at each move.
    const TRect items = GetItemsRect();
    if (Y >= items.Bottom)
        UserSelect(TopIndex + VisibleItems());
    else if (Y < items.Top)
        UserSelect(TopIndex - 1);
    else
        UserSelect(ItemAtPos({X, Y}, false));
}

void TCustomListBox::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button == mbLeft && Selecting) {
        // Cleared before Click, so its handler finds the drag finished. Unlike a key, a release
        // raises Click even if the selection did not change.
        Selecting = false;
        if (ItemIndex >= 0)
            Click();
    }
    TWinControl::MouseUp(Button, Shift, X, Y);
}

bool TCustomListBox::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos)
{
    if (!TWinControl::DoMouseWheel(Shift, WheelDelta, MousePos))
        SetTopIndex(TopIndex - WheelDelta * 3 / 120);
    return true;
}

void TCustomListBox::WMSize(TMessage& Message)
{
    UpdateScrollBar();
    TWinControl::WMSize(Message);
}

void TCustomListBox::WMSetFocus(TMessage& Message)
{
    HasFocus = true;
    Invalidate();
    TWinControl::WMSetFocus(Message);
}

void TCustomListBox::WMKillFocus(TMessage& Message)
{
    HasFocus = false;
    // A drag ends with the focus, so a later release raises no Click.
    Selecting = false;
    Invalidate();
    TWinControl::WMKillFocus(Message);
}

void TCustomListBox::CMFontChanged(TMessage& Message)
{
    TWinControl::CMFontChanged(Message);
    // A height that was set explicitly does not depend on the font, so only the automatic one
    // needs a new layout.
    if (ItemHeight == 0) {
        SetHeight(GetHeight());
        ItemsChanged();
    }
}

void TCustomListBox::PaintWindow(TCanvas& Canvas)
{
    TCanvasStateSaver saved(Canvas);
    TRect inside = GetClientRect();
    // BF_ADJUST shrinks inside past the edge, so the fill below leaves the frame intact.
    if (BorderStyle == bsSingle)
        DrawEdge(Canvas.GetHandle(), inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    Canvas.Brush = {GetColor(), bsSolid};
    Canvas.FillRect(inside);
    Canvas.Font.Assign(GetFont());
    const TRect items = GetItemsRect();
    // Goes by each item's top, so a last item that fits only in part is painted as well.
    for (int32_t i = TopIndex; i < Items->GetCount() && ItemRect(i).Top < items.Bottom; ++i)
        PaintItem(Canvas, i);
}

// An item's text on the list's colour, or on the highlight when it is selected (not while the
// list is disabled, which greys all text), with the focus frame on the selected item (the first
// one while none is) while the list has the focus.
void TCustomListBox::PaintItem(TCanvas& Canvas, int32_t Index)
{
    const TRect whole = ItemRect(Index);
    // Cuts a partly visible item at the frame; the text is still placed by the whole rectangle.
    const TRect r = Intersect(whole, GetItemsRect());
    const bool selected = Index == ItemIndex && GetEnabled();
    Canvas.Brush = {selected ? clHighlight : GetColor(), bsSolid};
    Canvas.Font.SetColor(!GetEnabled() ? clGrayText : selected ? clHighlightText : GetFont().GetColor());
    Canvas.TextRect(r, whole.Left + 2, whole.Top, Items->Get(Index));
    if (HasFocus && Index == std::max(ItemIndex, 0))
        DrawFocusRect(Canvas.GetHandle(), r);
}

} // namespace platform
