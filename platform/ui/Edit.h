// TCustomEdit / TEdit: one line of text the user edits, with a caret, a selection made with the
// mouse or the keys, the clipboard, a length limit and horizontal scrolling that keeps the caret
// in view, in the classic sunken frame. Every change of the text raises OnChange and tells the
// parent with WM_COMMAND + EN_CHANGE. The caret does not blink: the message loop has no timers.
#pragma once

#include <platform/ui/WinControl.h>

#include <string>
#include <vector>

namespace platform {

// WM_COMMAND notification code of an edit (high word of WParam; the low word is the control id,
// always 0 here; LParam is the edit's handle): its text changed.
constexpr uint16_t EN_CHANGE = 0x0300;
// Sets the formatting rectangle (client pixels; the text is drawn from its top-left corner and
// clipped to it) without repainting. LParam: a TMessagePointer to a TRect; a token that stands
// for no TRect puts back the default rectangle. A size change also puts back the default.
constexpr uint32_t EM_SETRECTNP = 0x00B4;
// Scrolls the text so that the caret is in view.
constexpr uint32_t EM_SCROLLCARET = 0x00B7;

class TCustomEdit : public TWinControl {
public:
    // 121 x 21 pixels (with AutoSize, as high as the font needs), clWindow, a tab stop, with the
    // sunken frame and the I-beam cursor.
    explicit TCustomEdit(TComponent* AOwner);

    // The text is the control's Text (GetText/SetText). Setting it puts the caret at 0, cuts it to
    // MaxLength and raises OnChange when it differs; OnChange may set the text again.

    int32_t GetMaxLength() const { return MaxLength; }
    // The most characters the text may have, 0 for no limit (negative values count as 0); a
    // longer text is cut at once.
    void SetMaxLength(int32_t Value);
    bool GetReadOnly() const { return ReadOnly; }
    // The user cannot change a read-only text (code still can); it can still be selected and copied.
    void SetReadOnly(bool Value);
    bool GetAutoSize() const { return AutoSize; }
    // On: the height follows the font (the line height + 6 with the frame, + 2 without).
    void SetAutoSize(bool Value);
    TBorderStyle GetBorderStyle() const { return BorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    // Select the whole text when the focus arrives by the keyboard.
    bool AutoSelect = true;
    // Show the selection only while the control has the focus (a disabled one never shows it).
    bool HideSelection = true;

    // The selection: SelStart characters from the start, SelLength long; the caret is at one of
    // its ends. Positions are clamped into the text.
    int32_t GetSelStart() const;
    void SetSelStart(int32_t Value); // moves the caret there and empties the selection
    int32_t GetSelLength() const;
    void SetSelLength(int32_t Value); // selects from SelStart; the caret goes to the end
    std::string GetSelText() const;
    // Replaces the selection (cut to the room MaxLength leaves); the caret follows the new text.
    void SetSelText(const std::string& Value);
    void SelectAll();
    void ClearSelection(); // deletes the selected text
    void Clear(); // empties the text

    // The clipboard, as the keys Ctrl+C / Ctrl+Insert, Ctrl+X / Shift+Delete and Ctrl+V /
    // Shift+Insert use it. Pasted text ends at its first line break.
    void CopyToClipboard();
    void CutToClipboard(); // copies; deletes the selection unless the text is read-only
    void PasteFromClipboard(); // nothing for a read-only text

    // The formatting rectangle in client pixels.
    TRect GetFormatRect() const;
    // The scroll position: how many pixels of the text lie left of the formatting rectangle.
    int32_t GetScrollPos() const { return ScrollX; }
    // The caret position nearest to X (client pixels).
    int32_t PositionAt(int32_t X) const;

    TNotifyEvent OnChange;

    void Dispatch(TMessage& Message) override;

protected:
    // Raises OnChange; runs after every change of the text, before the parent is told.
    virtual void Change();
    // Whether the user may change the text now (beyond ReadOnly); the base always allows it.
    virtual bool EditCanModify() { return true; }
    // Paints the frame, the background and the text with its selection and caret; an override
    // may draw more and call this one for the text.
    void PaintWindow(TCanvas& Canvas) override;

    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    // After KeyDown (and OnKeyDown) has left the key, the edit uses it: caret, selection,
    // deletion and the clipboard keys.
    void WMKeyDown(TMessage& Message) override;
    // After KeyPress (and OnKeyPress) has left the character: a character of code 32 or more is
    // typed, Backspace deletes.
    void WMChar(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void WMSize(TMessage& Message) override;
    void CMTextChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;

private:
    bool CanModify() { return !ReadOnly && EditCanModify(); }
    // The text's character boundaries in pixels from its start: entry i is the width of the
    // first i characters.
    std::vector<int32_t> Offsets() const;
    int32_t LineHeight() const;
    int32_t FrameWidth() const { return BorderStyle == bsSingle ? 2 : 0; }
    TRect DefaultFormatRect() const;
    void AdjustHeight();
    // Moves the caret (extending the selection from the anchor when Extend) and keeps it in view.
    void MoveCaret(int32_t Position, bool Extend);
    void Select(int32_t Anchor, int32_t Caret);
    // Replaces characters From..To-1 with Insert (cut to the room MaxLength leaves); the caret
    // goes after the inserted text.
    void Replace(int32_t From, int32_t To, const std::string& Insert);
    void DeleteBackward();
    void DeleteForward();
    void ScrollCaretIntoView();
    bool UseKey(uint16_t Key, TShiftState Shift);
    int32_t WordStart(int32_t Position) const; // the start of the word before Position
    int32_t WordEnd(int32_t Position) const; // the start of the word after Position
    void SelectWordAt(int32_t X);
    int32_t Length() const { return static_cast<int32_t>(GetText().size()); }
    void PaintText(TCanvas& Canvas, const TRect& Inside);

    int32_t MaxLength = 0;
    bool ReadOnly = false;
    bool AutoSize = true;
    TBorderStyle BorderStyle = bsSingle;
    int32_t Anchor = 0; // the fixed end of the selection
    int32_t Caret = 0; // the moving end
    int32_t PendingCaret = 0; // where the caret goes after the text change in progress
    int32_t ScrollX = 0;
    bool FormatRectSet = false;
    TRect FormatRect;
    bool Selecting = false; // the left button went down in the text and is held
    bool MouseFocusing = false; // the focus is arriving by a click: no AutoSelect
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

} // namespace platform
