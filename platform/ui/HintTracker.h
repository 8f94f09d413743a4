// THintTracker: when the application shows hints. When the pointer has rested over a control
// with a hint for HintPause, the hint shows in a THintWindow below the pointer for HintHidePause;
// moving on to another control with a hint shows that one after HintShortPause. A press, the
// wheel, a key or the pointer leaving the window hides the hint, and the control under the
// pointer shows none until the pointer goes to another. Forms tell the tracker about their
// input; it times itself with the message loop's wake-ups, so nothing happens between turns of
// the loop.
#pragma once

#include <platform/base/Component.h>
#include <platform/base/Types.h>
#include <platform/ui/Input.h>

#include <cstdint>
#include <string>

namespace platform {

class TControl;
class THintWindow;

// The part of a hint before its first "|" (the rest is the long form, for status lines).
std::string GetShortHint(const std::string& Hint);

// The application's tracker is Application->GetHintTracker().
class THintTracker : public TComponent {
public:
    explicit THintTracker(TComponent* AOwner);
    ~THintTracker() override;

    bool ShowHint = true; // off: no hints at all
    int32_t HintPause = 500; // milliseconds the pointer rests before a hint shows
    int32_t HintShortPause = 50; // ... when it comes from a control whose hint was showing
    int32_t HintHidePause = 2500; // milliseconds a hint stays

    // The pointer moved over Control (nullptr: over no control, or out of the window) at
    // ScreenPos with the mouse buttons of Shift held (moves with a button held change nothing).
    void MouseMoved(TControl* Control, TPoint ScreenPos, TShiftState Shift);
    // Hides the hint; the control under the pointer shows none until the pointer leaves it.
    void CancelHint();

    // The window of the hint showing now, nullptr while none shows.
    THintWindow* GetHintWindow() const { return Showing() ? Window : nullptr; }
    // The control under the pointer whose hint shows or is due; nullptr for none.
    TControl* GetHintControl() const { return Control; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool Showing() const;
    void SetControl(TControl* Value);
    void ScheduleShow(int32_t Pause);
    void ShowNow();
    void HideWindow();

    TControl* Control = nullptr; // watched with FreeNotification
    TPoint CursorPos;
    bool Cancelled = false;
    THintWindow* Window = nullptr; // owned; freed by the loop once the hint hides
};

} // namespace platform
