/*
 * Turns messages into control behaviour: Perform runs a message through the replaceable
 * WindowProc, which at first leads to WndProc, Dispatch and a handler, and the handlers raise the
 * events. Setters such as SetColor and SetCaption store the value before sending their CM_
 * message, so handlers and hooks read the new state. Capture, hover and modifier keys sit in one
 * process-wide record of bare pointers, which ForgetMouseControl must clear before a control goes
 * away. Drawing works in the pixels of the form's surface, with position and clip found by walking
 * up the parents.
 */
#include <platform/base/Exception.h>
#include <platform/ui/Application.h>
#include <platform/ui/Control.h>
#include <platform/ui/Form.h>
#include <platform/ui/Menus.h>
#include <platform/ui/Screen.h>
#include <platform/ui/WinControl.h>

namespace platform {

namespace {

// The mouse as the routing sees it: who has the capture, who is under the pointer, and the
// modifier keys of the last input event. One pointer and one keyboard per process.
struct TMouseState {
    // Neither pointer owns its control; the destructor clears them through ForgetMouseControl.
    TControl* Capture = nullptr;
    TControl* Hover = nullptr;
    // Holds Shift, Alt and Ctrl bits only; SetKeyboardShiftState masks out the rest.
    TShiftState Keyboard = 0;
};

TMouseState& Mouse()
{
    static TMouseState state;
    return state;
}

} // namespace

TShiftState KeysToShiftState(uint32_t Keys)
{
    // Mouse key bits have no Alt, so only Alt is taken from the stored keyboard state; Shift and
    // Ctrl come from Keys. With Alt stored, MK_SHIFT | MK_LBUTTON gives ssAlt | ssShift | ssLeft.
    TShiftState s = Mouse().Keyboard & ssAlt;
    if (Keys & MK_SHIFT)
        s |= ssShift;
    if (Keys & MK_CONTROL)
        s |= ssCtrl;
    if (Keys & MK_LBUTTON)
        s |= ssLeft;
    if (Keys & MK_RBUTTON)
        s |= ssRight;
    if (Keys & MK_MBUTTON)
        s |= ssMiddle;
    return s;
}

// Not a full inverse of KeysToShiftState: ssAlt and ssDouble have no key bit here and are dropped.
uint32_t ShiftStateToKeys(TShiftState Shift)
{
    uint32_t k = 0;
    if (Shift & ssShift)
        k |= MK_SHIFT;
    if (Shift & ssCtrl)
        k |= MK_CONTROL;
    if (Shift & ssLeft)
        k |= MK_LBUTTON;
    if (Shift & ssRight)
        k |= MK_RBUTTON;
    if (Shift & ssMiddle)
        k |= MK_MBUTTON;
    return k;
}

TShiftState GetKeyboardShiftState() { return Mouse().Keyboard; }

void SetKeyboardShiftState(TShiftState Shift) { Mouse().Keyboard = Shift & (ssShift | ssAlt | ssCtrl); }

TControl* GetCaptureControl() { return Mouse().Capture; }

void SetCaptureControl(TControl* Control)
{
    TControl* old = Mouse().Capture;
    if (old == Control)
        return;
    // Stored before any message goes out, so a WM_CAPTURECHANGED handler that asks for the capture
    // control already gets the new one.
    Mouse().Capture = Control;
    if (Application->HasBackend()) {
        // The backend captures for a whole form window; which control inside it gets the messages
        // is known only from Capture. No control, or one on no form, passes 0.
        TCustomForm* form = Control ? Control->GetParentForm() : nullptr;
        Application->GetBackend().SetMouseCapture(form ? form->GetHandle() : 0);
    }
    if (old)
        old->Perform(WM_CAPTURECHANGED, 0, Control ? GetCapture() : 0);
}

HWND GetCapture()
{
    // A windowless control has no handle of its own, so the nearest windowed parent answers for
    // it; without one the result is 0.
    TControl* c = Mouse().Capture;
    while (c && !dynamic_cast<TWinControl*>(c))
        c = c->GetParent();
    return c ? static_cast<TWinControl*>(c)->GetHandle() : 0;
}

HWND SetCapture(HWND hWnd)
{
    HWND old = GetCapture();
    // A handle that leads to no windowed control becomes nullptr here and thus releases the
    // capture.
    SetCaptureControl(dynamic_cast<TWinControl*>(FindWindowTarget(hWnd)));
    return old;
}

bool ReleaseCapture()
{
    SetCaptureControl(nullptr);
    return true;
}

TControl* GetMouseControl() { return Mouse().Hover; }

void SetMouseControl(TControl* Control)
{
    TControl* old = Mouse().Hover;
    if (old == Control)
        return;
    Mouse().Hover = Control;
    if (old)
        old->Perform(CM_MOUSELEAVE, 0, 0);
    // The leave handler may have moved the hover on or destroyed Control, whose destructor resets
    // Hover. Comparing again avoids entering a control that is no longer current, and touches no
    // freed one.
    if (Control && Mouse().Hover == Control)
        Control->Perform(CM_MOUSEENTER, 0, 0);
}

void ForgetMouseControl(TControl& Control)
{
    // True for Control itself and for anything below it. It relies on the Parent links, so call
    // this while the subtree is still connected.
    auto inside = [&Control](TControl* c) {
        for (; c; c = c->GetParent())
            if (c == &Control)
                return true;
        return false;
    };
    if (inside(Mouse().Capture)) {
        // Written directly instead of through SetCaptureControl, which would send
        // WM_CAPTURECHANGED to a control that may be half destroyed.
        Mouse().Capture = nullptr;
        if (Application->HasBackend())
            Application->GetBackend().SetMouseCapture(0);
    }
    if (inside(Mouse().Hover))
        Mouse().Hover = nullptr;
}

// Color and Font use a predicate to decide whether they are stored, so a value taken from the
// parent is left out. ShowHint is bound to the field, not to SetShowHint, so setting it through
// this table does not turn ParentShowHint off. The Align names follow the order of TAlign; keep
// both in step.
const TClassInfo TControl::ClassInfo = MakeClassInfo<TControl>(
    "TControl", &TComponent::ClassInfo,
    {
        TPublished<TControl>::Integer("Left", &TControl::GetLeft, &TControl::SetLeft),
        TPublished<TControl>::Integer("Top", &TControl::GetTop, &TControl::SetTop),
        TPublished<TControl>::Integer("Width", &TControl::GetWidth, &TControl::SetWidth),
        TPublished<TControl>::Integer("Height", &TControl::GetHeight, &TControl::SetHeight),
        TPublished<TControl>::Enumeration("Align", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"},
                                          &TControl::GetAlign, &TControl::SetAlign, alNone),
        TPublished<TControl>::Boolean("Visible", &TControl::GetVisible, &TControl::SetVisible, true),
        TPublished<TControl>::Boolean("Enabled", &TControl::GetEnabled, &TControl::SetEnabled, true),
        TPublished<TControl>::Color("Color", &TControl::GetColor, &TControl::SetColor, NoDefault,
                                    [](TControl& c) { return !c.GetParentColor(); }),
        TPublished<TControl>::Boolean("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor, false),
        TPublished<TControl>::Object(
            "Font", [](TControl& c) { return &c.GetFont(); }, [](TControl& c) { return !c.GetParentFont(); }),
        TPublished<TControl>::Boolean("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont, true),
        TPublished<TControl>::Integer("Cursor", &TControl::GetCursor, &TControl::SetCursor, crDefault),
        TPublished<TControl>::String("Hint", &TControl::Hint, &TControl::Hint, ""),
        TPublished<TControl>::Boolean("ShowHint", &TControl::ShowHint, &TControl::ShowHint, false),
        TPublished<TControl>::Boolean("ParentShowHint", &TControl::ParentShowHint, &TControl::ParentShowHint, true),
    });

TControl::TControl(TComponent* AOwner) : TComponent(AOwner)
{
    WindowProc = [this](TMessage& m) { WndProc(m); };
    // Catches changes made straight on the object GetFont returns, which pass through no setter of
    // the control.
    Font.OnChange = [this](TFont&) { FontChanged(); };
}

TControl::~TControl()
{
    Destroying();
    // Comes first while the control is still linked to its parent. Derived parts are already
    // destroyed here, so virtual calls reach TControl's own versions.
    ForgetMouseControl(*this);
    if (Parent)
        SetParent(nullptr);
}

intptr_t TControl::Perform(uint32_t Msg, uint32_t WParam, uint32_t LParam)
{
    TMessage m{Msg, WParam, LParam, 0};
    // A copy runs, so a handler may replace (unhook) WindowProc while it is being called.
    auto proc = WindowProc;
    proc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& Message) { Dispatch(Message); }

// A double-click message shares the button-down handler, so the second press also raises
// MouseDown. Messages without a case, such as WM_CAPTURECHANGED and CM_CURSORCHANGED, end in
// DefaultHandler unless a derived class takes them.
void TControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_MOUSEMOVE: WMMouseMove(Message); break;
    case WM_LBUTTONDOWN: WMButtonDown(Message, mbLeft, false); break;
    case WM_LBUTTONDBLCLK: WMButtonDown(Message, mbLeft, true); break;
    case WM_RBUTTONDOWN: WMButtonDown(Message, mbRight, false); break;
    case WM_RBUTTONDBLCLK: WMButtonDown(Message, mbRight, true); break;
    case WM_MBUTTONDOWN: WMButtonDown(Message, mbMiddle, false); break;
    case WM_MBUTTONDBLCLK: WMButtonDown(Message, mbMiddle, true); break;
    case WM_LBUTTONUP: WMButtonUp(Message, mbLeft); break;
    case WM_RBUTTONUP: WMButtonUp(Message, mbRight); break;
    case WM_MBUTTONUP: WMButtonUp(Message, mbMiddle); break;
    case WM_MOUSEWHEEL: WMMouseWheel(Message); break;
    case WM_CANCELMODE: WMCancelMode(Message); break;
    case WM_PAINT: WMPaint(Message); break;
    case WM_CONTEXTMENU: WMContextMenu(Message); break;
    case CM_MOUSEENTER: CMMouseEnter(Message); break;
    case CM_MOUSELEAVE: CMMouseLeave(Message); break;
    case CM_CANCELMODE: CMCancelMode(Message); break;
    case CM_COLORCHANGED: CMColorChanged(Message); break;
    case CM_FONTCHANGED: CMFontChanged(Message); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); break;
    case CM_TEXTCHANGED: CMTextChanged(Message); break;
    default: DefaultHandler(Message); break;
    }
}

void TControl::DefaultHandler(TMessage& Message) { Message.Result = 0; }

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    // Clamped before the comparison, so a width of -5 on a control already 0 wide counts as no
    // change.
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (ALeft == Left && ATop == Top && AWidth == Width && AHeight == Height)
        return;
    // Must be worked out before the fields are overwritten.
    bool resized = AWidth != Width || AHeight != Height;
    Invalidate(); // the area it leaves
    Left = ALeft;
    Top = ATop;
    Width = AWidth;
    Height = AHeight;
    Invalidate();
    if (resized)
        SizeChanged();
    // Other aligned children may depend on this one's place, so the parent lays them out again. A
    // call with unchanged bounds has returned above and does not get here.
    if (Parent && Align != alNone)
        Parent->Realign();
}

TRect TControl::GetClientRect() const { return {0, 0, Width, Height}; }

TPoint TControl::GetClientOrigin() const
{
    // Adds up offsets to the outermost control, whose Left and Top are screen pixels. With the
    // parent's origin at (100, 50), Left 10, Top 20 and a client area starting at (2, 2), the
    // result is (112, 72).
    TPoint p = Parent ? Parent->GetClientOrigin() : TPoint{};
    TPoint client = GetClientRect().TopLeft();
    return {p.X + Left + client.X, p.Y + Top + client.Y};
}

TPoint TControl::ClientToScreen(TPoint Point) const
{
    TPoint o = GetClientOrigin();
    return {Point.X + o.X, Point.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint Point) const
{
    TPoint o = GetClientOrigin();
    return {Point.X - o.X, Point.Y - o.Y};
}

void TControl::SetParent(TWinControl* AParent)
{
    if (AParent == Parent)
        return;
    const auto* self = dynamic_cast<const TWinControl*>(this);
    // Checked before anything is detached, so the exception leaves the control where it was.
    // Without it the parent chain could form a loop and the walks up it would never end.
    if (AParent && (AParent == this || (self && self->ContainsControl(AParent))))
        throw EInvalidOperation("Control '" + GetName() + "' cannot have itself or a child of its own as parent");
    if (Parent) {
        // Needs the old parent: once removed, the control is not showing and Invalidate would do
        // nothing.
        Invalidate();
        Parent->RemoveControl(*this);
    }
    if (AParent) {
        AParent->InsertControl(*this);
        // Only after insertion, since the handlers return at once while Parent is null. This also
        // catches up on a ParentFont or ParentColor set earlier without a parent.
        if (ParentFont)
            Perform(CM_PARENTFONTCHANGED, 0, 0);
        if (ParentColor)
            Perform(CM_PARENTCOLORCHANGED, 0, 0);
        Invalidate();
    }
}

TComponent* TControl::GetParentComponent() const { return Parent; }

void TControl::SetParentComponent(TComponent* Value) { SetParent(As<TWinControl>(Value)); }

TCustomForm* TControl::GetParentForm() const
{
    const TControl* c = this;
    // Goes to the very top, so a form placed inside another yields the outer one. A detached tree
    // whose top is no form yields nullptr.
    while (c->Parent)
        c = c->Parent;
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

void TControl::LoseInput()
{
    if (TControl* capture = GetCaptureControl())
        for (TControl* c = capture; c; c = c->Parent)
            if (c == this) {
                // The capturer, which may be a child, first gets the chance to end its own
                // operation; the next call then clears whatever capture or hover remains in this
                // subtree.
                capture->Perform(WM_CANCELMODE, 0, 0);
                ForgetMouseControl(*this);
                break;
            }
    TCustomForm* form = GetParentForm();
    // A form that is itself hidden or disabled keeps its active control.
    if (!form || form == this)
        return;
    TWinControl* active = form->GetActiveControl();
    for (TControl* c = active; c; c = c->Parent)
        if (c == this) {
            form->SetActiveControl(nullptr);
            break;
        }
}

void TControl::SetVisible(bool Value)
{
    if (Visible == Value)
        return;
    if (!Value) {
        // Both calls must precede the change of Visible: Invalidate ignores a control that is not
        // showing, and the old picture would stay on the surface.
        LoseInput();
        Invalidate();
    }
    Visible = Value;
    Perform(CM_VISIBLECHANGED, Value, 0);
    if (Value)
        Invalidate();
    // Needed for hiding as well as showing, because either can change the room left to the other
    // aligned children.
    if (Parent && Align != alNone)
        Parent->Realign();
}

// Without a parent this is false, so a true answer has to start from an override higher up the
// chain.
bool TControl::GetShowing() const { return Visible && Parent && Parent->GetShowing(); }

void TControl::SetEnabled(bool Value)
{
    if (Enabled == Value)
        return;
    if (!Value)
        LoseInput();
    Enabled = Value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value)
{
    bool fromParent = UpdatingFromParent;
    // Comes before the equality test: assigning the colour it already has still detaches the
    // control from its parent's colour, though no message is sent.
    if (!fromParent)
        ParentColor = false;
    if (Color == Value)
        return;
    Color = Value;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value)
{
    ParentColor = Value;
    if (Value && Parent)
        Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value)
{
    ParentFont = Value;
    if (Value && Parent)
        Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::FontChanged()
{
    // UpdatingFromParent is set while CMParentFontChanged copies the font, so only a change from
    // elsewhere ends the following of the parent.
    if (!UpdatingFromParent)
        ParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TPopupMenu* Value) { SetReference(PopupMenu, Value); }

void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    // Keeps WMContextMenu from opening a menu that no longer exists.
    if (Operation == opRemove && AComponent && AComponent == PopupMenu)
        PopupMenu = nullptr;
    TComponent::Notification(AComponent, Operation);
}

void TControl::SetCursor(TCursor Value)
{
    if (Cursor == Value)
        return;
    Cursor = Value;
    Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetAlign(TAlign Value)
{
    if (Align == Value)
        return;
    Align = Value;
    // Also runs when the new value is alNone, as the space it held may go to its siblings.
    if (Parent)
        Parent->Realign();
}

void TControl::SetCaption(const std::string& Value)
{
    if (Caption == Value)
        return;
    Caption = Value;
    Perform(CM_TEXTCHANGED, 0, 0);
}

// Without a parent the control's own ShowHint counts, even while ParentShowHint is on.
bool TControl::GetShowHint() const { return ParentShowHint && Parent ? Parent->GetShowHint() : ShowHint; }

void TControl::SetShowHint(bool Value)
{
    ShowHint = Value;
    ParentShowHint = false;
}

bool TControl::GetMouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool Value)
{
    if (Value)
        SetCaptureControl(this);
    else if (GetMouseCapture())
        SetCaptureControl(nullptr);
}

TPoint TControl::GetSurfaceOrigin() const
{
    // Ends at the form with (0, 0), ignoring the form's place on the screen. A child at (10, 5) of
    // a borderless form at (300, 200) has surface origin (10, 5) but screen origin (310, 205).
    if (!Parent)
        return {0, 0};
    TPoint p = Parent->GetSurfaceOrigin();
    TRect client = Parent->GetClientRect();
    return {p.X + client.Left + Left, p.Y + client.Top + Top};
}

TRect TControl::GetSurfaceClip() const
{
    TPoint o = GetSurfaceOrigin();
    TRect r = Bounds(o.X, o.Y, Width, Height);
    if (Parent) {
        TPoint po = Parent->GetSurfaceOrigin();
        // Cuts by the parent's client area and then by all that clips the parent. A child at Left
        // 80 and 50 wide, in a parent 100 wide at surface 0, keeps columns 80 to 100.
        r = Intersect(r, Offset(Parent->GetClientRect(), po.X, po.Y));
        r = Intersect(r, Parent->GetSurfaceClip());
    } else if (const TCustomForm* form = dynamic_cast<const TCustomForm*>(this)) {
        r = Intersect(r, form->GetSurface().BoundsRect());
    }
    return r;
}

void TControl::Invalidate()
{
    if (!GetShowing())
        return;
    if (TCustomForm* form = GetParentForm())
        form->InvalidateSurfaceRect(GetSurfaceClip());
}

void TControl::Repaint()
{
    if (!GetShowing())
        return;
    if (TCustomForm* form = GetParentForm()) {
        form->PaintRegion(GetSurfaceClip());
        form->PresentNow();
    }
}

void TControl::Update()
{
    if (TCustomForm* form = GetParentForm(); form && GetShowing())
        form->PaintPendingNow();
}

void TControl::BringToFront()
{
    if (Parent)
        Parent->SetZOrder(*this, true);
}

void TControl::SendToBack()
{
    if (Parent)
        Parent->SetZOrder(*this, false);
}

TCanvas& TControl::ControlCanvas()
{
    // Font and colour are copied once here; later changes reach the canvas through CMColorChanged
    // and CMFontChanged.
    if (!Canvas) {
        Canvas = std::make_unique<TCanvas>();
        Canvas->Font.Assign(Font);
        Canvas->Brush.Color = Color;
    }
    TCustomForm* form = GetParentForm();
    // Off a form or not showing, the canvas is given no surface and an empty clip.
    TSurface* surface = form && GetShowing() ? &form->GetSurface() : nullptr;
    TPoint origin = GetSurfaceOrigin();
    // FIXME: the clip leaves out only what lies outside the parents, not siblings stacked above
    // this control, so drawing outside a paint can cover an overlapping sibling until it repaints.
    TRect clip = surface ? GetSurfaceClip() : TRect{};
    if (!PaintClip.IsEmpty())
        clip = Intersect(clip, PaintClip);
    // Retarget only when something moved: retargeting drops clipping a painter set up.
    if (Canvas->GetSurface() != surface || Canvas->GetOrigin() != origin || TargetClip != clip) {
        Canvas->SetTarget(surface, origin, clip);
        // Remembered separately because a painter may since have set other clipping on the canvas,
        // which must not look like a moved target.
        TargetClip = clip;
    }
    // Outside a paint the caller is about to draw straight on the surface, so the form is told
    // beforehand. A non-empty PaintClip means a paint is under way.
    if (form && PaintClip.IsEmpty())
        form->SurfaceChanged();
    return *Canvas;
}

HWND TControl::MessageHandle() { return Parent ? Parent->GetHandle() : 0; }

void TControl::SendCancelMode()
{
    // The active control gets the pressed control's window handle in LParam; for a windowless one
    // that is its parent's, so the two cannot be told apart by it.
    if (TCustomForm* form = GetParentForm())
        if (TWinControl* active = form->GetActiveControl())
            active->Perform(CM_CANCELMODE, 0, MessageHandle());
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

bool TControl::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    return handled;
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

void TControl::WMMouseMove(TMessage& Message)
{
    TPoint p = LParamToPoint(Message.LParam);
    MouseMove(KeysToShiftState(Message.WParam), p.X, p.Y);
}

void TControl::WMButtonDown(TMessage& Message, TMouseButton Button, bool Double)
{
    if (Button == mbLeft)
        SendCancelMode();
    if (ControlStyle & csCaptureMouse)
        SetMouseCapture(true);
    // Set before the event handlers run, so a WM_CANCELMODE sent from one of them can still call
    // the click off.
    if (Button == mbLeft && (ControlStyle & csClickEvents))
        ControlState |= csClicked;
    // Runs before MouseDown. With both releases inside, a double click gives MouseDown, Click,
    // MouseUp, then DblClick, MouseDown with ssDouble, Click, MouseUp.
    if (Double && Button == mbLeft && (ControlStyle & csClickEvents))
        DblClick();
    TPoint p = LParamToPoint(Message.LParam);
    TShiftState shift = KeysToShiftState(Message.WParam) | (Double ? ssDouble : 0);
    MouseDown(Button, shift, p.X, p.Y);
}

void TControl::WMButtonUp(TMessage& Message, TMouseButton Button)
{
    // Released before Click and MouseUp, so their handlers do not run with the mouse still held.
    if (ControlStyle & csCaptureMouse)
        SetMouseCapture(false);
    TPoint p = LParamToPoint(Message.LParam);
    // Read and cleared before Click runs, so messages handled inside Click find no pending click.
    bool clicked = Button == mbLeft && (ControlState & csClicked);
    if (Button == mbLeft)
        ControlState &= ~csClicked;
    // With the capture held the release can arrive from outside: on a control 75 wide, letting go
    // at X 80 clears the flag but raises no Click.
    if (clicked && GetClientRect().Contains(p))
        Click();
    MouseUp(Button, KeysToShiftState(Message.WParam), p.X, p.Y);
    // Goes through Perform so hooks see it, and carries screen pixels, unlike the button message.
    if (Button == mbRight)
        Perform(WM_CONTEXTMENU, MessageHandle(), PointToLParam(ClientToScreen(p)));
}

void TControl::WMContextMenu(TMessage& Message)
{
    for (TControl* c = this; c; c = c->Parent) {
        TPopupMenu* menu = c->PopupMenu;
        // A menu with AutoPopup off does not end the search; the next parent is tried. If none
        // opens, Result is left as it was.
        if (menu && menu->AutoPopup) {
            const TPoint at = LParamToPoint(Message.LParam);
            // Names the control that was clicked, even when the menu belongs to a parent; set
            // before Popup so the menu's handlers can read it.
            menu->PopupComponent = this;
            menu->Popup(at.X, at.Y);
            Message.Result = 1;
            return;
        }
    }
}

void TControl::WMMouseWheel(TMessage& Message)
{
    TPoint screen = LParamToPoint(Message.LParam);
    // The cast restores the sign of the high word: WParam 0xFF880004 gives a delta of -120, and
    // its low word 0x0004 is MK_SHIFT.
    int32_t delta = static_cast<int16_t>(HiWord(Message.WParam));
    if (DoMouseWheel(KeysToShiftState(LoWord(Message.WParam)), delta, screen))
        Message.Result = 1;
    else if (Parent)
        Message.Result = Parent->Perform(WM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

void TControl::WMCancelMode(TMessage&)
{
    SetMouseCapture(false);
    // The later button release then raises no Click.
    ControlState &= ~csClicked;
}

void TControl::WMPaint(TMessage&)
{
    ControlState |= csPainting;
    // Called for its effect: it aims the canvas at the current surface position and paint clip
    // before Paint draws.
    ControlCanvas();
    Paint();
    ControlState &= ~csPainting;
}

void TControl::CMMouseEnter(TMessage&)
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TControl::CMMouseLeave(TMessage&)
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}

// Sent by SendCancelMode on a left press; it does nothing here, and a derived class can override
// it to react.
void TControl::CMCancelMode(TMessage&) {}

void TControl::CMColorChanged(TMessage&)
{
    // If no canvas exists yet there is nothing to update, as ControlCanvas copies the colour when
    // it creates one.
    if (Canvas)
        Canvas->Brush.Color = Color;
    Invalidate();
}

void TControl::CMFontChanged(TMessage&)
{
    if (Canvas)
        Canvas->Font.Assign(Font);
    Invalidate();
}

void TControl::CMParentColorChanged(TMessage&)
{
    if (!ParentColor || !Parent)
        return;
    // Tells SetColor that the value comes from the parent; otherwise the first inherited change
    // would turn ParentColor off.
    UpdatingFromParent = true;
    SetColor(Parent->GetColor());
    UpdatingFromParent = false;
}

void TControl::CMParentFontChanged(TMessage&)
{
    if (!ParentFont || !Parent)
        return;
    UpdatingFromParent = true;
    // Assign is expected to raise Font.OnChange and so reach FontChanged, hence the flag around
    // it.
    Font.Assign(Parent->GetFont());
    UpdatingFromParent = false;
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

// Empty because SetVisible itself does the repainting and realigning.
void TControl::CMVisibleChanged(TMessage&) {}

void TControl::CMTextChanged(TMessage&) { Invalidate(); }

} // namespace platform
