/*
 * Turns scripted actions into input events for one form. Mouse actions convert their points with
 * FormPoint and go through Send; Key and Type build their events themselves. All end in Dispatch,
 * which runs the message loop before it returns, so a later event meets the form as the earlier
 * ones left it.
 */
#include <platform/ui/InputScript.h>

#include <platform/ui/Application.h>

namespace platform {

namespace {

TShiftState ButtonState(TMouseButton button)
{
    return button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle;
}

} // namespace

void TInputScript::MouseMove(TControl& Control, TPoint Point, TShiftState Held)
{
    Send(ikMouseMove, FormPoint(Control, Point), mbLeft, Held);
}

void TInputScript::Click(TControl& Control, TPoint Point, TMouseButton Button)
{
    const TPoint at = FormPoint(Control, Point);
    Send(ikMouseMove, at, Button, 0);
    Send(ikMouseDown, at, Button, 0);
    // The release still counts the button as held, while the press before it does not.
    Send(ikMouseUp, at, Button, ButtonState(Button));
}

void TInputScript::Drag(TControl& Control, TPoint From, TPoint To, int32_t Steps, TMouseButton Button)
{
    const TPoint start = FormPoint(Control, From);
    Send(ikMouseMove, start, Button, 0);
    Send(ikMouseDown, start, Button, 0);
    for (int32_t i = 1; i <= Steps; ++i) {
        // Multiplying before dividing spreads the rounding: from 10 to 20 in 4 steps gives 12, 15,
        // 17 and 20, ending exactly on To. With Steps at 0 the loop, and so the division, is
        // skipped. The point is converted anew each time, because handling a move may shift the
        // control.
        const TPoint at =
            FormPoint(Control, {From.X + (To.X - From.X) * i / Steps, From.Y + (To.Y - From.Y) * i / Steps});
        Send(ikMouseMove, at, Button, ButtonState(Button));
    }
    Send(ikMouseUp, FormPoint(Control, To), Button, ButtonState(Button));
}

void TInputScript::Wheel(TControl& Control, TPoint Point, int32_t Delta)
{
    const TPoint at = FormPoint(Control, Point);
    Send(ikMouseMove, at, mbLeft, 0);
    Send(ikMouseWheel, at, mbLeft, 0, Delta);
}

void TInputScript::Key(uint16_t VirtualKey)
{
    TInputEvent event;
    event.Window = Form.GetHandle();
    event.Kind = ikKeyDown;
    event.Key = VirtualKey;
    Dispatch(event);
    event.Kind = ikKeyUp;
    Dispatch(event);
}

void TInputScript::Type(char Ch)
{
    TInputEvent event;
    event.Window = Form.GetHandle();
    event.Kind = ikChar;
    // Through uint8_t, a character above 127 stays positive where char is signed.
    event.Char = static_cast<uint8_t>(Ch);
    Dispatch(event);
}

// Input comes in the window's pixels, which begin above the menu bar (not at the client area).
TPoint TInputScript::FormPoint(TControl& Control, TPoint Point) const
{
    const TPoint screen = Control.ClientToScreen(Point);
    // With the form at (100, 50), the screen point (130, 90) becomes (30, 40).
    return {screen.X - Form.GetLeft(), screen.Y - Form.GetTop()};
}

void TInputScript::Send(TInputKind Kind, TPoint At, TMouseButton Button, TShiftState Held, int32_t Delta)
{
    TInputEvent event;
    event.Window = Form.GetHandle();
    event.Kind = Kind;
    event.Pos = At;
    event.Button = Button;
    event.Shift = Held;
    event.WheelDelta = Delta;
    Dispatch(event);
}

void TInputScript::Dispatch(const TInputEvent& Event)
{
    DispatchInput(Event);
    Application->ProcessMessages();
}

} // namespace platform
