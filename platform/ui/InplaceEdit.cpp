/*
 * Edits the text of one grid cell and shares the keyboard with the grid. KeyDown asks IsGridKey
 * who gets a key, and the grid or the inherited edit box then handles it. Grid is null when the
 * owner is no grid; IsGridKey does not test for that and relies on KeyDown having done so.
 */
#include <platform/ui/Grid.h>
#include <platform/ui/InplaceEdit.h>
#include <platform/ui/MessagePointer.h>

namespace platform {

TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TCustomEdit(AOwner), Grid(dynamic_cast<TCustomGrid*>(AOwner))
{
    SetVisible(false);
    SetAutoSize(false);
    SetBorderStyle(bsNone);
    TabStop = false;
    AutoSelect = false; // the grid selects a cell's text when it loads it; a returning focus keeps the caret
}

void TInplaceEdit::Move(const TRect& Loc)
{
    SetBoundsRect(Loc);
    BoundsChanged();
}

void TInplaceEdit::UpdateContents()
{
    if (!Grid)
        return;
    SetMaxLength(0); // the old limit must not cut the new text
    SetText(Grid->GetEditText(Grid->GetCol(), Grid->GetRow()));
    SetMaxLength(Grid->GetEditLimit());
}

void TInplaceEdit::BoundsChanged()
{
    const TRect r{2, 2, GetWidth() - 2, GetHeight()};
    TMessagePointer rect(&r);
    Perform(EM_SETRECTNP, 0, rect.GetToken());
    Perform(EM_SCROLLCARET);
}

bool TInplaceEdit::IsGridKey(uint16_t Key, TShiftState Shift) const
{
    const TGridOptions options = Grid->GetOptions();
    // Left and Right leave the cell only from the text's ends: in "abc" Right goes to the grid
    // with the caret at 3, but moves the caret at 2. With Ctrl held or text selected they stay in
    // the editor.
    const bool atEdge = (options & goAlwaysShowEditor) && GetSelLength() == 0 && !(Shift & ssCtrl);
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_RETURN:
    case VK_ESCAPE: return true;
    case VK_TAB: return (options & goTabs) && !(Shift & ssAlt);
    case VK_HOME:
    case VK_END: return Shift & ssCtrl;
    case VK_LEFT: return atEdge && GetSelStart() == 0;
    case VK_RIGHT: return atEdge && GetSelStart() == static_cast<int32_t>(GetText().size());
    default: return false;
    }
}

void TInplaceEdit::KeyDown(uint16_t& Key, TShiftState Shift)
{
    if (Grid && IsGridKey(Key, Shift)) {
        Grid->KeyDown(Key, Shift);
        // Key is a reference, so zero tells the caller that the key is used up.
        Key = 0;
        return;
    }
    TCustomEdit::KeyDown(Key, Shift);
}

bool TInplaceEdit::EditCanModify() { return !Grid || Grid->CanEditModify(); }

void TInplaceEdit::Dispatch(TMessage& Message)
{
    TCustomEdit::Dispatch(Message);
    // Added after the inherited handling, so its answer in Result is kept.
    if (Message.Msg == WM_GETDLGCODE && Grid && (Grid->GetOptions() & goTabs))
        Message.Result |= DLGC_WANTTAB;
}

} // namespace platform
