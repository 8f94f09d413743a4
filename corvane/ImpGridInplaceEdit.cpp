/*
 * Extends the grid's in-place editor with a button at its right edge and a floating list of
 * choices. The button style of the current column selects the look and behaviour each time the
 * contents are updated. A press on the button or Alt with an arrow key opens the list, which is
 * filled, sized and then placed. The keyboard focus stays in the editor, which forwards keys to
 * the list while it is open. Closing goes through CloseUp, which either drops the selection or
 * writes it into the editor and tells the grid, so ListVisible has to match what is on screen.
 */
#include <corvane/ImpGridInplaceEdit.h>
#include <corvane/Impstringgrid.h>

#include <platform/graphics/Gdi.h>
#include <platform/graphics/Resources.h>
#include <platform/ui/MessagePointer.h>
#include <platform/ui/Popup.h>
#include <platform/ui/Screen.h>
#include <platform/ui/System.h>

#include <algorithm>

using namespace platform;

namespace corvane {

namespace {

// Coordinates travel in messages as 16-bit halves: a list stays within them.
constexpr int64_t MaxListHeight = 32767;

TEditStyle StyleOf(TImpColumnButtonStyle ButtonStyle)
{
    switch (ButtonStyle) {
    case cbsPicklist: return esPickList;
    case cbsEllipsis: return esEllipsis;
    case cbsDataList: return esDataList;
    default: return esSimple;
    }
}

} // namespace

// ---- TPopupListbox ----------------------------------------------------------------------------

TPopupListbox::TPopupListbox(TComponent* AOwner) : TCustomListBox(AOwner) {}

void TPopupListbox::CreateParams(TCreateParams& Params)
{
    TCustomListBox::CreateParams(Params);
    Params.Style |= WS_BORDER;
    // Assigned rather than combined, so extended styles set by the base class are dropped.
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    Params.WindowClass.style |= CS_SAVEBITS;
}

void TPopupListbox::CreateWnd()
{
    TCustomListBox::CreateWnd();
    // Reparented to the desktop, the list can extend past the editor's borders instead of being
    // clipped to them.
    platform::SetParent(GetHandle(), 0);
    // Straight to the list's own procedure, past any WindowProc hook: the list behaves as
    // focused from now on while the keyboard stays where it is.
    TMessage focus{WM_SETFOCUS, 0, 0, 0};
    WndProc(focus);
}

void TPopupListbox::KeyPress(char& Key)
{
    // Where char is signed, characters above 127 are negative and would fail the test against 32
    // without this cast.
    const auto code = static_cast<uint8_t>(Key);
    if (code == VK_BACK || code == VK_ESCAPE) {
        SearchText.clear();
    } else if (code >= 32) {
        const uint32_t now = GetTickCount();
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // it gives 32 ms.
        if (now - SearchTime > SearchTimeout)
            SearchText.clear();
        SearchTime = now;
        if (SearchText.size() < MaxSearchText)
            SearchText += Key;
        TMessagePointer text(&SearchText);
        Perform(LB_SELECTSTRING, 0xFFFF, text.GetToken());
        // The character is used up by the search, so the base class gets 0; Backspace and Escape
        // only clear the search and pass on unchanged.
        Key = 0;
    }
    TCustomListBox::KeyPress(Key);
}

void TPopupListbox::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomListBox::MouseUp(Button, Shift, X, Y);
    if (auto* editor = dynamic_cast<TImpGridInplaceEdit*>(GetOwner()))
        editor->CloseUp(X >= 0 && X < GetWidth() && Y >= 0 && Y < GetHeight());
}

// ---- TImpGridInplaceEdit ----------------------------------------------------------------------

TImpGridInplaceEdit::TImpGridInplaceEdit(TImpStringgrid* AGrid)
    : TInplaceEdit(AGrid), ImpGrid(*AGrid), ButtonWidth(GetSystemMetrics(SM_CXVSCROLL))
{}

// The grid's current column must be a valid index into its columns, since GeTImpColumn raises
// EListError outside 0..Count-1.
TImpColumn& TImpGridInplaceEdit::CurrentColumn() const { return *ImpGrid.GetColumns()->GeTImpColumn(ImpGrid.GetCol()); }

TRect TImpGridInplaceEdit::GetButtonRect() const { return {GetWidth() - ButtonWidth, 0, GetWidth(), GetHeight()}; }

void TImpGridInplaceEdit::UpdateContents()
{
    // Needed although SetEditStyle closes the list too, because that method returns early when the
    // neighbouring cell has the same style.
    CloseUp(false); // the list of the cell the editor leaves
    SetEditStyle(StyleOf(CurrentColumn().GetButtonStyle()));
    TInplaceEdit::UpdateContents();
}

void TImpGridInplaceEdit::SetEditStyle(TEditStyle Value)
{
    if (Value == EditStyle)
        return;
    CloseUp(false);
    EditStyle = Value;
    if (DropsDown()) {
        if (!PickList) {
            // Made on first need and kept for later cells; a style without a list only clears
            // ActiveList, so PickList may be set while ActiveList is null.
            PickList = new TPopupListbox(this);
            PickList->SetVisible(false);
            PickList->SetParent(this); // before the list has a window, which floats it
            PickList->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                                         int32_t Y) { ListMouseUp(Sender, Button, Shift, X, Y); };
            PickList->SetIntegralHeight(true);
        }
        ActiveList = PickList;
    } else {
        ActiveList = nullptr;
    }
    SetReadOnly(CurrentColumn().GetReadOnly());
    Repaint();
}

// Keeps the text clear of the button by narrowing the edit's formatting rectangle. With a width of
// 100 and a button of 17, the right limit is 98 - 17 = 81.
void TImpGridInplaceEdit::BoundsChanged()
{
    TRect r{2, 2, GetWidth() - 2, GetHeight()};
    if (EditStyle != esSimple)
        r.Right -= ButtonWidth;
    TMessagePointer rect(&r);
    Perform(EM_SETRECTNP, 0, rect.GetToken());
    Perform(EM_SCROLLCARET);
}

void TImpGridInplaceEdit::PaintWindow(TCanvas& Canvas)
{
    if (EditStyle != esSimple) {
        TRect r = GetButtonRect();
        const HDC dc = Canvas.GetHandle();
        if (DropsDown()) {
            const uint32_t state = !ActiveList ? DFCS_INACTIVE : Pressed ? DFCS_FLAT | DFCS_PUSHED : 0;
            DrawFrameControl(dc, r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | state);
        } else {
            TRect edge = r;
            DrawEdge(dc, edge, EDGE_RAISED, BF_RECT | BF_MIDDLE | (Pressed ? BF_FLAT : 0));
            // The three dots sit 3 pixels apart and shift right by one while pressed: a button 17
            // wide starting at 83 has them at 88, 91 and 94, or at 89, 92 and 95.
            const int32_t middle = r.Left + ButtonWidth / 2 + (Pressed ? 1 : 0);
            for (int32_t x : {middle, middle - 3, middle + 3})
                PatBlt(dc, x, r.Top + 10, 1, 1, BLACKNESS);
        }
        // Takes the button out of the clip region, so the base class's painting that follows
        // cannot overwrite it.
        ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    }
    TInplaceEdit::PaintWindow(Canvas);
}

// Sets Pressed from whether the point lies on the button and repaints only when that changes, so
// dragging off the button releases it visually and dragging back presses it again.
void TImpGridInplaceEdit::TrackButton(int32_t X, int32_t Y)
{
    const TRect r{GetClientWidth() - ButtonWidth, 0, GetClientWidth(), GetClientHeight()};
    const bool pressed = r.Contains({X, Y});
    if (pressed == Pressed)
        return;
    Pressed = pressed;
    InvalidateRect(GetHandle(), &r, false);
}

void TImpGridInplaceEdit::StopTracking()
{
    if (!Tracking)
        return;
    // A point outside the button clears Pressed and redraws it raised; callers that need the old
    // state must read it beforehand, as MouseUp does.
    TrackButton(-1, -1);
    Tracking = false;
    SetMouseCapture(false);
}

void TImpGridInplaceEdit::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button == mbLeft && EditStyle != esSimple && GetButtonRect().Contains({X, Y})) {
        // With the list open, a press on the button closes it without accepting and starts no
        // tracking.
        if (ListVisible) {
            CloseUp(false);
        } else {
            SetMouseCapture(true);
            Tracking = true;
            TrackButton(X, Y);
            if (ActiveList)
                DropDown();
        }
    }
    TInplaceEdit::MouseDown(Button, Shift, X, Y);
}

void TImpGridInplaceEdit::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (Tracking) {
        TrackButton(X, Y);
        if (ListVisible) {
            const TPoint p = ActiveList->ScreenToClient(ClientToScreen({X, Y}));
            if (ActiveList->GetClientRect().Contains(p)) {
                // A drag from the button into the list is handed over: the editor ends its own
                // tracking first, then the list gets a button press at the same point and follows
                // the mouse from there.
                StopTracking();
                SendMessage(ActiveList->GetHandle(), WM_LBUTTONDOWN, 0, PointToLParam(p));
                return;
            }
        }
    }
    TInplaceEdit::MouseMove(Shift, X, Y);
}

void TImpGridInplaceEdit::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Tracking)
        TrackButton(X, Y); // where the button is released decides, moved there or not
    // Saved first because StopTracking clears Pressed; the ellipsis click counts only if the
    // button is released over it.
    const bool wasPressed = Pressed;
    StopTracking();
    if (Button == mbLeft && EditStyle == esEllipsis && wasPressed)
        ImpGrid.Editbuttonclick();
    TInplaceEdit::MouseUp(Button, Shift, X, Y);
}

void TImpGridInplaceEdit::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); break;
    case WM_SETCURSOR: WMSetCursor(Message); break;
    default: TInplaceEdit::Dispatch(Message); break;
    }
}

void TImpGridInplaceEdit::WMLButtonDblClk(TMessage& Message)
{
    if (EditStyle != esSimple && GetButtonRect().Contains(LParamToPoint(Message.LParam)))
        return;
    // The base class's Dispatch is named explicitly, as this class's own would route the message
    // straight back here.
    TInplaceEdit::Dispatch(Message);
}

void TImpGridInplaceEdit::WMSetCursor(TMessage& Message)
{
    TPoint at;
    if (EditStyle != esSimple && GetCursorPos(at) && GetButtonRect().Contains(ScreenToClient(at))) {
        platform::SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        // A nonzero result ends the cursor processing, so the arrow is not replaced by the text
        // cursor.
        Message.Result = 1;
        return;
    }
    TInplaceEdit::Dispatch(Message);
}

// Also reached from CloseUp, which sends this message to the window holding the capture, so
// closing the list mid-drag releases the button.
void TImpGridInplaceEdit::WMCancelMode(TMessage& Message)
{
    StopTracking();
    TInplaceEdit::WMCancelMode(Message);
}

void TImpGridInplaceEdit::CMCancelMode(TMessage& Message)
{
    const HWND sender = Message.LParam;
    // A cancel caused by the editor or its list must not close the list. HandleAllocated is tested
    // before the list's handle is compared.
    const bool own =
        sender == GetHandle() || (ActiveList && ActiveList->HandleAllocated() && sender == ActiveList->GetHandle());
    if (!own)
        CloseUp(false);
}

void TImpGridInplaceEdit::WMKillFocus(TMessage& Message)
{
    TInplaceEdit::WMKillFocus(Message);
    CloseUp(false);
}

// Removes the character message already queued for a key that has been handled, so that it is not
// typed as well. It does not wait, and does nothing if none is queued.
void TImpGridInplaceEdit::DiscardPendingChar()
{
    // The range holds only WM_CHAR, so a WM_QUIT is never taken here and needs no posting again.
    TMsg pending;
    PeekMessage(pending, GetHandle(), WM_CHAR, WM_CHAR, PM_REMOVE);
}

void TImpGridInplaceEdit::KeyDown(uint16_t& Key, TShiftState Shift)
{
    if (DropsDown()) {
        DoDropDownKeys(Key, Shift);
        if (Key == 0) {
            DiscardPendingChar();
            return;
        }
    }
    // Ctrl must be the only one of the three modifiers held; Ctrl+Shift+Enter goes on to the base
    // class.
    if (EditStyle == esEllipsis && Key == VK_RETURN && (Shift & (ssShift | ssAlt | ssCtrl)) == ssCtrl) {
        ImpGrid.Editbuttonclick();
        DiscardPendingChar();
        Key = 0;
        return;
    }
    // In this style keys not taken by the list stop here, so the text cannot be edited by typing.
    if (EditStyle == esDataList) {
        DiscardPendingChar();
        Key = 0;
        return;
    }
    TInplaceEdit::KeyDown(Key, Shift);
}

void TImpGridInplaceEdit::KeyPress(char& Key)
{
    if (EditStyle == esDataList)
        Key = 0;
    TInplaceEdit::KeyPress(Key);
}

// While the list is open, key messages are diverted before normal handling. Key presses are first
// offered to DoDropDownKeys; what it leaves, such as plain arrows, goes to the list, as do
// characters, which drive its incremental search. With the list closed, keys take the usual way
// through KeyDown.
void TImpGridInplaceEdit::WndProc(TMessage& Message)
{
    const bool key = Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN || Message.Msg == WM_CHAR;
    if (!key || !DropsDown() || Message.WParam == 0 || !ListVisible) {
        TInplaceEdit::WndProc(Message);
        return;
    }
    if (Message.Msg != WM_CHAR) {
        auto code = static_cast<uint16_t>(Message.WParam);
        DoDropDownKeys(code, GetKeyboardShiftState());
        if (code == 0) {
            DiscardPendingChar();
            Message.Result = 1;
            return;
        }
    }
    Message.Result = SendMessage(ActiveList->GetHandle(), Message.Msg, Message.WParam, Message.LParam);
}

// Sets Key to 0 when it has used the key, which callers test. Enter accepts and Escape cancels an
// open list; Alt+Up or Alt+Down opens a closed list and accepts an open one. Plain arrows are left
// alone.
void TImpGridInplaceEdit::DoDropDownKeys(uint16_t& Key, TShiftState Shift)
{
    const bool alt = Shift & ssAlt;
    switch (Key) {
    case VK_RETURN:
    case VK_ESCAPE:
        if (ListVisible && !alt) {
            CloseUp(Key == VK_RETURN);
            Key = 0;
        }
        break;
    case VK_UP:
    case VK_DOWN:
        if (alt) {
            if (ListVisible)
                CloseUp(true);
            else
                DropDown();
            Key = 0;
        }
        break;
    default: break;
    }
}

void TImpGridInplaceEdit::DropDown()
{
    if (ListVisible || !ActiveList)
        return;
    // The steps depend on each other: the editor's width is the minimum that SizeList widens from,
    // the items must be in before they are measured, and the final height decides the placement.
    ActiveList->SetWidth(GetWidth());
    FillList();
    SizeList();
    PlaceList();
    ListVisible = true;
    Invalidate();
    platform::SetFocus(GetHandle());
}

// The column's pick list in the editor's colour and font, as OnPicklistDropdown leaves it.
void TImpGridInplaceEdit::FillList()
{
    PickList->SetColor(GetColor());
    PickList->SetFont(GetFont());
    TStrings& items = PickList->GetItems();
    items.Assign(*CurrentColumn().GetPickList());
    if (!ImpGrid.OnPicklistDropdown)
        return;
    // The handler works on a copy, so its edits do not reach the column's stored list. It may also
    // point list at other strings, or set it to null for an empty drop-down.
    TStringList offered;
    offered.Assign(items);
    TStrings* list = &offered;
    ImpGrid.OnPicklistDropdown(this, ImpGrid.GetCol(), ImpGrid.GetRow(), list);
    if (!list)
        items.Clear();
    else if (list != &items)
        items.Assign(*list);
}

// At most DropDownRows items high, nothing selected, wide enough for the widest item.
void TImpGridInplaceEdit::SizeList()
{
    const TStrings& items = PickList->GetItems();
    // Computed in 64 bits so that a large DropDownRows cannot overflow before the cap. With 20
    // items, 7 rows and an item height of 13, the height is 7 * 13 + 4 = 95.
    const int64_t rows = std::min<int64_t>(items.GetCount(), CurrentColumn().DropDownRows);
    PickList->SetHeight(static_cast<int32_t>(std::min(rows * PickList->GetItemHeight() + 4, MaxListHeight)));
    PickList->SetItemIndex(-1);
    int32_t width = PickList->GetClientWidth();
    const TCanvas& canvas = PickList->GetCanvas();
    // Starting at 96, text widths of 90, 120 and 125 give 96, then 130, then still 130, since 125
    // already fits.
    for (int32_t i = 0; i < items.GetCount(); ++i)
        if (const int32_t w = canvas.TextWidth(items.Get(i)); w > width)
            width = w + 10;
    PickList->SetClientWidth(width);
}

// Below the editor, or above it when the list would pass the screen's bottom.
void TImpGridInplaceEdit::PlaceList()
{
    const TPoint corner = ClientToScreen({0, 0});
    const int32_t height = PickList->GetHeight();
    int32_t y = corner.Y + GetHeight();
    // With the editor's top at 700, a height of 20, a list of 95 and a screen of 768, 720 + 95
    // passes the bottom, so the list goes to 700 - 95 = 605.
    if (y + height > Screen->GetHeight())
        y = corner.Y - height;
    SetWindowPos(PickList->GetHandle(), HWND_TOP, corner.X, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void TImpGridInplaceEdit::CloseUp(bool Accept)
{
    if (!ListVisible)
        return;
    // Whichever window holds the mouse capture is made to end its drag before the list disappears.
    if (const HWND capture = GetCapture())
        SendMessage(capture, WM_CANCELMODE, 0, 0);
    const int32_t index = PickList->GetItemIndex();
    const std::string chosen = index >= 0 ? PickList->GetItems().Get(index) : std::string();
    SetWindowPos(PickList->GetHandle(), 0, 0, 0, 0, 0,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    // Cleared before the text is written and the grid notified, so a nested CloseUp returns at
    // once.
    ListVisible = false;
    Invalidate();
    if (Accept && EditCanModify()) {
        SetText(chosen);
        // Sends the grid the notification an edit control gives its parent when its text changes:
        // the code in the high word, the editor's handle as the last parameter.
        SendMessage(ImpGrid.GetHandle(), WM_COMMAND, MakeLong(0, EN_CHANGE), GetHandle());
    }
}

void TImpGridInplaceEdit::ListMouseUp(TObject*, TMouseButton Button, TShiftState, int32_t X, int32_t Y)
{
    if (Button == mbLeft)
        CloseUp(PickList->GetClientRect().Contains({X, Y}));
}

// Finds the item sharing the longest case-sensitive prefix with Text, or -1 if none shares a first
// character. The strict comparison keeps the earliest of equals: for Green and Grey, "Gre" gives 0
// and "Grey" gives 1.
int32_t TImpGridInplaceEdit::GetClosestItem(const std::string& Text) const
{
    if (!PickList)
        return -1;
    const TStrings& items = PickList->GetItems();
    int32_t best = -1;
    size_t longest = 0;
    for (int32_t i = 0; i < items.GetCount(); ++i) {
        const std::string item = items.Get(i);
        const size_t shared =
            static_cast<size_t>(std::mismatch(item.begin(), item.end(), Text.begin(), Text.end()).first - item.begin());
        if (shared > longest) {
            best = i;
            longest = shared;
        }
    }
    return best;
}

} // namespace corvane
