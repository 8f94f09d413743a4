// TInputScript: input a program gives its own form as a person would, fed through the path a
// backend's events take (DispatchInput), each event followed by the message loop's handling of
// it, so every control reacts exactly as to real input. For scripted sessions: demonstrations
// and screenshots on machines without a display.
#pragma once

#include <platform/ui/Backend.h>
#include <platform/ui/Form.h>

#include <cstdint>

namespace platform {

class TInputScript {
public:
    // Form must outlive the script.
    explicit TInputScript(TCustomForm& Form) : Form(Form) {}

    // Points are client pixels of Control, which must be on Form.
    // Moves the pointer there with the buttons Held down.
    void MouseMove(TControl& Control, TPoint Point, TShiftState Held = 0);
    // Moves there, presses and releases Button.
    void Click(TControl& Control, TPoint Point, TMouseButton Button = mbLeft);
    // Presses Button at From, moves in Steps even steps to To with it held, releases it there.
    void Drag(TControl& Control, TPoint From, TPoint To, int32_t Steps, TMouseButton Button = mbLeft);
    // Turns the wheel over Point by Delta (120 a notch, positive away from the user).
    void Wheel(TControl& Control, TPoint Point, int32_t Delta);
    // Presses and releases the key (a virtual key code), typing no character.
    void Key(uint16_t VirtualKey);
    // Types the character Ch alone, as for a key without a virtual key code ('+', '-').
    void Type(char Ch);

private:
    TPoint FormPoint(TControl& Control, TPoint Point) const;
    void Send(TInputKind Kind, TPoint At, TMouseButton Button, TShiftState Held, int32_t Delta = 0);
    static void Dispatch(const TInputEvent& Event);

    TCustomForm& Form;
};

} // namespace platform
