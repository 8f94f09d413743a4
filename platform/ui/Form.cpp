/*
 * Runs top-level windows: showing, painting, modal loops, closing, and turning backend input into
 * control messages. DispatchInput finds the form by window handle, and what PreviewInput leaves
 * goes to HandleInput, which sends mouse events to the capture control or the one under the point,
 * and keys to ActiveControl or the form itself. Painting is deferred: invalidation only grows
 * Dirty, PaintPendingNow paints that region, and PresentNow passes Surface to the backend. A
 * native window is made when a parentless form is shown, so other backend calls check
 * NativeCreated first. Screen's form list and active form must stay in step with each form's life,
 * as modal code uses that list to tell which forms still exist.
 */
#include <platform/base/Exception.h>
#include <platform/base/ScopeExit.h>
#include <platform/ui/Application.h>
#include <platform/ui/Form.h>
#include <platform/ui/HintTracker.h>
#include <platform/ui/MenuTracker.h>
#include <platform/ui/Popup.h>
#include <platform/ui/Screen.h>

#include <algorithm>
#include <vector>

namespace platform {

const TClassInfo TForm::ClassInfo = MakeClassInfo<TForm>("TForm", &TWinControl::ClassInfo);

namespace {

// Must stay below ClassInfo: objects in one source file are initialised in the order they are
// defined.
const TClassRegistration Registration(TForm::ClassInfo);

TRect UnionRect(const TRect& a, const TRect& b)
{
    // An empty rectangle must add nothing: joining {} with {10, 10, 20, 20} by minimum and maximum
    // would give {0, 0, 20, 20}.
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

// Mouse messages carry the point in 16 bits; a captured control can see points far outside.
TPoint ClampToShort(TPoint p)
{
    // Without the clamp an X of 40000 would wrap to -25536 in 16 bits and land on the wrong side;
    // clamped it is 32767.
    return {std::clamp<int32_t>(p.X, INT16_MIN, INT16_MAX), std::clamp<int32_t>(p.Y, INT16_MIN, INT16_MAX)};
}

uint32_t ButtonKey(TMouseButton b) { return b == mbLeft ? MK_LBUTTON : b == mbRight ? MK_RBUTTON : MK_MBUTTON; }

uint32_t ButtonMessage(TMouseButton b, bool down, bool dbl)
{
    // Relies on the numbering of the messages: for each button, up is down + 1 and double click is
    // down + 2, as in WM_LBUTTONDOWN 0x0201, 0x0202 and 0x0203.
    uint32_t base = b == mbLeft ? WM_LBUTTONDOWN : b == mbRight ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    return down ? (dbl ? base + 2 : base) : base + 1;
}

// The character an Alt key press names: the one it types, else a letter's or digit's own key.
uint32_t AcceleratorChar(const TInputEvent& Event)
{
    if (Event.Char != 0 && Event.Char <= 0xFF)
        return Event.Char;
    // Virtual key codes of letters and digits equal their upper-case ASCII codes, so the key can
    // stand in for the character; other keys give 0.
    const bool letter = Event.Key >= 'A' && Event.Key <= 'Z', digit = Event.Key >= '0' && Event.Key <= '9';
    return letter || digit ? Event.Key : 0;
}

} // namespace

void DispatchInput(const TInputEvent& Event)
{
    auto* form = dynamic_cast<TCustomForm*>(FindWindowTarget(Event.Window));
    if (form)
        Application->Guard(form, [&] {
            if (!PreviewInput(*form, Event))
                form->HandleInput(Event);
        });
}

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner)
{
    Visible = false;
    SetColor(clBtnFace);
    SetBounds(0, 0, 320, 240);
    GetHandle(); // a top-level window hears broadcasts from the start
    Screen->AddForm(*this);
}

TCustomForm::~TCustomForm()
{
    Destroying();
    CloseFormMenu(*this);
    ForgetMouseControl(*this);
    // The children go first, while the form they leave is still whole.
    while (GetControlCount() > 0)
        delete GetControl(GetControlCount() - 1);
    DestroyNativeWindow();
    if (Screen->GetActiveForm() == this)
        Screen->SetActiveForm(nullptr);
    // ShowModal and TDisabledForms compare remembered pointers with Screen's list before using
    // them, so a destroyed form has to leave it.
    Screen->RemoveForm(*this);
    if (Application->GetMainForm() == this)
        Application->SetMainForm(nullptr);
}

// A form placed inside a parent is showing only as the parent rules allow; a top-level form
// depends on its own flag alone.
bool TCustomForm::GetShowing() const { return GetParent() ? TWinControl::GetShowing() : GetVisible(); }

void TCustomForm::SetMenu(TMainMenu* Value)
{
    if (Menu == Value)
        return;
    CloseFormMenu(*this);
    SetReference(Menu, Value);
    MenuBarChanged();
}

// The client area grew or shrank by the bar.
void TCustomForm::MenuBarChanged()
{
    // Everything is repainted, not just the bar's strip, because the top of the client area moves.
    // The base SizeChanged is called directly since the outer size, and so Surface, stays the
    // same.
    InvalidateSurfaceRect(Surface.BoundsRect());
    TWinControl::SizeChanged();
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation == opRemove && AComponent && AComponent == Menu) {
        CloseFormMenu(*this);
        // Cleared before MenuBarChanged, so that GetClientRect no longer reserves room for the
        // menu that is going away.
        Menu = nullptr;
        MenuBarChanged();
    }
    TWinControl::Notification(AComponent, Operation);
}

TRect TCustomForm::GetClientRect() const
{
    TRect r = TWinControl::GetClientRect();
    // The minimum keeps the rectangle from turning inside out: with a bar of 20 and a Bottom of
    // 12, Top becomes 12 and the height 0.
    if (Menu)
        r.Top = std::min(MenuBarHeight(), r.Bottom);
    return r;
}

void TCustomForm::PaintWindow(TCanvas& Canvas)
{
    if (Menu)
        PaintFormMenuBar(*this, Canvas);
    TWinControl::PaintWindow(Canvas);
}

TCloseAction TCustomForm::AskClose()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    if (!canClose)
        return caNone;
    // Without an OnClose handler a permitted close hides the form. OnClose is not asked once
    // OnCloseQuery has refused.
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(this, action);
    return action;
}

void TCustomForm::Close()
{
    if (Modal) {
        ModalResult = mrCancel; // the modal loop asks OnCloseQuery and OnClose
        return;
    }
    TCloseAction action = AskClose();
    if (action == caNone)
        return;
    // Read before the form is released or hidden, so the last step needs nothing from this object.
    // Closing the main form ends the application even if the form was only hidden.
    bool mainForm = Application->GetMainForm() == this;
    if (action == caFree)
        Application->ReleaseForm(*this);
    else
        Hide();
    if (mainForm)
        Application->Terminate();
}

namespace {

// Disables every other shown, enabled form while a modal form runs, and enables again those
// that still exist when it ends.
class TDisabledForms {
public:
    explicit TDisabledForms(const TCustomForm& Modal)
    {
        // Forms already disabled are not recorded, which makes nesting work: if A shows B modally
        // and B shows C, C's run disables and re-enables only B, and A stays disabled until B
        // ends.
        for (int32_t i = 0; i < Screen->GetFormCount(); ++i)
            if (TCustomForm* f = Screen->GetForms(i); f != &Modal && f->GetVisible() && f->GetEnabled()) {
                f->SetEnabled(false);
                Forms.push_back(f);
            }
    }
    ~TDisabledForms()
    {
        // Walks the living forms instead of the stored pointers, as a form may have been destroyed
        // during the modal run.
        for (int32_t i = 0; i < Screen->GetFormCount(); ++i)
            if (TCustomForm* f = Screen->GetForms(i); std::find(Forms.begin(), Forms.end(), f) != Forms.end())
                f->SetEnabled(true);
    }
    TDisabledForms(const TDisabledForms&) = delete;
    TDisabledForms& operator=(const TDisabledForms&) = delete;

private:
    std::vector<TCustomForm*> Forms;
};

} // namespace

TModalResult TCustomForm::ShowModal()
{
    if (GetVisible() || Modal || !GetEnabled() || GetParent())
        throw EInvalidOperation("Cannot make a visible, disabled or modal window modal (" + ClassName() + " '" +
                                GetName() + "')");
    // Input previews see events before the form does, and a capture draws all mouse input, so
    // either one left over would keep input from the modal form.
    CancelInputPreviews();
    ReleaseCapture();
    TCustomForm* active = Screen->GetActiveForm();
    ModalResult = mrNone;
    Modal = true;
    {
        // Destruction runs in reverse, also on an exception: first the scope exit clears Modal and
        // hides this form, then the other forms are enabled again.
        TDisabledForms others(*this);
        TScopeExit end([this] {
            Modal = false;
            Hide();
        });
        Show();
        while (ModalResult == mrNone && !Application->GetTerminated()) {
            Application->HandleMessage();
            // Close on a modal form only sets mrCancel; the question is asked here. A caNone
            // answer puts back mrNone and the loop goes on. Any other action, caFree included,
            // just ends the loop, so the form object remains the caller's.
            if (ModalResult != mrNone && AskClose() == caNone)
                ModalResult = mrNone;
        }
    }
    // The formerly active form may be gone by now, so it is dereferenced only after being found in
    // the list.
    for (int32_t i = 0; i < Screen->GetFormCount(); ++i)
        if (Screen->GetForms(i) == active && active->GetVisible())
            Screen->SetActiveForm(active);
    // Still mrNone here means the application is terminating, which callers see as a cancel.
    return ModalResult == mrNone ? mrCancel : ModalResult;
}

void TCustomForm::SetActiveControl(TWinControl* Control)
{
    if (Control == ActiveControl)
        return;
    TWinControl* old = ActiveControl;
    // Set before the messages go out, so handlers already see the new state. A WM_KILLFOCUS
    // handler may move the focus again; the later comparison then keeps WM_SETFOCUS from a control
    // that is no longer active.
    ActiveControl = Control;
    Screen->SetActiveForm(this);
    if (old)
        old->Perform(WM_KILLFOCUS, Control ? Control->GetHandle() : 0, 0);
    if (Control && ActiveControl == Control)
        Control->Perform(WM_SETFOCUS, old ? old->GetHandle() : 0, 0);
}

void TCustomForm::SelectNext(bool GoForward)
{
    if (TWinControl* next = FindNextControl(ActiveControl, GoForward, true))
        next->SetFocus();
}

void TCustomForm::ControlRemoved(TControl& Control)
{
    ForgetMouseControl(Control);
    // Also covers a removed container that holds the focused control. No WM_KILLFOCUS is sent, and
    // until another control is focused RouteKey sends keys to the form.
    if (ActiveControl &&
        (ActiveControl == &Control ||
         (dynamic_cast<TWinControl*>(&Control) && static_cast<TWinControl&>(Control).ContainsControl(ActiveControl))))
        ActiveControl = nullptr;
}

void TCustomForm::InvalidateSurfaceRect(const TRect& R, bool Erase)
{
    TRect r = Intersect(R, Surface.BoundsRect());
    if (r.IsEmpty())
        return;
    // Dirty is one bounding box: {0, 0, 10, 10} and {90, 90, 100, 100} become {0, 0, 100, 100}.
    // One request to erase makes the whole box erase.
    Dirty = UnionRect(Dirty, r);
    DirtyErase = DirtyErase || Erase;
}

void TCustomForm::PaintPendingNow()
{
    if (!Dirty.IsEmpty() && GetShowing()) {
        // Taken and reset before painting, so that an invalidation made while painting is kept for
        // the next pass instead of being wiped afterwards.
        TRect r = Dirty;
        bool erase = DirtyErase;
        Dirty = {};
        DirtyErase = false;
        PaintRegion(r, erase);
        NeedsPresent = true;
    }
    PresentNow();
}

void TCustomForm::PresentNow()
{
    if (!NeedsPresent || !NativeCreated || !GetVisible())
        return;
    NeedsPresent = false;
    Application->GetBackend().Present(GetHandle(), Surface, Surface.BoundsRect());
}

void TCustomForm::EnsureNativeWindow()
{
    if (NativeCreated || GetParent())
        return;
    CreateNativeWindow(Application->GetBackend());
    NativeCreated = true;
}

void TCustomForm::CreateNativeWindow(TBackend& Backend)
{
    Backend.CreateNativeWindow(GetHandle(), GetCaption(), GetBoundsRect());
}

void TCustomForm::DestroyNativeWindow()
{
    if (!NativeCreated)
        return;
    // Cleared first, so that anything called back from the backend no longer treats the window as
    // alive. The backend itself may already be gone when a form is destroyed.
    NativeCreated = false;
    if (Application->HasBackend())
        Application->GetBackend().DestroyNativeWindow(GetHandle());
}

void TCustomForm::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (NativeCreated)
        Application->GetBackend().SetNativeBounds(GetHandle(), GetBoundsRect());
}

void TCustomForm::SizeChanged()
{
    // Surface is resized before the invalidation, which clips to its bounds; the other way round a
    // newly gained area would be left out.
    Surface.Resize(GetWidth(), GetHeight(), ColorToPixel(GetColor()));
    InvalidateSurfaceRect(Surface.BoundsRect());
    TWinControl::SizeChanged();
}

void TCustomForm::CMVisibleChanged(TMessage& Message)
{
    if (GetVisible()) {
        EnsureNativeWindow();
        InvalidateSurfaceRect(Surface.BoundsRect());
        if (NativeCreated)
            Application->GetBackend().ShowNativeWindow(GetHandle(), true);
        // The form is active before OnShow runs, so a handler may rely on that. When hiding, menu,
        // mouse and active form are likewise let go before OnHide.
        Screen->SetActiveForm(this);
        if (OnShow)
            OnShow(this);
    } else {
        CloseFormMenu(*this);
        ForgetMouseControl(*this);
        if (NativeCreated)
            Application->GetBackend().ShowNativeWindow(GetHandle(), false);
        if (Screen->GetActiveForm() == this)
            Screen->SetActiveForm(nullptr);
        if (OnHide)
            OnHide(this);
    }
    TWinControl::CMVisibleChanged(Message);
}

void TCustomForm::CMTextChanged(TMessage& Message)
{
    // A caption set earlier is not lost: CreateNativeWindow passes the current one.
    if (NativeCreated)
        Application->GetBackend().SetNativeCaption(GetHandle(), GetCaption());
    TWinControl::CMTextChanged(Message);
}

void TCustomForm::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_CLOSE: Close(); break;
    case CM_DIALOGKEY: CMDialogKey(Message); break;
    default: TWinControl::Dispatch(Message); break;
    }
}

void TCustomForm::CMDialogKey(TMessage& Message)
{
    switch (Message.WParam) {
    case VK_TAB:
        // Ctrl+Tab leaves Result untouched, so it is not reported as used here.
        if (GetKeyboardShiftState() & ssCtrl)
            return;
        SelectNext(!(GetKeyboardShiftState() & ssShift));
        Message.Result = 1;
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        // Arrows move among the siblings of the focused control, tab stop or not.
        if (ActiveControl && ActiveControl->GetParent()) {
            bool forward = Message.WParam == VK_RIGHT || Message.WParam == VK_DOWN;
            if (TWinControl* next = ActiveControl->GetParent()->FindNextControl(ActiveControl, forward, false, true))
                next->SetFocus();
            Message.Result = 1;
        }
        break;
    default: break;
    }
}

void TCustomForm::HandleInput(const TInputEvent& Event)
{
    // A disabled form (under a modal one) still paints, but the user cannot reach it.
    if (!GetEnabled() && Event.Kind != ikResize && Event.Kind != ikMove && Event.Kind != ikExpose &&
        Event.Kind != ikDeactivate)
        return;
    // Close and activate events of a disabled form have been dropped above, so they cannot close
    // or activate a form beneath a modal one.
    switch (Event.Kind) {
    case ikMouseMove:
    case ikMouseDown:
    case ikMouseUp:
    case ikMouseWheel:
        SetKeyboardShiftState(Event.Shift);
        RouteMouse(Event);
        break;
    case ikMouseLeave:
        if (!GetCaptureControl())
            SetMouseControl(nullptr);
        Application->GetHintTracker().MouseMoved(nullptr, {}, 0);
        break;
    case ikKeyDown:
    case ikKeyUp:
    case ikChar:
        SetKeyboardShiftState(Event.Shift);
        if (Event.Kind == ikKeyDown)
            Application->GetHintTracker().CancelHint();
        RouteKey(Event);
        break;
    case ikResize: SetBounds(GetLeft(), GetTop(), Event.Size.X, Event.Size.Y); break;
    case ikMove: SetBounds(Event.Pos.X, Event.Pos.Y, GetWidth(), GetHeight()); break;
    case ikExpose:
        // Surface still holds the last painted picture, so an exposed window needs only a copy, no
        // repainting.
        NeedsPresent = true;
        PresentNow();
        break;
    case ikClose: Perform(WM_CLOSE, 0, 0); break;
    case ikActivate: Screen->SetActiveForm(this); break;
    case ikDeactivate:
        Application->GetHintTracker().CancelHint();
        // A drag cannot go on in an inactive window; a capture held by a control of another form
        // is left alone.
        if (TControl* capture = GetCaptureControl(); capture && capture->GetParentForm() == this)
            capture->Perform(WM_CANCELMODE, 0, 0);
        break;
    }
}

TControl* TCustomForm::MouseTarget(TPoint FormPoint) const
{
    const TWinControl* window = this;
    for (;;) {
        TPoint o = window->GetSurfaceOrigin();
        TRect client = window->GetClientRect();
        // Points are relative to the client area. With a menu bar of 20 and the origin at 0, (50,
        // 25) becomes (50, 5) and is looked up among the children; (50, 10) becomes (50, -10),
        // lies outside the client area and belongs to the form itself.
        TPoint local{FormPoint.X - o.X - client.Left, FormPoint.Y - o.Y - client.Top};
        TControl* child =
            client.Contains({local.X + client.Left, local.Y + client.Top}) ? window->ControlAtPos(local) : nullptr;
        if (!child)
            return const_cast<TWinControl*>(window);
        auto* childWindow = dynamic_cast<TWinControl*>(child);
        if (!childWindow)
            return child;
        window = childWindow;
    }
}

// Through screen pixels, as the capture control may live on another window (a pop-up's).
void TCustomForm::SendMouseMessage(TControl& Target, uint32_t Msg, uint32_t Keys, TPoint FormPoint, uint32_t Extra)
{
    TPoint local = ClampToShort(Target.ScreenToClient(SurfaceToScreen(FormPoint)));
    Target.Perform(Msg, Keys | Extra, PointToLParam(local));
}

void TCustomForm::UpdateCursor(TControl* Control)
{
    if (!Control || GetCaptureControl())
        return;
    // A control that is no TWinControl has no handle of its own, so the form's is passed for it.
    HWND handle = dynamic_cast<TWinControl*>(Control) ? static_cast<TWinControl*>(Control)->GetHandle() : GetHandle();
    if (Control->Perform(WM_SETCURSOR, handle, MakeLong(HTCLIENT, WM_MOUSEMOVE)) != 0)
        return;
    TCursor cursor = Screen->GetCursor();
    // A cursor set on Screen overrides all controls; otherwise the nearest control up the parent
    // chain with a cursor other than crDefault decides.
    for (TControl* c = Control; cursor == crDefault && c; c = c->GetParent())
        cursor = c->GetCursor();
    platform::SetCursor(Screen->GetCursors(cursor));
}

void TCustomForm::RouteMouse(const TInputEvent& Event)
{
    if (Event.Kind == ikMouseDown && !GetCaptureControl() && MenuBarMouseDown(*this, Event.Pos))
        return;
    TControl* under = MouseTarget(Event.Pos);
    SetMouseControl(under);
    if (Event.Kind == ikMouseMove)
        Application->GetHintTracker().MouseMoved(under, ClientToScreen(Event.Pos), Event.Shift);
    else if (Event.Kind != ikMouseUp)
        Application->GetHintTracker().CancelHint();
    // The key flags describe the state after the event: a button going down is included and one
    // going up is left out, whatever Event.Shift says.
    uint32_t keys = ShiftStateToKeys(Event.Shift);
    if (Event.Kind == ikMouseDown)
        keys |= ButtonKey(Event.Button);
    else if (Event.Kind == ikMouseUp)
        keys &= ~ButtonKey(Event.Button);

    if (Event.Kind == ikMouseWheel) {
        TPoint screen = ClientToScreen(Event.Pos);
        // The wheel delta travels in the high word, -120 as 0xFF88. Unlike the other mouse
        // messages, this one carries screen coordinates.
        uint32_t wparam = MakeLong(static_cast<uint16_t>(keys), static_cast<uint16_t>(Event.WheelDelta));
        TControl* target = GetCaptureControl() ? GetCaptureControl() : under;
        target->Perform(WM_MOUSEWHEEL, wparam, PointToLParam(ClampToShort(screen)));
        return;
    }
    TControl* target = GetCaptureControl() ? GetCaptureControl() : under;
    switch (Event.Kind) {
    case ikMouseMove:
        UpdateCursor(under);
        SendMouseMessage(*target, WM_MOUSEMOVE, keys, Event.Pos);
        break;
    case ikMouseDown: {
        // Controls without csDoubleClicks get a plain button-down for the second press too, so
        // quick clicking loses none.
        bool dbl = Event.Clicks >= 2 && (target->ControlStyle & csDoubleClicks);
        SendMouseMessage(*target, ButtonMessage(Event.Button, true, dbl), keys, Event.Pos);
        break;
    }
    default: SendMouseMessage(*target, ButtonMessage(Event.Button, false, false), keys, Event.Pos); break;
    }
}

void TCustomForm::RouteKey(const TInputEvent& Event)
{
    TWinControl* target = ActiveControl ? ActiveControl : this;
    bool alt = Event.Shift & ssAlt;
    switch (Event.Kind) {
    case ikKeyDown:
        // A menu's shortcut goes before the control; what the control leaves may open the bar.
        if (Menu && Menu->IsShortCut(Event.Key, Event.Shift))
            return;
        // The control first sees the key as a notification; a key used there (for dialog
        // navigation, say) goes no further and types no character.
        if (target->Perform(alt ? CN_SYSKEYDOWN : CN_KEYDOWN, Event.Key, 1) != 0)
            return;
        // The character is queued before the key-down is handled, so that a handler can take
        // it back with PeekMessage.
        if (Event.Char != 0 && !alt)
            PostMessage(target->GetHandle(), WM_CHAR, Event.Char, 1);
        if (target->Perform(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, Event.Key, 1) != 0)
            break;
        // A key nobody used: Alt with a character is first a control's accelerator (a label's
        // "&R", say), then the menu bar's.
        if (!alt || Perform(CM_DIALOGCHAR, AcceleratorChar(Event), 0) == 0)
            MenuBarKeyDown(*this, Event.Key, Event.Shift);
        break;
    case ikKeyUp:
        // As with key-down, the control sees a notification first, and the plain message follows
        // only if that was not used.
        if (target->Perform(alt ? CN_BASE + WM_SYSKEYUP : CN_KEYUP, Event.Key, 1) == 0)
            target->Perform(alt ? WM_SYSKEYUP : WM_KEYUP, Event.Key, 1);
        break;
    // Posted, not performed, so it stays in order behind characters that earlier key-downs have
    // queued.
    default: PostMessage(target->GetHandle(), WM_CHAR, Event.Char, 1); break;
    }
}

} // namespace platform
