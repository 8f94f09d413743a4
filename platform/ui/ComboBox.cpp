/*
 * Runs a closed field and a pop-up list that share one chosen index and one drawing path. Choices
 * made by key or pointer end in Choose, which sets the index and sends CN_COMMAND to the control
 * itself; Dispatch turns that into Change and OnChange. Field and list both draw through
 * PaintEntry, which aims the shared ItemCanvas and, for the owner-drawn style, sends CN_DRAWITEM
 * back through Dispatch. Edits to the entries report to ItemsChanged, which moves the index and
 * lays out an open list again. Dropped guards opening and closing, and Tracking marks a press that
 * is still held.
 */
#include <platform/base/ScopeExit.h>
#include <platform/graphics/Gdi.h>
#include <platform/ui/ComboBox.h>
#include <platform/ui/Form.h>
#include <platform/ui/Popup.h>
#include <platform/ui/Screen.h>
#include <platform/ui/ScrollBar.h>
#include <platform/ui/System.h>

#include <algorithm>

namespace platform {

namespace {

constexpr int32_t EdgeWidth = 2; // the sunken frame around the field and button
constexpr uint16_t VK_F4 = VK_F1 + 3;

} // namespace

// The entries: a string list that tells its combo box what moved.
class TCustomComboBox::TItems : public TStringList {
public:
    explicit TItems(TCustomComboBox& Combo) : Combo(Combo) {}
    int32_t Add(const std::string& s) override
    {
        int32_t at = TStringList::Add(s);
        if (at >= 0)
            Combo.ItemsChanged(at, 1);
        return at;
    }
    void Insert(int32_t index, const std::string& s) override
    {
        TStringList::Insert(index, s);
        Combo.ItemsChanged(index, 1);
    }
    void Delete(int32_t index) override
    {
        TStringList::Delete(index);
        Combo.ItemsChanged(index, -1);
    }
    void Clear() override
    {
        // Counted before clearing, because ItemsChanged needs the number of entries that went in
        // order to drop the chosen one.
        int32_t count = GetCount();
        TStringList::Clear();
        Combo.ItemsChanged(0, -count);
    }
    void Put(int32_t index, const std::string& s) override
    {
        TStringList::Put(index, s);
        // A change of 0 leaves the chosen index alone but still repaints and lays out an open
        // list.
        Combo.ItemsChanged(index, 0);
    }

private:
    TCustomComboBox& Combo;
};

// The list that drops down: a bordered pop-up with the entries, a scroll bar when they do not
// all fit, and the highlight that follows the pointer and the arrow keys.
class TComboList : public TPopupWindow {
public:
    explicit TComboList(TCustomComboBox& Combo) : TPopupWindow(&Combo), Combo(Combo)
    {
        SetOpener(&Combo);
        Bar = new TScrollBar(this);
        Bar->SetKind(sbVertical);
        Bar->TabStop = false;
        Bar->SetVisible(false);
        Bar->SetParent(this);
        Bar->OnChange = [this](TObject*) {
            TopIndex = Bar->GetPosition();
            Invalidate();
        };
    }

    // Leaves out the one-pixel frame that Paint draws, which is why Layout adds 2 to the height
    // and Paint gives the entries the origin {1, 1}.
    TRect GetClientRect() const override { return {1, 1, GetWidth() - 1, GetHeight() - 1}; }

    int32_t Hot = -1; // the highlighted entry

    // Sizes the list for the entries and puts the highlight on the chosen one.
    void Layout()
    {
        const int32_t count = Combo.GetItems().GetCount();
        // An empty list still gets one row. With 20 entries, DropDownCount 8 and an item height of
        // 15, the list has 8 rows, is 122 pixels high, and its top entry can range from 0 to 12.
        Rows = std::clamp(count, 1, std::max(Combo.DropDownCount, 1));
        SetColor(Combo.GetColor());
        SetBounds(GetLeft(), GetTop(), Combo.GetWidth(), Rows * Combo.GetItemHeight() + 2);
        Hot = Combo.GetItemIndex();
        TopIndex = 0;
        const bool scrolls = count > Rows;
        Bar->SetBounds(GetClientWidth() - GetSystemMetrics(SM_CXVSCROLL), 0, GetSystemMetrics(SM_CXVSCROLL),
                       GetClientHeight());
        Bar->SetParams(0, 0, std::max(count - Rows, 0));
        Bar->LargeChange = Rows;
        Bar->SetVisible(scrolls);
        // Comes last, since it needs the new Rows and the bar's new range to bring the chosen
        // entry into view.
        ShowEntry(Hot);
    }

    TRect ItemRect(int32_t Index) const
    {
        const int32_t h = Combo.GetItemHeight();
        const int32_t right = GetClientWidth() - (Bar->GetVisible() ? Bar->GetWidth() : 0);
        return {0, (Index - TopIndex) * h, right, (Index - TopIndex + 1) * h};
    }

    // The entry under P (client pixels), -1 for none.
    int32_t ItemAt(TPoint P) const
    {
        // The right edge comes from ItemRect, so a point over the visible scroll bar counts as no
        // entry. The row shown for an empty list passes this test and is turned away by the count
        // below.
        if (P.X < 0 || P.Y < 0 || P.X >= ItemRect(TopIndex).Right || P.Y >= Rows * Combo.GetItemHeight())
            return -1;
        const int32_t index = TopIndex + P.Y / Combo.GetItemHeight();
        return index < Combo.GetItems().GetCount() ? index : -1;
    }

    void SetHot(int32_t Index)
    {
        if (Index == Hot)
            return;
        Hot = Index;
        ShowEntry(Index);
        Invalidate();
    }

    // Moves the highlight by Delta entries (kept inside the list).
    void Step(int32_t Delta)
    {
        const int32_t count = Combo.GetItems().GetCount();
        // With no highlight yet, a step down starts at the first entry and a step up at the last.
        // Otherwise the target is clamped: from entry 3 of 5, a step of 7 gives 10 and ends at 4.
        if (count > 0)
            SetHot(std::clamp(Hot < 0 ? (Delta > 0 ? 0 : count - 1) : Hot + Delta, 0, count - 1));
    }

    bool PreviewInput(TCustomForm& Window, const TInputEvent& Event) override
    {
        // Escape and events other than key presses are left to the pop-up's own handling. Of the
        // remaining keys, true marks those used up here and false those the list has no use for.
        if (Event.Kind != ikKeyDown || Event.Key == VK_ESCAPE)
            return TPopupWindow::PreviewInput(Window, Event);
        const bool alt = Event.Shift & ssAlt;
        switch (Event.Key) {
        case VK_UP:
        case VK_DOWN:
            if (alt)
                Combo.CloseList(true);
            else
                Step(Event.Key == VK_UP ? -1 : 1);
            return true;
        // A page is one entry less than the rows, so the old highlight stays in view: with 8 rows,
        // going from 7 to 14 makes 7 the top entry.
        case VK_PRIOR: Step(-(Rows - 1)); return true;
        case VK_NEXT: Step(Rows - 1); return true;
        case VK_HOME: Step(-Combo.GetItems().GetCount()); return true;
        case VK_END: Step(Combo.GetItems().GetCount()); return true;
        case VK_RETURN:
        case VK_F4: Combo.CloseList(true); return true;
        default: return false;
        }
    }

protected:
    void Paint() override
    {
        TCanvas& canvas = GetCanvas();
        {
            TCanvasStateSaver saved(canvas);
            canvas.Brush = {clWindowFrame, bsSolid};
            canvas.FrameRect({0, 0, GetWidth(), GetHeight()});
        }
        // PaintEntry expects the clip in surface pixels, so the canvas's clip is moved by its
        // origin.
        const TRect clip = Offset(canvas.GetClipRect(), canvas.GetOrigin().X, canvas.GetOrigin().Y);
        const int32_t last = std::min(TopIndex + Rows, Combo.GetItems().GetCount());
        for (int32_t i = TopIndex; i < last; ++i) {
            TOwnerDrawState state = i == Hot ? odSelected | odFocused : 0;
            Combo.PaintEntry(&GetSurface(), {1, 1}, clip, i, ItemRect(i), state);
        }
    }

    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override
    {
        // A pointer that is over no entry leaves the highlight where it was.
        if (int32_t index = ItemAt({X, Y}); index >= 0)
            SetHot(index);
        TPopupWindow::MouseMove(Shift, X, Y);
    }

    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override
    {
        TPopupWindow::MouseUp(Button, Shift, X, Y);
        if (Button == mbLeft && ItemAt({X, Y}) >= 0) {
            // CloseList takes its choice from Hot, so the highlight must be on the released entry
            // before the call.
            SetHot(ItemAt({X, Y}));
            Combo.CloseList(true);
        }
    }

    bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override
    {
        // A wheel delta of 120 moves the list three entries towards the start, and -120 three
        // towards the end. This runs only if the base class did not use the wheel.
        if (!TPopupWindow::DoMouseWheel(Shift, WheelDelta, MousePos) && Bar->GetVisible())
            Bar->SetPosition(Bar->GetPosition() - WheelDelta / 120 * 3);
        return true;
    }

private:
    // Scrolls no further than needed. With 8 rows and top entry 0, entry 10 sets the position to
    // 3, which shows entries 3 to 10; an entry already in view leaves the position alone. TopIndex
    // is then read back from the bar, so the two agree.
    void ShowEntry(int32_t Index)
    {
        if (Index < 0)
            return;
        if (Index < TopIndex)
            Bar->SetPosition(Index);
        else if (Index >= TopIndex + Rows)
            Bar->SetPosition(Index - Rows + 1);
        TopIndex = Bar->GetPosition();
    }

    TCustomComboBox& Combo;
    TScrollBar* Bar;
    int32_t Rows = 1;
    int32_t TopIndex = 0;
};

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner), Items(std::make_unique<TItems>(*this))
{
    ControlStyle = csCaptureMouse | csDoubleClicks | csFixedHeight;
    TabStop = true;
    // Must precede SetBounds, which computes the height from the measured text height.
    MeasureTextItems();
    SetBounds(0, 0, 145, GetItemHeight() + 2 * (EdgeWidth + 1));
}

TCustomComboBox::~TCustomComboBox()
{
    Destroying();
    // The list leaves first, while the combo box it draws for is still whole.
    delete List;
    List = nullptr;
}

TStrings& TCustomComboBox::GetItems() { return *Items; }

void TCustomComboBox::SetStyle(TComboBoxStyle Value)
{
    if (Style == Value)
        return;
    Style = Value;
    // The two styles take their item height from different fields, so the control's height may
    // change with the style.
    FitHeight();
    Invalidate();
}

void TCustomComboBox::SetItemIndex(int32_t Value)
{
    if (Value < -1 || Value >= Items->GetCount())
        Value = -1;
    if (Value == ItemIndex)
        return;
    ItemIndex = Value;
    Invalidate();
}

int32_t TCustomComboBox::GetItemHeight() const { return Style == csOwnerDrawFixed ? OwnerItemHeight : TextItemHeight; }

void TCustomComboBox::MeasureTextItems()
{
    TCanvas measure;
    // The height is taken from a fixed sample rather than from the entries, so rows are equally
    // high whatever the texts are.
    measure.Font.Assign(GetFont());
    TextItemHeight = measure.TextHeight("Wg") + 2;
}

void TCustomComboBox::SetItemHeight(int32_t Value)
{
    if (Value <= 0 || Value == OwnerItemHeight)
        return;
    // Kept in the text style too, where it has no effect until the style becomes csOwnerDrawFixed.
    OwnerItemHeight = Value;
    FitHeight();
    Invalidate();
}

// Looks like a call that changes nothing, but SetBounds ignores the height it is given and works
// it out again from the item height.
void TCustomComboBox::FitHeight() { SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight()); }

void TCustomComboBox::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t)
{
    // On each side the height adds the 2-pixel edge and a 1-pixel gap: an item height of 15 makes
    // the control 21 high.
    TWinControl::SetBounds(ALeft, ATop, AWidth, GetItemHeight() + 2 * (EdgeWidth + 1));
}

TCanvas& TCustomComboBox::GetCanvas()
{
    // While an entry is being drawn, the target set by PaintEntry must stay, or DrawItem would
    // draw on the control instead of in the open list. Outside a draw the canvas is aimed at the
    // control's own area again on each call.
    if (Drawing == 0) {
        TCanvas& own = ControlCanvas();
        TPoint o = own.GetOrigin();
        ItemCanvas.SetTarget(own.GetSurface(), o, Offset(own.GetClipRect(), o.X, o.Y));
    }
    return ItemCanvas;
}

TPopupWindow* TCustomComboBox::GetDropDownList() const { return List; }

TRect TCustomComboBox::GetButtonRect() const
{
    // With a width of 145 and a scroll bar width of 16, the button spans 127 to 143 and the field
    // 3 to 126, leaving one pixel between them.
    const int32_t w = GetSystemMetrics(SM_CXVSCROLL);
    return {GetWidth() - EdgeWidth - w, EdgeWidth, GetWidth() - EdgeWidth, GetHeight() - EdgeWidth};
}

TRect TCustomComboBox::GetFieldRect() const
{
    return {EdgeWidth + 1, EdgeWidth + 1, GetButtonRect().Left - 1, GetHeight() - EdgeWidth - 1};
}

void TCustomComboBox::SetDroppedDown(bool Value)
{
    if (Value)
        OpenList();
    else
        CloseList(false);
}

void TCustomComboBox::OpenList()
{
    if (Dropped || !GetShowing() || !GetEnabled())
        return;
    Perform(CN_COMMAND, MakeLong(0, CBN_DROPDOWN), GetHandle());
    // DropDown may have rebuilt the entries, or hidden or disabled the combo box.
    if (Dropped || !GetShowing() || !GetEnabled())
        return;
    if (!List)
        List = new TComboList(*this);
    // Laid out only after the DropDown notification, so entries filled in there are counted, and
    // before placing, which needs the list's height.
    List->Layout();
    TPoint corner = ClientToScreen({0, GetHeight()});
    // Flips the list above the control when it would pass the bottom of the screen. With the
    // control's bottom at 700, a control height of 21, a list height of 122 and a screen of 768,
    // 822 is too low, so the list starts at 557 and ends at 679, the control's top.
    if (corner.Y + List->GetHeight() > Screen->GetHeight())
        corner.Y -= GetHeight() + List->GetHeight();
    // Set before the list appears, because CloseList does nothing while Dropped is false.
    Dropped = true;
    List->Popup(corner);
    Invalidate();
}

void TCustomComboBox::CloseList(bool Accept)
{
    if (!Dropped)
        return;
    // Cleared first, so that a CloseList call caused by releasing the capture or hiding the list
    // returns at once.
    Dropped = false;
    Tracking = false;
    SetMouseCapture(false);
    const int32_t chosen = List->Hot;
    List->Hide();
    Invalidate();
    // The choice is announced last, so an OnChange handler finds the list already closed.
    if (Accept && chosen >= 0)
        Choose(chosen);
}

void TCustomComboBox::Choose(int32_t Index)
{
    // Choosing the entry that is already chosen sends no notification.
    if (Index < 0 || Index >= Items->GetCount() || Index == ItemIndex)
        return;
    // The index is set before the message goes out, so the handler reads the new value.
    SetItemIndex(Index);
    Perform(CN_COMMAND, MakeLong(0, CBN_SELCHANGE), GetHandle());
}

void TCustomComboBox::ItemsChanged(int32_t At, int32_t Delta)
{
    // Keeps the same entry chosen as its index shifts, without a notification. With entry 3
    // chosen, an insertion at 1 makes it 4 and a deletion at 1 makes it 2. Deleting entry 3 itself
    // gives -1, as does clearing 5 entries, where 3 is below 0 + 5.
    if (Delta > 0 && ItemIndex >= At)
        ItemIndex += Delta;
    else if (Delta < 0 && ItemIndex >= At)
        ItemIndex = ItemIndex < At - Delta ? -1 : ItemIndex + Delta;
    // Laying out also puts the highlight back on the chosen entry.
    if (Dropped)
        List->Layout();
    Invalidate();
}

void TCustomComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::DropDown()
{
    if (OnDropDown)
        OnDropDown(this);
}

void TCustomComboBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CN_DRAWITEM: {
        // LParam is a request number, not a pointer. A number that is not in DrawRequests draws
        // nothing and leaves the result untouched.
        auto it = std::find_if(DrawRequests.begin(), DrawRequests.end(),
                               [&](const auto& r) { return r.first == Message.LParam; });
        if (it == DrawRequests.end())
            break;
        // The record pointer comes from the table, and the handler works on this separate message,
        // so its result has to be copied back.
        TWMDrawItem m{Message.Msg, Message.WParam, it->second, 0};
        CNDrawItem(m);
        Message.Result = m.Result;
        break;
    }
    case CN_COMMAND: CNCommand(Message); break;
    // Asks for the arrow keys to be delivered here as input instead of moving the focus between
    // controls.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; break;
    default: TWinControl::Dispatch(Message); break;
    }
}

void TCustomComboBox::CNCommand(TMessage& Message)
{
    switch (HiWord(Message.WParam)) {
    case CBN_SELCHANGE: Change(); break;
    case CBN_DROPDOWN: DropDown(); break;
    default: break;
    }
}

void TCustomComboBox::CNDrawItem(TWMDrawItem& Message)
{
    const TDrawItemStruct& d = *Message.DrawItemStruct;
    DrawEntry(d.itemID, d.rcItem, static_cast<TOwnerDrawState>(d.itemState), true);
    Message.Result = 1;
}

void TCustomComboBox::PaintEntry(TSurface* Surface, TPoint Origin, const TRect& Clip, int32_t Index, const TRect& R,
                                 TOwnerDrawState State)
{
    // A counter rather than a flag, so that a draw nested in another does not end the outer one.
    // The scope guard lowers it on early returns and exceptions as well.
    ++Drawing;
    TScopeExit done([this] { --Drawing; });
    // Limits drawing to the entry's own rectangle: {0, 15, 100, 30} at origin {1, 1} becomes {1,
    // 16, 101, 31}, cut further by Clip.
    ItemCanvas.SetTarget(Surface, Origin, Intersect(Clip, Offset(R, Origin.X, Origin.Y)));
    if (Style != csOwnerDrawFixed) {
        DrawEntry(Index, R, State, false);
        return;
    }
    TDrawItemStruct request;
    request.CtlType = ODT_COMBOBOX;
    request.itemID = Index;
    request.itemState = State;
    request.hwndItem = GetHandle();
    request.hDC = ItemCanvas.GetHandle();
    request.rcItem = R;
    // Skips 0 when the counter wraps, so 0 never names a request.
    if (++LastDrawRequest == 0)
        ++LastDrawRequest;
    // The record is a local of this call, so its table entry must go before the call returns.
    // Nested requests finish in reverse order, which is why removing the last one is right.
    DrawRequests.push_back({LastDrawRequest, &request});
    TScopeExit forget([this] { DrawRequests.pop_back(); });
    Perform(CN_DRAWITEM, 0, LastDrawRequest);
}

void TCustomComboBox::DrawEntry(int32_t Index, const TRect& R, TOwnerDrawState State, bool ByOwner)
{
    TCanvas& c = ItemCanvas;
    // Font, pen and brush are set afresh for each entry, since an owner's DrawItem may have
    // changed them on the shared canvas.
    c.Font.Assign(GetFont());
    c.Pen = TPen{};
    c.Brush = {GetEnabled() ? GetColor() : clBtnFace, bsSolid};
    // Selection colours win over the disabled look, so grey text appears only on entries that are
    // not selected.
    if (State & odSelected) {
        c.Brush.Color = clHighlight;
        c.Font.SetColor(clHighlightText);
    } else if (!GetEnabled()) {
        c.Font.SetColor(clGrayText);
    }
    // An index of -1, as for a field with nothing chosen, only fills the background.
    if (Index < 0 || Index >= Items->GetCount())
        c.FillRect(R);
    else if (ByOwner)
        DrawItem(Index, R, State);
    else
        DefaultDrawItem(Index, R);
    if (State & odFocused)
        DrawFocusRect(c.GetHandle(), R);
}

void TCustomComboBox::DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State)
{
    if (OnDrawItem)
        OnDrawItem(this, Index, Rect, State);
    else
        DefaultDrawItem(Index, Rect);
}

void TCustomComboBox::DefaultDrawItem(int32_t Index, const TRect& R)
{
    const std::string& text = Items->Get(Index);
    // Centres the text vertically: a row of 15 with text 13 high leaves 1 pixel above it.
    ItemCanvas.TextRect(R, R.Left + 2, R.Top + (R.Height() - ItemCanvas.TextHeight(text)) / 2, text);
}

void TCustomComboBox::PaintWindow(TCanvas& Canvas)
{
    TCanvasStateSaver saved(Canvas);
    TRect frame = GetClientRect();
    DrawEdge(Canvas.GetHandle(), frame, EDGE_SUNKEN, BF_RECT);
    Canvas.Brush = {GetEnabled() ? GetColor() : clBtnFace, bsSolid};
    // Also covers the one-pixel gap around the field, which PaintEntry cannot reach because it
    // clips to the field rectangle.
    Canvas.FillRect({EdgeWidth, EdgeWidth, GetButtonRect().Left, GetHeight() - EdgeWidth});
    PaintField(Canvas);
    TRect button = GetButtonRect();
    uint32_t state = DFCS_SCROLLCOMBOBOX;
    if (!GetEnabled())
        state |= DFCS_INACTIVE;
    else if (Tracking)
        state |= DFCS_PUSHED | DFCS_FLAT;
    DrawFrameControl(Canvas.GetHandle(), button, DFC_SCROLL, state);
}

void TCustomComboBox::PaintField(TCanvas& Canvas)
{
    // Lets DrawItem tell the closed field from a row of the list. The highlight colours and focus
    // rectangle appear here only while the control has the focus.
    TOwnerDrawState state = odComboBoxEdit;
    if (Focused())
        state |= odSelected | odFocused;
    if (!GetEnabled())
        state |= odDisabled;
    const TPoint o = Canvas.GetOrigin();
    PaintEntry(Canvas.GetSurface(), o, Offset(Canvas.GetClipRect(), o.X, o.Y), ItemIndex, GetFieldRect(), state);
}

void TCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button == mbLeft) {
        if (CanFocus() && !Focused())
            SetFocus();
        if (Dropped) {
            CloseList(false);
        } else {
            OpenList();
            // OpenList may decline, or a DropDown handler may hide or disable the control, so
            // tracking and capture start only if the list did open.
            Tracking = Dropped;
            SetMouseCapture(Tracking);
        }
        Invalidate();
    }
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TCustomComboBox::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (Tracking && Dropped) {
        // During the drag the mouse is captured by the combo box, so its coordinates are taken
        // through the screen into the list's client area.
        TPoint p = List->ScreenToClient(ClientToScreen({X, Y}));
        if (int32_t index = List->ItemAt(p); index >= 0)
            List->SetHot(index);
    }
    TWinControl::MouseMove(Shift, X, Y);
}

void TCustomComboBox::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button == mbLeft && Tracking) {
        Tracking = false;
        SetMouseCapture(false);
        Invalidate();
        // Released over an entry of the list the press opened: that entry is chosen.
        if (Dropped && List->ItemAt(List->ScreenToClient(ClientToScreen({X, Y}))) >= 0)
            CloseList(true);
    }
    TWinControl::MouseUp(Button, Shift, X, Y);
}

void TCustomComboBox::KeyDown(uint16_t& Key, TShiftState Shift)
{
    // Runs first, so that a handler which sets Key to 0 stops the handling below.
    TWinControl::KeyDown(Key, Shift);
    if (Key == 0)
        return;
    const int32_t count = Items->GetCount();
    const int32_t page = std::max(DropDownCount - 1, 1);
    int32_t to = ItemIndex;
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
        if (Shift & ssAlt) {
            SetDroppedDown(!Dropped);
            Key = 0;
            return;
        }
        to = ItemIndex + (Key == VK_UP ? -1 : 1);
        break;
    case VK_LEFT: to = ItemIndex - 1; break;
    case VK_RIGHT: to = ItemIndex + 1; break;
    case VK_PRIOR: to = ItemIndex - page; break;
    case VK_NEXT: to = ItemIndex + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    case VK_F4:
        SetDroppedDown(!Dropped);
        Key = 0;
        return;
    default: return;
    }
    Key = 0;
    // The target is clamped to the entries: from entry 3 of 5, Page Down with a page of 7 gives 10
    // and chooses 4. With nothing chosen, Up chooses the first entry. At either end Choose sees
    // the same index and sends nothing.
    if (count > 0)
        Choose(ItemIndex < 0 && to < 0 ? 0 : std::clamp(to, 0, count - 1));
}

void TCustomComboBox::WMCancelMode(TMessage& Message)
{
    // Ends only the drag; the list itself is closed by CMCancelMode or by losing the focus.
    Tracking = false;
    TWinControl::WMCancelMode(Message);
}

void TCustomComboBox::CMCancelMode(TMessage& Message)
{
    // From a press elsewhere or from the list's dismissal; a press on the combo box itself or
    // on its list is its own to handle.
    const HWND self = GetHandle();
    if (Message.LParam != self && !(List && Message.LParam == List->GetHandle()))
        CloseList(false);
    TWinControl::CMCancelMode(Message);
}

void TCustomComboBox::WMSetFocus(TMessage& Message)
{
    Invalidate();
    TWinControl::WMSetFocus(Message);
}

void TCustomComboBox::WMKillFocus(TMessage& Message)
{
    // Losing the focus dismisses the list without taking the highlighted entry. The repaint
    // removes the field's highlight, which PaintField ties to the focus.
    CloseList(false);
    Invalidate();
    TWinControl::WMKillFocus(Message);
}

void TCustomComboBox::CMEnabledChanged(TMessage& Message)
{
    if (!GetEnabled())
        CloseList(false);
    TWinControl::CMEnabledChanged(Message);
}

void TCustomComboBox::CMVisibleChanged(TMessage& Message)
{
    if (!GetVisible())
        CloseList(false);
    TWinControl::CMVisibleChanged(Message);
}

void TCustomComboBox::CMFontChanged(TMessage& Message)
{
    TWinControl::CMFontChanged(Message);
    // Must come before FitHeight, which uses the new text height. In the owner-drawn style the
    // control keeps its height, but the measurement is ready for a later change of style.
    MeasureTextItems();
    FitHeight();
}

} // namespace platform
