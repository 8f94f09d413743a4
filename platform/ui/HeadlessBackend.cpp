// The headless backend.
//
// Supports: top-level windows and pop-up windows (marked as such, with their owner) as surfaces
// in memory (create, show, hide, caption, move, resize), each keeping the pixels last presented
// so a test can read or save what a person would see; input injected as the window system's
// events (mouse moves, buttons, double clicks, the wheel, keys with characters), queued and
// dispatched one per turn of the loop through the same path as a real backend's; the loop's
// event sources, waited on while no input is queued; the pointer position that the injected
// events imply; a clipboard of text that lives in this process; a test's hooks for a wait with no input queued (OnWait) and for answering
// message boxes (OnMessageBox).
//
// Lacks: a screen of its own (nothing is shown), native cursors (the cursor is only recorded),
// a clipboard shared with other processes, input methods, window decorations.

#include <platform/ui/Form.h>
#include <platform/ui/HeadlessBackend.h>
#include <platform/ui/Screen.h>

#include <algorithm>

namespace platform {

void THeadlessBackend::CreateNativeWindow(HWND Window, const std::string& Caption, const TRect& ScreenBounds)
{
    TWindow& w = Windows[Window];
    w.Caption = Caption;
    w.Bounds = ScreenBounds;
    w.Shown.Resize(ScreenBounds.Width(), ScreenBounds.Height());
}

void THeadlessBackend::CreatePopupWindow(HWND Window, HWND Owner, const TRect& ScreenBounds)
{
    CreateNativeWindow(Window, "", ScreenBounds);
    Windows[Window].Popup = true;
    Windows[Window].Owner = Owner;
}

void THeadlessBackend::DestroyNativeWindow(HWND Window)
{
    Windows.erase(Window);
    if (Capture == Window)
        Capture = 0;
    Pending.erase(
        std::remove_if(Pending.begin(), Pending.end(), [Window](const TInputEvent& e) { return e.Window == Window; }),
        Pending.end());
}

void THeadlessBackend::ShowNativeWindow(HWND Window, bool Visible)
{
    if (auto it = Windows.find(Window); it != Windows.end())
        it->second.Visible = Visible;
}

void THeadlessBackend::SetNativeCaption(HWND Window, const std::string& Caption)
{
    if (auto it = Windows.find(Window); it != Windows.end())
        it->second.Caption = Caption;
}

void THeadlessBackend::SetNativeBounds(HWND Window, const TRect& ScreenBounds)
{
    if (auto it = Windows.find(Window); it != Windows.end())
        it->second.Bounds = ScreenBounds;
}

void THeadlessBackend::Present(HWND Window, const TSurface& Surface, const TRect& Dirty)
{
    auto it = Windows.find(Window);
    if (it == Windows.end())
        return;
    TSurface& shown = it->second.Shown;
    if (shown.Width != Surface.Width || shown.Height != Surface.Height)
        shown.Resize(Surface.Width, Surface.Height);
    TRect r = Intersect(Dirty, Surface.BoundsRect());
    for (int32_t y = r.Top; y < r.Bottom; ++y)
        std::copy(Surface.Row(y) + r.Left, Surface.Row(y) + r.Right, shown.Row(y) + r.Left);
}

void THeadlessBackend::Inject(const TInputEvent& Event) { Pending.push_back(Event); }

bool THeadlessBackend::ProcessNativeEvents(int32_t TimeoutMs, TEventSources& Sources)
{
    bool any = Sources.Wait(0);
    if (Pending.empty() && !any && TimeoutMs != 0) {
        if (OnWait) {
            // A copy runs: the hook may replace or clear itself.
            std::function<void()> wait = OnWait;
            wait();
            return true;
        }
        if (Sources.Empty() && CloseActiveForm())
            return true;
        any = Sources.Wait(TimeoutMs);
    }
    if (!Pending.empty()) {
        TInputEvent e = Pending.front();
        Pending.pop_front();
        if (auto it = Windows.find(e.Window); it != Windows.end())
            CursorPos = {it->second.Bounds.Left + e.Pos.X, it->second.Bounds.Top + e.Pos.Y};
        DispatchInput(e);
        any = true;
    }
    return any;
}

bool THeadlessBackend::CloseActiveForm()
{
    TCustomForm* form = Screen->GetActiveForm();
    if (!form || !FindWindow(form->GetHandle()))
        return false;
    TInputEvent close;
    close.Kind = ikClose;
    close.Window = form->GetHandle();
    DispatchInput(close);
    return true;
}

const THeadlessBackend::TWindow* THeadlessBackend::FindWindow(HWND Window) const
{
    auto it = Windows.find(Window);
    return it == Windows.end() ? nullptr : &it->second;
}

} // namespace platform
