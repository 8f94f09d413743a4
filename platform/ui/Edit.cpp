/*
 * Implements a single-line edit whose state is the control's text plus an anchor, a caret and a
 * horizontal scroll offset. Keys, characters, mouse and clipboard end either in Select, which
 * clamps and moves the selection, or in Replace, which builds the new text and hands it to
 * SetCaption. The text change then comes back through CMTextChanged, which enforces the length
 * limit, places the caret from PendingCaret and notifies. Pixel positions for scrolling, hit
 * testing and painting come from Offsets, so these agree on where each character stands.
 */
#include <platform/graphics/Gdi.h>
#include <platform/graphics/Text.h>
#include <platform/ui/Clipboard.h>
#include <platform/ui/Edit.h>
#include <platform/ui/MessagePointer.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace platform {

namespace {

// Characters of one class form a word for double clicks and Ctrl+arrows: blanks, letters and
// digits (with '_' and every character above 127), and the other signs.
enum TCharClass : uint8_t { ccBlank, ccWord, ccSign };

// Works on the unsigned value because a plain char may be signed, and codes above 127 would then
// be negative and count as blanks. Control characters count as blanks too, as the test is for 32
// and below.
TCharClass ClassOf(char c)
{
    const auto u = static_cast<uint8_t>(c);
    if (u <= 32)
        return ccBlank;
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u >= 128)
        return ccWord;
    return ccSign;
}

} // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner)
{
    ControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks | csOpaque;
    TabStop = true;
    SetCursor(crIBeam);
    SetBounds(0, 0, 121, 21);
    // The height of 21 set above is only a start: AutoSize is on by default, so the font decides.
    AdjustHeight();
}

void TCustomEdit::SetMaxLength(int32_t Value)
{
    MaxLength = std::max(Value, 0);
    // The cut passes through CMTextChanged like any other change, so it raises OnChange and leaves
    // the caret at 0.
    if (MaxLength > 0 && Length() > MaxLength)
        SetCaption(GetText().substr(0, static_cast<size_t>(MaxLength)));
}

void TCustomEdit::SetReadOnly(bool Value) { ReadOnly = Value; }

void TCustomEdit::SetAutoSize(bool Value)
{
    AutoSize = Value;
    // Has an effect only when AutoSize has just been turned on; turning it off leaves the present
    // height.
    AdjustHeight();
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value)
{
    if (BorderStyle == Value)
        return;
    BorderStyle = Value;
    // The frame width enters both the automatic height and the default formatting rectangle, so
    // the height is fitted first and the scroll position is then worked out for the new text
    // width.
    AdjustHeight();
    ScrollCaretIntoView();
    Invalidate();
}

int32_t TCustomEdit::LineHeight() const { return GetFontMetrics(GetFont().GetHandle()).Height(); }

void TCustomEdit::AdjustHeight()
{
    // One pixel of space is kept inside the frame at top and bottom. With the 2-pixel frame a
    // 15-pixel line gives 15 + 2 * 3 = 21.
    if (AutoSize)
        SetHeight(LineHeight() + 2 * (FrameWidth() + 1));
}

TRect TCustomEdit::DefaultFormatRect() const
{
    // The same inset as in AdjustHeight, so with AutoSize one line fits exactly. A framed control
    // of 121 x 21 gives the rectangle 3, 3, 118, 18.
    const int32_t inset = FrameWidth() + 1;
    TRect r = GetClientRect();
    return {r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset};
}

TRect TCustomEdit::GetFormatRect() const { return FormatRectSet ? FormatRect : DefaultFormatRect(); }

// Adds up the widths of single characters, measured one by one. There is one entry more than there
// are characters, so the result is never empty, offsets[Length()] is valid and back() is the width
// of the whole text. Widths of 5, 3 and 4 give 0, 5, 8, 12.
std::vector<int32_t> TCustomEdit::Offsets() const
{
    const std::string& text = GetText();
    const HFONT font = GetFont().GetHandle();
    std::vector<int32_t> offsets(text.size() + 1, 0);
    for (size_t i = 0; i < text.size(); ++i)
        offsets[i + 1] = offsets[i] + MeasureTextWidth(font, std::string(1, text[i]));
    return offsets;
}

int32_t TCustomEdit::GetSelStart() const { return std::min(Anchor, Caret); }

int32_t TCustomEdit::GetSelLength() const { return std::abs(Caret - Anchor); }

std::string TCustomEdit::GetSelText() const
{
    return GetText().substr(static_cast<size_t>(GetSelStart()), static_cast<size_t>(GetSelLength()));
}

// Clamps both ends, so callers may pass positions just outside the text, such as Caret - 1 at the
// start. The anchor may lie after the caret; GetSelStart and GetSelLength put the two in order.
void TCustomEdit::Select(int32_t NewAnchor, int32_t NewCaret)
{
    Anchor = std::clamp(NewAnchor, 0, Length());
    Caret = std::clamp(NewCaret, 0, Length());
    ScrollCaretIntoView();
    Invalidate();
}

void TCustomEdit::MoveCaret(int32_t Position, bool Extend) { Select(Extend ? Anchor : Position, Position); }

void TCustomEdit::SetSelStart(int32_t Value) { Select(Value, Value); }

void TCustomEdit::SetSelLength(int32_t Value)
{
    const int32_t start = GetSelStart();
    Select(start, start + std::max(Value, 0));
}

void TCustomEdit::SelectAll() { Select(0, Length()); }

// Does not look at ReadOnly, which lets code change a read-only text. The paths that act for the
// user test CanModify before they come here.
void TCustomEdit::SetSelText(const std::string& Value)
{
    const int32_t start = GetSelStart();
    Replace(start, start + GetSelLength(), Value);
}

void TCustomEdit::ClearSelection()
{
    if (CanModify())
        SetSelText("");
}

void TCustomEdit::Clear() { SetText(""); }

// Expects 0 <= From <= To <= Length(). With "hello", MaxLength 6 and "XYZW" put in place of
// characters 1 to 2, 3 characters are kept and 3 fit, so the text becomes "hXYZlo" with the caret
// at 4.
void TCustomEdit::Replace(int32_t From, int32_t To, const std::string& Insert)
{
    const std::string& text = GetText();
    const int32_t kept = Length() - (To - From);
    // A text already at its limit leaves room 0, so typing without a selection inserts nothing and
    // ends at the return below.
    const int32_t room = MaxLength > 0 ? std::max(MaxLength - kept, 0) : INT32_MAX;
    const std::string inserted = Insert.substr(0, static_cast<size_t>(room));
    if (inserted.empty() && From == To)
        return;
    std::string next = text.substr(0, static_cast<size_t>(From)) + inserted + text.substr(static_cast<size_t>(To));
    const int32_t caret = From + static_cast<int32_t>(inserted.size());
    // Putting in the same characters is no change of the text, so the caret moves directly.
    // PendingCaret must stay unset here, or a later, unrelated change would pick it up.
    if (next == text) {
        Select(caret, caret);
        return;
    }
    // Must be set before SetCaption, because CMTextChanged reads it while that change is being
    // handled.
    PendingCaret = caret;
    SetCaption(next);
}

void TCustomEdit::DeleteBackward()
{
    if (!CanModify())
        return;
    if (GetSelLength() > 0)
        SetSelText("");
    else if (Caret > 0)
        Replace(Caret - 1, Caret, "");
}

void TCustomEdit::DeleteForward()
{
    if (!CanModify())
        return;
    if (GetSelLength() > 0)
        SetSelText("");
    else if (Caret < Length())
        Replace(Caret, Caret + 1, "");
}

// An empty selection leaves the clipboard as it was.
void TCustomEdit::CopyToClipboard()
{
    if (GetSelLength() > 0)
        Clipboard().SetAsText(GetSelText());
}

// Copies before it deletes, and copies even from a read-only text, where ClearSelection then does
// nothing.
void TCustomEdit::CutToClipboard()
{
    CopyToClipboard();
    ClearSelection();
}

void TCustomEdit::PasteFromClipboard()
{
    if (!CanModify())
        return;
    std::string text = Clipboard().GetAsText();
    // Without a line break find_first_of gives npos, and substr then keeps the whole text.
    SetSelText(text.substr(0, text.find_first_of("\r\n")));
}

// Changes ScrollX only as far as needed. In a width of 100 the last column is 99, so a caret at
// 150 scrolls to 51; if the text then shrinks to 120 pixels with the caret at its end, ScrollX
// falls back to 21. It does not repaint, so callers invalidate where nothing else does.
void TCustomEdit::ScrollCaretIntoView()
{
    const int32_t width = GetFormatRect().Width();
    const std::vector<int32_t> offsets = Offsets();
    const int32_t caret = offsets[static_cast<size_t>(std::clamp(Caret, 0, Length()))];
    // The caret needs one column of its own, so the last visible position is width - 1.
    const int32_t last = std::max(width - 1, 0);
    if (caret - ScrollX > last)
        ScrollX = caret - last;
    if (caret - ScrollX < 0)
        ScrollX = caret;
    // Text that got shorter comes back into view rather than leave a gap at the right.
    if (ScrollX > 0 && offsets.back() - ScrollX < last)
        ScrollX = std::max(offsets.back() - last, 0);
}

// Splits each character at its middle: for one 7 pixels wide, the first 4 columns give the
// position before it and the other 3 the position after. An X left of the text gives 0, one beyond
// it Length().
int32_t TCustomEdit::PositionAt(int32_t X) const
{
    const std::vector<int32_t> offsets = Offsets();
    const int32_t along = X - GetFormatRect().Left + ScrollX;
    for (size_t i = 0; i + 1 < offsets.size(); ++i)
        if (along < offsets[i] + (offsets[i + 1] - offsets[i] + 1) / 2)
            return static_cast<int32_t>(i);
    return Length();
}

// Skips blanks to the left, then the run of one class before them. In "foo bar" position 7 goes to
// 4, and 4 goes to 0.
int32_t TCustomEdit::WordStart(int32_t Position) const
{
    const std::string& text = GetText();
    int32_t p = Position;
    while (p > 0 && ClassOf(text[static_cast<size_t>(p - 1)]) == ccBlank)
        --p;
    if (p > 0) {
        const TCharClass kind = ClassOf(text[static_cast<size_t>(p - 1)]);
        while (p > 0 && ClassOf(text[static_cast<size_t>(p - 1)]) == kind)
            --p;
    }
    return p;
}

// Leaves the run at Position, then the blanks after it, so in "foo bar" position 0 goes to 4
// rather than 3. On a blank the first loop does not run and only blanks are skipped.
int32_t TCustomEdit::WordEnd(int32_t Position) const
{
    const std::string& text = GetText();
    int32_t p = Position;
    if (p < Length()) {
        const TCharClass kind = ClassOf(text[static_cast<size_t>(p)]);
        while (kind != ccBlank && p < Length() && ClassOf(text[static_cast<size_t>(p)]) == kind)
            ++p;
    }
    while (p < Length() && ClassOf(text[static_cast<size_t>(p)]) == ccBlank)
        ++p;
    return p;
}

// Selects the run of characters of one class that holds the character under X.
void TCustomEdit::SelectWordAt(int32_t X)
{
    if (Length() == 0)
        return;
    const std::vector<int32_t> offsets = Offsets();
    const int32_t along = X - GetFormatRect().Left + ScrollX;
    // Finds the last character that starts at or before the point. The final offset is left out of
    // the search, so a click beyond the text picks the last character; a point left of the text
    // gives -1, which the clamp makes 0. With offsets 0, 7, 14, 21 a point at 10 gives character
    // 1.
    auto under = std::upper_bound(offsets.begin(), offsets.end() - 1, along) - offsets.begin() - 1;
    const size_t at = static_cast<size_t>(std::clamp<std::ptrdiff_t>(under, 0, Length() - 1));
    const std::string& text = GetText();
    const TCharClass kind = ClassOf(text[at]);
    size_t start = at, end = at + 1;
    while (start > 0 && ClassOf(text[start - 1]) == kind)
        --start;
    while (end < text.size() && ClassOf(text[end]) == kind)
        ++end;
    Select(static_cast<int32_t>(start), static_cast<int32_t>(end));
}

// Returns whether the key was used, which WMKeyDown turns into the message result. Backspace is
// not here; it arrives as a character in WMChar.
bool TCustomEdit::UseKey(uint16_t Key, TShiftState Shift)
{
    const bool ctrl = Shift & ssCtrl;
    const bool shift = Shift & ssShift;
    const bool collapse = !shift && GetSelLength() > 0; // an arrow without Shift ends a selection
    switch (Key) {
    case VK_LEFT:
    // Ctrl wins over collapsing a selection. Without either, the caret moves by one, and Select
    // stops it at the ends of the text.
    case VK_UP: MoveCaret(ctrl ? WordStart(Caret) : collapse ? GetSelStart() : Caret - 1, shift); return true;
    case VK_RIGHT:
    case VK_DOWN:
        MoveCaret(ctrl ? WordEnd(Caret) : collapse ? GetSelStart() + GetSelLength() : Caret + 1, shift);
        return true;
    case VK_HOME: MoveCaret(0, shift); return true;
    case VK_END: MoveCaret(Length(), shift); return true;
    case VK_DELETE: shift ? CutToClipboard() : DeleteForward(); return true;
    case VK_INSERT:
        if (shift)
            PasteFromClipboard();
        else if (ctrl)
            CopyToClipboard();
        return shift || ctrl;
    default: break;
    }
    // The letter shortcuts need Ctrl without Shift; other combinations are left unused.
    if (!ctrl || shift)
        return false;
    switch (Key) {
    case 'A': SelectAll(); return true;
    case 'C': CopyToClipboard(); return true;
    case 'X': CutToClipboard(); return true;
    case 'V': PasteFromClipboard(); return true;
    default: return false;
    }
}

void TCustomEdit::WMKeyDown(TMessage& Message)
{
    uint16_t key = static_cast<uint16_t>(Message.WParam);
    const TShiftState shift = GetKeyboardShiftState();
    KeyDown(key, shift);
    // A handler takes the key by setting it to 0 in KeyDown. The message is tested too, so that
    // other messages routed here do not edit the text.
    if (key != 0 && Message.Msg == WM_KEYDOWN && UseKey(key, shift))
        key = 0;
    Message.Result = key == 0 ? 1 : 0;
}

void TCustomEdit::WMChar(TMessage& Message)
{
    char key = static_cast<char>(Message.WParam);
    KeyPress(key);
    // Tests the character as KeyPress left it, so a handler can replace it or drop it with 0.
    // Control characters, such as those Ctrl with a letter produces, fall below 32 and are not
    // typed.
    if (key == '\b')
        DeleteBackward();
    else if (static_cast<uint8_t>(key) >= 32 && CanModify())
        SetSelText(std::string(1, key));
    Message.Result = key == 0 ? 1 : 0;
}

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TWinControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    if (!Focused() && CanFocus()) {
        // WMSetFocus reads this flag during SetFocus; without it, AutoSelect would select the
        // whole text on the click that brings the focus.
        MouseFocusing = true;
        SetFocus();
        MouseFocusing = false;
    }
    if (Shift & ssDouble)
        SelectWordAt(X);
    else
        MoveCaret(PositionAt(X), Shift & ssShift);
    // Set after the focus has moved, and from here MouseMove extends the selection from the anchor
    // placed above.
    Selecting = true;
}

void TCustomEdit::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TWinControl::MouseMove(Shift, X, Y);
    if (Selecting && (Shift & ssLeft))
        MoveCaret(PositionAt(X), true);
}

void TCustomEdit::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button == mbLeft)
        Selecting = false;
    TWinControl::MouseUp(Button, Shift, X, Y);
}

void TCustomEdit::WMSetFocus(TMessage& Message)
{
    if (AutoSelect && !MouseFocusing)
        SelectAll();
    Invalidate();
    TWinControl::WMSetFocus(Message);
}

void TCustomEdit::WMKillFocus(TMessage& Message)
{
    // Ends a drag even if the button's release never reaches this control.
    Selecting = false;
    Invalidate();
    TWinControl::WMKillFocus(Message);
}

void TCustomEdit::WMSize(TMessage& Message)
{
    // Must come before the scrolling, which measures against the formatting rectangle in force.
    FormatRectSet = false;
    ScrollCaretIntoView();
    TWinControl::WMSize(Message);
}

void TCustomEdit::CMTextChanged(TMessage& Message)
{
    // Returns before PendingCaret is taken, so the nested change made by this SetCaption still
    // finds the caret position.
    if (MaxLength > 0 && Length() > MaxLength) {
        SetCaption(GetText().substr(0, static_cast<size_t>(MaxLength))); // that change does the rest
        return;
    }
    // Taken and reset to 0 before OnChange can run, so a handler that sets the text again gets the
    // caret at 0 and not this old position.
    const int32_t caret = std::exchange(PendingCaret, 0);
    Anchor = Caret = std::clamp(caret, 0, Length());
    ScrollCaretIntoView();
    TWinControl::CMTextChanged(Message);
    Change();
    if (TWinControl* parent = GetParent())
        parent->Perform(WM_COMMAND, MakeLong(0, EN_CHANGE), GetHandle());
}

void TCustomEdit::CMFontChanged(TMessage& Message)
{
    TWinControl::CMFontChanged(Message);
    // The new font changes the line height and every character offset, so both the height and the
    // scroll position are worked out again.
    AdjustHeight();
    ScrollCaretIntoView();
}

void TCustomEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomEdit::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case EM_SETRECTNP:
        if (const TRect* r = MessagePointerOf<TRect>(Message.LParam)) {
            FormatRect = *r;
            FormatRectSet = true;
        } else {
            FormatRectSet = false;
        }
        break;
    case EM_SCROLLCARET:
        ScrollCaretIntoView();
        Invalidate();
        break;
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; break;
    case WM_ERASEBKGND: Message.Result = 1; break; // PaintWindow covers every pixel
    default: TWinControl::Dispatch(Message); break;
    }
}

void TCustomEdit::PaintWindow(TCanvas& Canvas)
{
    TCanvasStateSaver saved(Canvas);
    TRect inside = GetClientRect();
    if (BorderStyle == bsSingle)
        DrawEdge(Canvas.GetHandle(), inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    Canvas.Brush = {GetEnabled() ? GetColor() : clBtnFace, bsSolid};
    Canvas.FillRect(inside);
    PaintText(Canvas, inside);
}

// The text in the font colour (grey when disabled), the selection on the highlight colour while
// it shows (never in a disabled control), and the caret while the control has the focus.
void TCustomEdit::PaintText(TCanvas& Canvas, const TRect& Inside)
{
    const TRect area = Intersect(GetFormatRect(), Inside);
    if (area.IsEmpty())
        return;
    const std::vector<int32_t> offsets = Offsets();
    const int32_t x = area.Left - ScrollX;
    const int32_t height = LineHeight();
    const TColor ink = GetEnabled() ? GetFont().GetColor() : clGrayText;
    Canvas.Font.Assign(GetFont());
    Canvas.Font.SetColor(ink);
    // Draws the whole text in the normal colour first; the selected part is then painted over it,
    // clipped to its band.
    Canvas.TextClipped(area, x, area.Top, GetText());

    const bool focused = Focused();
    const int32_t start = GetSelStart(), end = start + GetSelLength();
    TRect band;
    if (start != end && GetEnabled() && (focused || !HideSelection)) {
        // Clipped to the text area, as either end of the selection may be scrolled out of view.
        band = Intersect({x + offsets[start], area.Top, x + offsets[end], area.Top + height}, area);
        Canvas.Brush = {clHighlight, bsSolid};
        Canvas.FillRect(band);
        Canvas.Font.SetColor(clHighlightText);
        Canvas.TextClipped(band, x + offsets[start], area.Top, GetSelText());
    }
    if (focused) {
        const int32_t caret = x + offsets[Caret];
        // On the highlight band the caret takes the colour of the selected text, to stand out
        // there as the text does. Without a visible selection the band is empty and the caret uses
        // the text colour.
        Canvas.Brush = {band.Contains({caret, area.Top}) ? clHighlightText : ink, bsSolid};
        Canvas.FillRect(Intersect({caret, area.Top, caret + 1, area.Top + height}, area));
    }
}

} // namespace platform
