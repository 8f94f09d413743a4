#include <platform/ui/InputScript.h>

#include <platform/ui/Application.h>
#include <platform/ui/Form.h>

namespace platform {

namespace {

TShiftState ButtonState(TMouseButton button)
{
    return button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle;
}

} // namespace

TPoint TInputScript::FormPoint(TControl& control, TPoint point) const
{
    return Form.ScreenToClient(control.ClientToScreen(point));
}

void TInputScript::Dispatch(const TInputEvent& event)
{
    DispatchInput(event);
    Application->ProcessMessages();
}

void TInputScript::Mouse(TInputKind kind, TPoint at, TMouseButton button, TShiftState held)
{
    TInputEvent event;
    event.Window = Form.GetHandle();
    event.Kind = kind;
    event.Pos = at;
    event.Button = button;
    event.Shift = held;
    Dispatch(event);
}

void TInputScript::MouseMove(TControl& control, TPoint point, TShiftState held)
{
    Mouse(ikMouseMove, FormPoint(control, point), mbLeft, held);
}

void TInputScript::Click(TControl& control, TPoint point, TMouseButton button)
{
    const TPoint at = FormPoint(control, point);
    Mouse(ikMouseMove, at, button, 0);
    Mouse(ikMouseDown, at, button, 0);
    Mouse(ikMouseUp, at, button, ButtonState(button));
}

void TInputScript::Drag(TControl& control, TPoint from, TPoint to, int32_t steps, TMouseButton button)
{
    const TPoint start = FormPoint(control, from);
    Mouse(ikMouseMove, start, button, 0);
    Mouse(ikMouseDown, start, button, 0);
    for (int32_t i = 1; i <= steps; ++i) {
        const TPoint p{from.X + (to.X - from.X) * i / steps, from.Y + (to.Y - from.Y) * i / steps};
        Mouse(ikMouseMove, FormPoint(control, p), button, ButtonState(button));
    }
    Mouse(ikMouseUp, FormPoint(control, to), button, ButtonState(button));
}

void TInputScript::Key(uint16_t key)
{
    TInputEvent event;
    event.Window = Form.GetHandle();
    event.Kind = ikKeyDown;
    event.Key = key;
    Dispatch(event);
    event.Kind = ikKeyUp;
    Dispatch(event);
}

void TInputScript::Type(char ch)
{
    TInputEvent event;
    event.Window = Form.GetHandle();
    event.Kind = ikChar;
    event.Char = static_cast<uint8_t>(ch);
    Dispatch(event);
}

} // namespace platform
