#include <platform/ui/Application.h>
#include <platform/ui/Control.h>
#include <platform/ui/HintTracker.h>
#include <platform/ui/HintWindow.h>
#include <platform/ui/Screen.h>
#include <platform/ui/System.h>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// How far below the pointer's hot spot a hint goes: the height of the arrow.
constexpr int32_t CursorHeight = 20;

// The hint a control shows: its own, or the nearest parent's when its own is empty.
std::string HintOf(const TControl& Control)
{
    for (const TControl* c = &Control; c; c = c->GetParent())
        if (!c->Hint.empty())
            return GetShortHint(c->Hint);
    return {};
}

} // namespace

std::string GetShortHint(const std::string& Hint) { return Hint.substr(0, Hint.find('|')); }

THintTracker::THintTracker(TComponent* AOwner) : TComponent(AOwner) {}

THintTracker::~THintTracker()
{
    Destroying();
    if (Application)
        Application->CancelWake(this);
}

void THintTracker::MouseMoved(TControl* Under, TPoint ScreenPos, TShiftState Shift)
{
    if (Shift & (ssLeft | ssRight | ssMiddle))
        return;
    CursorPos = ScreenPos;
    TControl* hinted = Under && ShowHint && Under->GetShowHint() && !HintOf(*Under).empty() ? Under : nullptr;
    if (hinted != Control) {
        const bool wasShowing = Showing();
        HideWindow();
        SetControl(hinted);
        Cancelled = false;
        if (hinted)
            ScheduleShow(wasShowing ? HintShortPause : HintPause);
        else
            Application->CancelWake(this);
        return;
    }
    // The pointer must rest: every move over the control starts the pause again.
    if (Control && !Cancelled && !Showing())
        ScheduleShow(HintPause);
}

bool THintTracker::Showing() const { return Window && Window->GetVisible(); }

void THintTracker::CancelHint()
{
    HideWindow();
    Cancelled = true;
    Application->CancelWake(this);
}

void THintTracker::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == Window)
        Window = nullptr;
    if (AComponent == Control) {
        Control = nullptr;
        HideWindow();
        Application->CancelWake(this);
    }
}

void THintTracker::SetControl(TControl* Value)
{
    if (Control)
        Control->RemoveFreeNotification(*this);
    Control = Value;
    if (Value)
        Value->FreeNotification(*this);
}

void THintTracker::ScheduleShow(int32_t Pause)
{
    Application->WakeAt(this, GetTickCount() + static_cast<uint32_t>(std::max(Pause, 0)), [this] { ShowNow(); });
}

void THintTracker::ShowNow()
{
    if (!Control || Cancelled || !Control->GetShowing())
        return;
    const std::string text = HintOf(*Control);
    if (!Window)
        Window = new THintWindow(this);
    TRect r = Window->CalcHintRect(Screen->GetWidth(), text);
    OffsetRect(r, CursorPos.X, CursorPos.Y + CursorHeight);
    Window->ActivateHint(r, text);
    Application->WakeAt(this, GetTickCount() + static_cast<uint32_t>(std::max(HintHidePause, 0)),
                        [this] { CancelHint(); });
}

void THintTracker::HideWindow()
{
    // Freed by the loop, not here: the input that hides it may be on its way through it.
    if (THintWindow* window = std::exchange(Window, nullptr))
        Application->ReleaseForm(*window);
}

} // namespace platform
