// TInputScript: input for one form as a person would give it, fed through the path a backend's
// events take (DispatchInput) and handled at once, so that every control reacts exactly as to
// real input. For the scripted sessions of programs that run without a display.
#pragma once

#include <platform/base/Types.h>
#include <platform/ui/Backend.h>
#include <platform/ui/Input.h>

#include <cstdint>

namespace platform {

class TControl;
class TCustomForm;

class TInputScript {
public:
    explicit TInputScript(TCustomForm& AForm) : Form(AForm) {}

    // Points are client pixels of `control`, which must be on the form.
    // The pointer moves to `point` with the buttons `held` down.
    void MouseMove(TControl& control, TPoint point, TShiftState held = 0);
    // Moves there, presses and releases `button`.
    void Click(TControl& control, TPoint point, TMouseButton button = mbLeft);
    // Holds `button` down from `from` to `to` in `steps` even moves.
    void Drag(TControl& control, TPoint from, TPoint to, int32_t steps, TMouseButton button = mbLeft);
    // Presses and releases the key with virtual-key code `key`.
    void Key(uint16_t key);
    // Types the character `ch`, as a key the backend has no virtual key for ('+', '-').
    void Type(char ch);

private:
    TPoint FormPoint(TControl& control, TPoint point) const;
    void Mouse(TInputKind kind, TPoint at, TMouseButton button, TShiftState held);
    static void Dispatch(const TInputEvent& event);

    TCustomForm& Form;
};

} // namespace platform
