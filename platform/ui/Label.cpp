/*
 * Draws a caption, sizes the label to it and lets its accelerator focus another control. Changes
 * of text, font, wrapping or accelerator display go through AdjustBounds, which measures with the
 * same TextFormat that Paint draws with. FocusControl is a reference the label does not own;
 * Notification clears it before CMDialogChar could use a freed control.
 */
#include <platform/graphics/Gdi.h>
#include <platform/ui/ControlText.h>
#include <platform/ui/Label.h>
#include <platform/ui/Menus.h>

#include <cctype>

namespace platform {

const TClassInfo TCustomLabel::ClassInfo = MakeClassInfo<TCustomLabel>("TCustomLabel", &TControl::ClassInfo);

const TClassInfo TLabel::ClassInfo = MakeClassInfo<TLabel>(
    "TLabel", &TCustomLabel::ClassInfo,
    {
        TPublished<TLabel>::Enumeration("Alignment", {"taLeftJustify", "taRightJustify", "taCenter"},
                                        &TLabel::GetAlignment, &TLabel::SetAlignment, taLeftJustify),
        TPublished<TLabel>::Boolean("AutoSize", &TLabel::GetAutoSize, &TLabel::SetAutoSize, true),
        TPublished<TLabel>::String("Caption", &TLabel::GetCaption, &TLabel::SetCaption, ""),
        TPublished<TLabel>::Component("FocusControl", &TLabel::GetFocusControl, &TLabel::SetFocusControl),
        TPublished<TLabel>::Enumeration("Layout", {"tlTop", "tlCenter", "tlBottom"}, &TLabel::GetLayout,
                                        &TLabel::SetLayout, tlTop),
        TPublished<TLabel>::Boolean("ParentColor", &TLabel::GetParentColor, &TLabel::SetParentColor, true),
        TPublished<TLabel>::Boolean("ShowAccelChar", &TLabel::GetShowAccelChar, &TLabel::SetShowAccelChar, true),
        TPublished<TLabel>::Boolean("Transparent", &TLabel::GetTransparent, &TLabel::SetTransparent, false),
        TPublished<TLabel>::Boolean("WordWrap", &TLabel::GetWordWrap, &TLabel::SetWordWrap, false),
    });

namespace {

const TClassRegistration Registration(TLabel::ClassInfo);

} // namespace

bool IsAccel(uint32_t Key, const std::string& Caption)
{
    const char hotkey = GetHotkey(Caption);
    // Key is limited to a byte before toupper, which accepts no larger character values. Just Key
    // is folded here, so 's' matches "&Save" as long as GetHotkey gives 'S'.
    return hotkey != 0 && Key != 0 && Key <= 0xFF && hotkey == static_cast<char>(std::toupper(static_cast<int>(Key)));
}

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    ControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csOpaque | csDoubleClicks;
    SetBounds(0, 0, 65, 17);
    SetParentColor(true);
}

void TCustomLabel::SetAutoSize(bool Value)
{
    if (AutoSize == Value)
        return;
    AutoSize = Value;
    // Does nothing when AutoSize has just gone off, so the label keeps its last size.
    AdjustBounds();
}

void TCustomLabel::SetAlignment(TAlignment Value)
{
    if (Alignment == Value)
        return;
    Alignment = Value;
    // Alignment moves the text within the same bounds, so a repaint is enough.
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value)
{
    if (Layout == Value)
        return;
    Layout = Value;
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value)
{
    if (ShowAccelChar == Value)
        return;
    ShowAccelChar = Value;
    // Showing "&" as a plain character changes the text's width, so the label is measured again.
    TextChanged();
}

void TCustomLabel::SetTransparent(bool Value)
{
    if (Transparent == Value)
        return;
    Transparent = Value;
    // The style follows what Paint does: without the background fill the label no longer covers
    // its whole area.
    if (Value)
        ControlStyle &= ~csOpaque;
    else
        ControlStyle |= csOpaque;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value)
{
    if (WordWrap == Value)
        return;
    WordWrap = Value;
    TextChanged();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) { SetReference(FocusControl, Value); }

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FocusControl)
        FocusControl = nullptr;
}

void TCustomLabel::Loaded()
{
    TGraphicControl::Loaded();
    // AdjustBounds skips its work while csLoading is set, so the size is settled here, after the
    // inherited Loaded.
    AdjustBounds();
}

void TCustomLabel::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_DIALOGCHAR)
        CMDialogChar(Message);
    else
        TGraphicControl::Dispatch(Message);
}

void TCustomLabel::CMDialogChar(TMessage& Message)
{
    // Result stays untouched on each early return; it becomes 1 only after the focus has been
    // given.
    if (!FocusControl || !GetEnabled() || !GetShowing() || !ShowAccelChar || !IsAccel(Message.WParam, GetCaption()))
        return;
    if (!FocusControl->CanFocus())
        return;
    FocusControl->SetFocus();
    Message.Result = 1;
}

void TCustomLabel::CMTextChanged(TMessage& Message)
{
    TGraphicControl::CMTextChanged(Message);
    AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage& Message)
{
    TGraphicControl::CMFontChanged(Message);
    AdjustBounds();
}

void TCustomLabel::TextChanged()
{
    AdjustBounds();
    // Needed besides AdjustBounds, which may leave the bounds as they are, for instance with
    // AutoSize off.
    Invalidate();
}

uint32_t TCustomLabel::TextFormat() const
{
    return DT_EXPANDTABS | AlignmentFormat(Alignment) | (WordWrap ? DT_WORDBREAK : 0) |
           (ShowAccelChar ? 0 : DT_NOPREFIX);
}

TRect TCustomLabel::TextRect(const TRect& Area) const
{
    TCanvas measure;
    measure.Font.Assign(GetFont());
    TRect r = Area;
    DrawText(measure.GetHandle(), GetCaption(), r, TextFormat() | DT_CALCRECT);
    return r;
}

void TCustomLabel::AdjustBounds()
{
    if (!AutoSize || (GetComponentState() & csLoading))
        return;
    // A wrapped caption is measured within the present width and so changes just the height.
    // Without wrapping, the width of 0 is no limit, since DT_CALCRECT widens the box to fit the
    // text.
    const TRect text = TextRect({0, 0, WordWrap ? GetWidth() : 0, 0});
    const int32_t width = WordWrap ? GetWidth() : text.Width();
    // Keeps the right edge: a label at 100, 65 wide, with text 40 wide moves to 100 + 65 - 40 =
    // 125, and both end at 165.
    const int32_t left = Alignment == taRightJustify ? GetLeft() + GetWidth() - width : GetLeft();
    SetBounds(left, GetTop(), width, text.Height());
}

void TCustomLabel::Paint()
{
    TCanvas& canvas = GetCanvas();
    TCanvasStateSaver saved(canvas);
    const TRect client = GetClientRect();
    if (!Transparent) {
        canvas.Brush = {GetColor(), bsSolid};
        canvas.FillRect(client);
    }
    TRect text = client;
    if (Layout != tlTop) {
        const int32_t height = TextRect(client).Height();
        // The top is worked out by measuring, which also handles wrapped lines. For text 16 high
        // in a label 40 high it is 12 for tlCenter and 24 for tlBottom; text taller than the label
        // gets a negative top and begins above it.
        text.Top = Layout == tlCenter ? (client.Height() - height) / 2 : client.Bottom - height;
    }
    DrawControlText(canvas, GetCaption(), text, TextFormat(), GetEnabled());
}

} // namespace platform
