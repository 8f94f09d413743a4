/*
 * Builds a modal message box from a text and a set of flags, runs it and returns the id of the
 * chosen button. The form creates its buttons and works out all positions in its constructor. A
 * click, a key or a close request ends in Answer, which sets ModalResult; that ends ShowModal, and
 * the value goes back to the caller. The buttons handle the keys, which is why the default one
 * takes the focus as soon as the box shows. A headless backend with a handler set gives the answer
 * itself, and no form is made.
 */
#include <platform/graphics/Gdi.h>
#include <platform/ui/Application.h>
#include <platform/ui/CustomControl.h>
#include <platform/ui/Form.h>
#include <platform/ui/HeadlessBackend.h>
#include <platform/ui/Menus.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Screen.h>
#include <platform/ui/System.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

constexpr int32_t Margin = 12;
constexpr int32_t IconSize = 32;
constexpr int32_t ButtonWidth = 75;
constexpr int32_t ButtonHeight = 23;
constexpr int32_t ButtonGap = 6;
constexpr int32_t MaxTextWidth = 400;
// Shared by measuring and painting, so the text wraps the same way in both. DT_NOPREFIX shows a
// "&" in the message as it is, while the button captions are drawn without this flag.
constexpr uint32_t TextFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT;

struct TButtonKind {
    int32_t Id;
    const char* Caption; // "&" marks the accelerator
    const char* Name; // the button's component name
};
constexpr TButtonKind OkButton{IDOK, "OK", "OK"};
constexpr TButtonKind CancelButton{IDCANCEL, "Cancel", "Cancel"};
constexpr TButtonKind AbortButton{IDABORT, "&Abort", "Abort"};
constexpr TButtonKind RetryButton{IDRETRY, "&Retry", "Retry"};
constexpr TButtonKind IgnoreButton{IDIGNORE, "&Ignore", "Ignore"};
constexpr TButtonKind YesButton{IDYES, "&Yes", "Yes"};
constexpr TButtonKind NoButton{IDNO, "&No", "No"};

// The result is never empty, as a type with no case of its own gets a lone OK; the form relies on
// this when it falls back to the first button.
std::vector<TButtonKind> ButtonSet(uint32_t Flags)
{
    switch (Flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {OkButton, CancelButton};
    case MB_ABORTRETRYIGNORE: return {AbortButton, RetryButton, IgnoreButton};
    case MB_YESNOCANCEL: return {YesButton, NoButton, CancelButton};
    case MB_YESNO: return {YesButton, NoButton};
    case MB_RETRYCANCEL: return {RetryButton, CancelButton};
    default: return {OkButton};
    }
}

// What Escape answers: Cancel where the set has it, OK for a lone OK button, else nothing (0).
int32_t EscapeAnswer(const std::vector<TButtonKind>& Set)
{
    // Yes/No and Abort/Retry/Ignore have no Cancel, so for them the result is 0 and Escape does
    // nothing.
    for (const TButtonKind& b : Set)
        if (b.Id == IDCANCEL)
            return IDCANCEL;
    return Set.size() == 1 && Set[0].Id == IDOK ? IDOK : 0;
}

void FillWith(TCanvas& Canvas, const TRect& R, TColor Color)
{
    Canvas.Brush = {Color, bsSolid};
    Canvas.FillRect(R);
}

// A filled circle of radius R around (X, Y), drawn row by row.
void Disc(TCanvas& Canvas, int32_t X, int32_t Y, int32_t R, TColor Color)
{
    for (int32_t dy = -R; dy <= R; ++dy) {
        // Half the width of the row, from the circle's equation. For R = 15 the middle row is 31
        // pixels wide, the row at dy = 9 has half = 12 and so 25 pixels, and the top and bottom
        // rows have one.
        const auto half = static_cast<int32_t>(std::sqrt(static_cast<double>(R * R - dy * dy)));
        FillWith(Canvas, {X - half, Y + dy, X + half + 1, Y + dy + 1}, Color);
    }
}

// A triangle standing on its base, its apex at the top middle of Box.
void Triangle(TCanvas& Canvas, const TRect& Box, TColor Color)
{
    const int32_t middle = (Box.Left + Box.Right) / 2;
    for (int32_t row = 0; row < Box.Height(); ++row) {
        // Grows evenly from 0 at the apex to half the box's width on the last row: in a box 32
        // pixels square, row 31 gives 31 * 16 / 31 = 16. The max keeps a box of one row from
        // dividing by zero.
        const int32_t half = row * (Box.Width() / 2) / std::max(Box.Height() - 1, 1);
        FillWith(Canvas, {middle - half, Box.Top + row, middle + half + 1, Box.Top + row + 1}, Color);
    }
}

// A sign of the icon, centred in Box, in a large bold face.
void Sign(TCanvas& Canvas, const TRect& Box, const std::string& Text, TColor Color)
{
    Canvas.Font.SetName("Arial");
    Canvas.Font.SetHeight(-22);
    Canvas.Font.SetStyle(fsBold);
    Canvas.Font.SetColor(Color);
    // A clear brush lets the disc or triangle show through behind the letters.
    Canvas.Brush.Style = bsClear;
    const TSize size = Canvas.TextExtent(Text);
    Canvas.TextOut(Box.Left + (Box.Width() - size.cx) / 2, Box.Top + (Box.Height() - size.cy) / 2, Text);
}

// The classic icons, 32 pixels square: a red disc with a white cross (hand), a bubble with a
// question mark, a yellow triangle with an exclamation mark, a bubble with an "i" (asterisk).
void DrawIcon(TCanvas& Canvas, TPoint At, uint32_t Icon)
{
    // The helpers change brush, pen and font, so the canvas state is kept here for the caller.
    TCanvasStateSaver saved(Canvas);
    const TRect box = Bounds(At.X, At.Y, IconSize, IconSize);
    const int32_t cx = At.X + IconSize / 2;
    const int32_t cy = At.Y + IconSize / 2;
    switch (Icon) {
    case MB_ICONHAND:
        // The darker disc is one pixel larger in radius, which leaves a thin rim around the one
        // drawn over it. The bubbles below are made the same way.
        Disc(Canvas, cx, cy, 15, clMaroon);
        Disc(Canvas, cx, cy, 14, clRed);
        Canvas.Pen = {clWhite, 3, psSolid};
        Canvas.MoveTo(cx - 7, cy - 7);
        Canvas.LineTo(cx + 8, cy + 8);
        Canvas.MoveTo(cx + 7, cy - 7);
        Canvas.LineTo(cx - 8, cy + 8);
        break;
    case MB_ICONQUESTION:
    case MB_ICONASTERISK:
        Disc(Canvas, cx, cy, 15, clBlack);
        Disc(Canvas, cx, cy, 14, clWhite);
        Sign(Canvas, box, Icon == MB_ICONQUESTION ? "?" : "i", clBlue);
        break;
    case MB_ICONEXCLAMATION:
        Triangle(Canvas, box, clBlack);
        // The smaller yellow triangle leaves a black border. The sign is then set 3 pixels lower,
        // where the triangle is wider.
        Triangle(Canvas, {box.Left + 2, box.Top + 3, box.Right - 2, box.Bottom - 1}, clYellow);
        Sign(Canvas, Offset(box, 0, 3), "!", clBlack);
        break;
    default: break;
    }
}

class TMessageBoxForm;

// A push button of the box: raised, framed in black while it has the focus (it is what Enter
// presses), sunken while pressed.
class TMessageButton : public TCustomControl {
public:
    TMessageButton(TMessageBoxForm& Box, const TButtonKind& Kind);
    const TButtonKind Kind;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void WMCancelMode(TMessage& Message) override;

private:
    void SetDown(bool Value);

    TMessageBoxForm& Box;
    bool Pressed = false; // the mouse went down on it
    bool Down = false; // drawn sunken: pressed and the pointer is over it
};

class TMessageBoxForm : public TForm {
public:
    TMessageBoxForm(const std::string& Text, const std::string& Caption, uint32_t Flags, TCustomForm* Over)
        : TForm(nullptr), Text(Text), Icon(Flags & MB_ICONMASK), Set(ButtonSet(Flags))
    {
        // A value above the last known icon counts as no icon, so neither Layout nor Paint
        // reserves or draws one.
        if (Icon > MB_ICONASTERISK)
            Icon = 0;
        SetCaption(Caption);
        TFont font;
        GetNonClientFont(ncfMessage, font);
        SetFont(font);
        // The form owns the buttons through their constructor; the vector only points to them, in
        // the order they are shown.
        for (const TButtonKind& kind : Set)
            Buttons.push_back(new TMessageButton(*this, kind));
        // The flag holds the button's position from 0: MB_DEFBUTTON2 is 0x100 and gives 1. A
        // position the set does not have, such as MB_DEFBUTTON3 with Yes/No, falls back to the
        // first button.
        const size_t wanted = (Flags & MB_DEFMASK) >> 8;
        Default = Buttons[wanted < Buttons.size() ? wanted : 0];
        // Comes last, because it measures with the font and places the buttons made above.
        Layout(Over);
    }

    void Answer(int32_t Id) { ModalResult = Id; }
    void Escape()
    {
        if (int32_t id = EscapeAnswer(Set))
            Answer(id);
    }
    // Presses the button whose accelerator Key is; false for none.
    bool Accelerator(uint16_t Key)
    {
        // Letter keys arrive as upper-case codes, which is the form GetHotkey returns.
        for (TMessageButton* b : Buttons)
            if (GetHotkey(b->Kind.Caption) == static_cast<char>(Key)) {
                Answer(b->Kind.Id);
                return true;
            }
        return false;
    }

    void Dispatch(TMessage& Message) override
    {
        // Closing the window has to give an answer too: the one Escape gives, or the default
        // button's where Escape has none. With Yes/No and the first button as default, closing
        // answers Yes. The message is not passed on, so the modal loop alone ends the box.
        if (Message.Msg == WM_CLOSE) {
            const int32_t id = EscapeAnswer(Set);
            Answer(id ? id : Default->Kind.Id);
            return;
        }
        TForm::Dispatch(Message);
    }

protected:
    void Paint() override
    {
        TCanvas& canvas = GetCanvas();
        if (Icon)
            DrawIcon(canvas, {Margin, Margin}, Icon);
        TCanvasStateSaver saved(canvas);
        canvas.Font.Assign(GetFont());
        canvas.Font.SetColor(clWindowText);
        const int32_t mode = SetBkMode(canvas.GetHandle(), TRANSPARENT);
        // DrawText takes the rectangle by reference, so a copy keeps TextBox as Layout set it.
        TRect r = TextBox;
        DrawText(canvas.GetHandle(), Text, r, TextFormat);
        SetBkMode(canvas.GetHandle(), mode);
    }

    void CMVisibleChanged(TMessage& Message) override
    {
        TForm::CMVisibleChanged(Message);
        // Runs on hiding as well, hence the test. The focus can only be set once the box is
        // visible, so the constructor could not do it.
        if (GetVisible() && Default->CanFocus())
            Default->SetFocus();
    }

private:
    void Layout(TCustomForm* Over)
    {
        TCanvas measure;
        measure.Font.Assign(GetFont());
        // The width given is where lines wrap; DT_CALCRECT then fits the rectangle to the text, so
        // a short message makes a narrower box.
        TRect text{0, 0, MaxTextWidth, 0};
        DrawText(measure.GetHandle(), Text, text, TextFormat | DT_CALCRECT);
        // The text starts at 12 + 32 + 12 = 56 beside an icon and at 12 without one.
        const int32_t textLeft = Margin + (Icon ? IconSize + Margin : 0);
        const int32_t body = std::max(text.Height(), Icon ? IconSize : 0);
        // A short text stands beside the middle of the icon.
        TextBox = Bounds(textLeft, Margin + (body - text.Height()) / 2, text.Width(), text.Height());
        const auto count = static_cast<int32_t>(Buttons.size());
        // Two buttons take 2 * 75 + 6 = 156 pixels, three take 237.
        const int32_t row = count * ButtonWidth + (count - 1) * ButtonGap;
        // The wider of text and button row decides. With an icon, a text 100 pixels wide and two
        // buttons this is max(56 + 100 + 12, 156 + 24) = 180, and the row starts at (180 - 156) /
        // 2 = 12.
        const int32_t width = std::max(textLeft + text.Width() + Margin, row + 2 * Margin);
        // With a body of 32 pixels the buttons start at 12 + 32 + 12 + 2 = 58, and the box is 58 +
        // 23 + 12 = 93 high.
        const int32_t top = Margin + body + Margin + 2;
        int32_t x = (width - row) / 2;
        for (TMessageButton* b : Buttons) {
            b->SetBounds(x, top, ButtonWidth, ButtonHeight);
            x += ButtonWidth + ButtonGap;
        }
        const int32_t height = top + ButtonHeight + Margin;
        const TPoint corner = Screen->CenteredOver(Over, width, height);
        SetBounds(corner.X, corner.Y, width, height);
    }

    std::string Text;
    uint32_t Icon;
    std::vector<TButtonKind> Set;
    std::vector<TMessageButton*> Buttons;
    TMessageButton* Default = nullptr;
    // Where the text goes, set once by Layout and read by each Paint.
    TRect TextBox;
};

TMessageButton::TMessageButton(TMessageBoxForm& Box, const TButtonKind& Kind)
    : TCustomControl(&Box), Kind(Kind), Box(Box)
{
    SetName(Kind.Name);
    SetCaption(Kind.Caption);
    TabStop = true;
    SetColor(clBtnFace);
    SetParent(&Box);
}

void TMessageButton::Paint()
{
    TCanvas& canvas = GetCanvas();
    TCanvasStateSaver saved(canvas);
    TRect r = GetClientRect();
    if (Focused()) {
        canvas.Brush = {clWindowFrame, bsSolid};
        canvas.FrameRect(r);
        // The black frame takes the outermost pixel, so the edge is drawn inside it.
        InflateRect(r, -1, -1);
    }
    if (Down) {
        canvas.Brush = {clBtnShadow, bsSolid};
        canvas.FrameRect(r);
        FillWith(canvas, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, clBtnFace);
    } else {
        DrawEdge(canvas.GetHandle(), r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
    canvas.Font.Assign(GetFont());
    canvas.Font.SetColor(clBtnText);
    const int32_t mode = SetBkMode(canvas.GetHandle(), TRANSPARENT);
    // Uses the full client area instead of r, so the caption stays in place when the focus comes
    // or goes and moves only while the button is down.
    TRect text = Down ? Offset(GetClientRect(), 1, 1) : GetClientRect();
    DrawText(canvas.GetHandle(), GetCaption(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SetBkMode(canvas.GetHandle(), mode);
    if (Focused()) {
        TRect focus = GetClientRect();
        InflateRect(focus, -4, -4);
        DrawFocusRect(canvas.GetHandle(), focus);
    }
}

void TMessageButton::SetDown(bool Value)
{
    if (Down == Value)
        return;
    Down = Value;
    Invalidate();
}

void TMessageButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button == mbLeft) {
        if (CanFocus())
            SetFocus();
        // Stays set when the pointer leaves the button, so moving back sinks it again; only
        // releasing or a cancelled mode ends it.
        Pressed = true;
        SetDown(true);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TMessageButton::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (Pressed)
        SetDown(GetClientRect().Contains({X, Y}));
    TCustomControl::MouseMove(Shift, X, Y);
}

void TMessageButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || !Pressed)
        return;
    Pressed = false;
    SetDown(false);
    // Releasing outside the button drops the press without an answer.
    if (GetClientRect().Contains({X, Y}))
        Box.Answer(Kind.Id);
}

void TMessageButton::KeyDown(uint16_t& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    switch (Key) {
    case VK_RETURN:
    case VK_SPACE: Box.Answer(Kind.Id); break;
    case VK_ESCAPE: Box.Escape(); break;
    default:
        // The letter works with or without Alt, but with Ctrl it is left alone.
        if (!(Shift & ssCtrl) && Box.Accelerator(Key))
            break;
        // Leaves Key as it is, so an unused key can still be handled elsewhere; the used ones are
        // set to 0 below.
        return;
    }
    Key = 0;
}

void TMessageButton::WMSetFocus(TMessage& Message)
{
    // The black frame and the dotted rectangle depend on the focus, so the button has to be
    // painted again both here and when the focus goes.
    Invalidate();
    TCustomControl::WMSetFocus(Message);
}

void TMessageButton::WMKillFocus(TMessage& Message)
{
    Invalidate();
    TCustomControl::WMKillFocus(Message);
}

void TMessageButton::WMCancelMode(TMessage& Message)
{
    // The press is given up without an answer, and a later mouse release finds Pressed false and
    // does nothing.
    Pressed = false;
    SetDown(false);
    TCustomControl::WMCancelMode(Message);
}

} // namespace

int32_t MessageBox(HWND Owner, const std::string& Text, const std::string& Caption, uint32_t Flags)
{
    // Without a handler even a headless backend goes on to the real form below.
    if (auto* headless = dynamic_cast<THeadlessBackend*>(&Application->GetBackend());
        headless && headless->OnMessageBox)
        return headless->OnMessageBox(Text, Caption, Flags);
    // If Owner leads to no control, the form gets nullptr as the one to be centred over.
    auto* owner = dynamic_cast<TControl*>(FindWindowTarget(Owner));
    TMessageBoxForm box(Text, Caption, Flags, owner ? owner->GetParentForm() : nullptr);
    return box.ShowModal();
}

} // namespace platform
