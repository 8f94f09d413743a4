/*
 * Keeps the list of input previews, runs pop-up windows on top of it, and floats ordinary controls
 * on the desktop in such a pop-up. A pop-up that becomes visible installs itself as a preview and
 * is offered events before older ones. Escape or a press outside leads to Dismiss, which tells the
 * capture control and the opener before it hides the pop-up. SetParent and SetWindowPos reach
 * controls by window handle and treat a floating control and its host pop-up as one window.
 */
#include <platform/ui/Application.h>
#include <platform/ui/Popup.h>
#include <platform/ui/Screen.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// The installed previews, latest last. Like the mouse capture, one set for the process; never
// destroyed, as pop-ups still leave while the program's objects go at exit.
std::vector<IInputPreview*>& Previews()
{
    static auto* previews = new std::vector<IInputPreview*>;
    return *previews;
}

// Compares addresses only, so it may be asked about a preview that has been destroyed in the
// meantime.
bool Installed(IInputPreview* Preview)
{
    const auto& list = Previews();
    return std::find(list.begin(), list.end(), Preview) != list.end();
}

// The pop-up a control floats in after SetParent(Handle, 0); owned by the control.
class TFloatingHost : public TPopupWindow {
public:
    using TPopupWindow::TPopupWindow;
};

// Where the control's whole area lies on the screen.
TRect ScreenBoundsOf(const TControl& Control)
{
    // Steps back from the client area's corner to the control's own: a client rectangle that
    // starts at 2, 2 asks for the point -2, -2.
    TPoint client = Control.GetClientRect().TopLeft();
    TPoint origin = Control.ClientToScreen({-client.X, -client.Y});
    return Bounds(origin.X, origin.Y, Control.GetWidth(), Control.GetHeight());
}

// Null when the control has no parent or an ordinary one, which means it is not floating.
TFloatingHost* FloatingHostOf(TControl& Control) { return dynamic_cast<TFloatingHost*>(Control.GetParent()); }

// The host is a component of the control it carries, so floating the same control again reuses it.
TFloatingHost& FindOrMakeHost(TWinControl& Control)
{
    for (int32_t i = 0; i < Control.GetComponentCount(); ++i)
        if (auto* host = dynamic_cast<TFloatingHost*>(Control.GetComponent(i)))
            return *host;
    return *new TFloatingHost(&Control);
}

void FloatOnDesktop(TWinControl& Control)
{
    if (FloatingHostOf(Control))
        return;
    // Visibility and screen position are read before the move, because both depend on the parent
    // that the control is about to leave.
    bool shown = Control.GetShowing();
    TPoint corner = ScreenBoundsOf(Control).TopLeft();
    TFloatingHost& host = FindOrMakeHost(Control);
    // Comes before SetParent, after which GetParent would return the host itself.
    host.SetOpener(Control.GetParent());
    Control.SetParent(&host);
    host.SetBounds(host.GetLeft(), host.GetTop(), Control.GetWidth(), Control.GetHeight());
    Control.SetBounds(0, 0, Control.GetWidth(), Control.GetHeight());
    if (shown)
        host.Popup(corner);
}

} // namespace

void InstallInputPreview(IInputPreview& Preview)
{
    // Installing again keeps the preview's old place in the order; it does not become the latest.
    if (!Installed(&Preview))
        Previews().push_back(&Preview);
}

void RemoveInputPreview(IInputPreview& Preview)
{
    auto& list = Previews();
    list.erase(std::remove(list.begin(), list.end(), &Preview), list.end());
}

bool PreviewInput(TCustomForm& Window, const TInputEvent& Event)
{
    // A preview may remove others (closing their pop-ups): each is asked only while installed.
    std::vector<IInputPreview*> list = Previews();
    // The first preview that returns true ends the search. The loop runs over a copy, so a preview
    // installed along the way waits for the next event.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (Installed(*it) && (*it)->PreviewInput(Window, Event))
            return true;
    return false;
}

void CancelInputPreviews()
{
    // A copy, since cancelling a preview may take it, or others, out of the installed list.
    std::vector<IInputPreview*> list = Previews();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (Installed(*it))
            (*it)->CancelPreview();
}

TPopupWindow::TPopupWindow(TComponent* AOwner) : TCustomForm(AOwner) {}

// The list holds plain pointers, so a pop-up destroyed while shown has to leave it here.
TPopupWindow::~TPopupWindow() { RemoveInputPreview(*this); }

void TPopupWindow::SetOpener(TControl* Value) { SetReference(Opener, Value); }

void TPopupWindow::Notification(TComponent* AComponent, TOperation Operation)
{
    // Without this, GetOwnerForm and Dismiss would go on using a destroyed control.
    if (Operation == opRemove && AComponent == Opener)
        Opener = nullptr;
    TCustomForm::Notification(AComponent, Operation);
}

TCustomForm* TPopupWindow::GetOwnerForm() const
{
    // The active form stands in only when there is no opener; an opener without a form yields
    // null. The pop-up itself is ruled out, as HandleInput would otherwise pass keys to itself
    // without end.
    TCustomForm* form = Opener ? Opener->GetParentForm() : Screen->GetActiveForm();
    return form == this ? nullptr : form;
}

void TPopupWindow::Popup(TPoint ScreenPoint)
{
    SetBounds(ScreenPoint.X, ScreenPoint.Y, GetWidth(), GetHeight());
    Show();
}

void TPopupWindow::CreateNativeWindow(TBackend& Backend)
{
    TCustomForm* owner = GetOwnerForm();
    Backend.CreatePopupWindow(GetHandle(), owner ? owner->GetHandle() : 0, GetBoundsRect());
}

void TPopupWindow::CMVisibleChanged(TMessage& Message)
{
    // Read before the inherited handling, which may change the active form, and put back after it.
    // If the pop-up itself was active, no form is active afterwards.
    TCustomForm* active = Screen->GetActiveForm();
    TCustomForm::CMVisibleChanged(Message);
    Screen->SetActiveForm(active == this ? nullptr : active);
    if (GetVisible())
        InstallInputPreview(*this);
    else
        RemoveInputPreview(*this);
}

void TPopupWindow::HandleInput(const TInputEvent& Event)
{
    switch (Event.Kind) {
    case ikKeyDown:
    case ikKeyUp:
    case ikChar:
        // Without an owner form the key is dropped.
        if (TCustomForm* owner = GetOwnerForm())
            owner->HandleInput(Event);
        break;
    case ikActivate:
    case ikMove: break; // only the program places a pop-up; a late echo of a move would undo one
    default: TCustomForm::HandleInput(Event); break;
    }
}

TRect TPopupWindow::OpenerRectOn(const TCustomForm& Window) const
{
    if (!Opener || Opener->GetParentForm() != &Window || !Opener->GetShowing())
        return {};
    return ScreenBoundsOf(*Opener);
}

// Escape is tested before the window, so it closes the pop-up wherever the key arrives. Beyond
// that, just mouse presses outside this pop-up matter; everything else goes on to its window.
bool TPopupWindow::PreviewInput(TCustomForm& Window, const TInputEvent& Event)
{
    if (Event.Kind == ikKeyDown && Event.Key == VK_ESCAPE) {
        Dismiss(0);
        return true;
    }
    if (Event.Kind != ikMouseDown || &Window == this)
        return false;
    // A press on another open pop-up is that one's; one on the opener is the opener's to judge.
    if (dynamic_cast<TPopupWindow*>(&Window) && Window.GetVisible())
        return false;
    // Both sides are in screen pixels. With no opener on that window the rectangle is empty,
    // contains no point, and the press dismisses.
    if (OpenerRectOn(Window).Contains(Window.SurfaceToScreen(Event.Pos)))
        return false;
    Dismiss(Window.GetHandle());
    return true;
}

void TPopupWindow::Dismiss(HWND Cause)
{
    // The opener may free this pop-up while it handles the cancel: look again by handle.
    HWND self = GetHandle();
    if (TControl* capture = GetCaptureControl())
        capture->Perform(WM_CANCELMODE, 0, 0);
    if (Opener)
        Opener->Perform(CM_CANCELMODE, 0, Cause);
    // The handle lookup has to come first: if the pop-up was freed, GetVisible would read a dead
    // object.
    if (FindWindowTarget(self) == static_cast<IWindowTarget*>(this) && GetVisible())
        Hide();
}

HWND SetParent(HWND Child, HWND NewParent)
{
    auto* control = dynamic_cast<TWinControl*>(FindWindowTarget(Child));
    if (!control)
        return 0;
    TWinControl* old = control->GetParent();
    // Taken before the control moves. A result of 0 may mean an unknown child, an unknown new
    // parent or no former parent.
    HWND oldHandle = old ? old->GetHandle() : 0;
    if (NewParent == 0) {
        if (old)
            FloatOnDesktop(*control);
        return oldHandle;
    }
    auto* parent = dynamic_cast<TWinControl*>(FindWindowTarget(NewParent));
    if (!parent)
        return 0;
    control->SetParent(parent);
    return oldHandle;
}

bool SetWindowPos(HWND hWnd, HWND InsertAfter, int32_t X, int32_t Y, int32_t cx, int32_t cy, uint32_t Flags)
{
    auto* control = dynamic_cast<TWinControl*>(FindWindowTarget(hWnd));
    if (!control)
        return false;
    TCustomForm* active = Screen->GetActiveForm();
    TFloatingHost* host = FloatingHostOf(*control);
    // The size is set first, because the pop-up takes its size from the control further down.
    if (!(Flags & SWP_NOSIZE))
        control->SetBounds(control->GetLeft(), control->GetTop(), cx, cy);
    // A floating control fills its pop-up, which is what moves on the screen.
    TControl& window = host ? static_cast<TControl&>(*host) : *control;
    TPoint at = Flags & SWP_NOMOVE ? TPoint{window.GetLeft(), window.GetTop()} : TPoint{X, Y};
    window.SetBounds(at.X, at.Y, control->GetWidth(), control->GetHeight());
    // Moves the control back to its pop-up's corner, since the screen position belongs to the
    // pop-up.
    if (host)
        control->SetBounds(0, 0, control->GetWidth(), control->GetHeight());
    if (!(Flags & SWP_NOZORDER)) {
        // Any other value, HWND_NOTOPMOST included, leaves the order as it is.
        if (InsertAfter == HWND_BOTTOM)
            window.SendToBack();
        else if (InsertAfter == HWND_TOP || InsertAfter == HWND_TOPMOST)
            window.BringToFront();
    }
    // The control is shown before its pop-up and hidden after it, so the pop-up is never told to
    // show without its content. With both flags set, hiding comes last and wins.
    if (Flags & SWP_SHOWWINDOW) {
        control->Show();
        window.Show();
    }
    if (Flags & SWP_HIDEWINDOW) {
        window.Hide();
        control->Hide();
    }
    if (Flags & SWP_NOACTIVATE)
        Screen->SetActiveForm(active);
    return true;
}

} // namespace platform
