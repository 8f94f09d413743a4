#include <examples/tile-editor/Session.h>

#include <examples/tile-editor/EditorForm.h>
#include <examples/tile-editor/PenPanel.h>

#include <pixlark/gbpgrd.h>
#include <pixlark/gbtlst.h>
#include <platform/ui/Application.h>
#include <platform/ui/Backend.h>
#include <platform/ui/Messages.h>

namespace tile_editor {

namespace {

class TScript {
public:
    explicit TScript(TEditorForm& AForm) : Form(AForm) {}

    // Presses and releases `button` at `point` (client pixels of `control`).
    void Click(platform::TControl& control, platform::TPoint point, platform::TMouseButton button = platform::mbLeft)
    {
        const platform::TPoint at = FormPoint(control, point);
        Send(platform::ikMouseMove, at, button, 0);
        Send(platform::ikMouseDown, at, button, 0);
        Send(platform::ikMouseUp, at, button, ButtonState(button));
    }

    // Holds `button` down from `from` to `to` (client pixels of `control`) in `steps` moves.
    void Drag(platform::TControl& control, platform::TPoint from, platform::TPoint to, int32_t steps,
              platform::TMouseButton button = platform::mbLeft)
    {
        const platform::TPoint start = FormPoint(control, from);
        Send(platform::ikMouseMove, start, button, 0);
        Send(platform::ikMouseDown, start, button, 0);
        for (int32_t i = 1; i <= steps; ++i) {
            const platform::TPoint at =
                FormPoint(control, {from.X + (to.X - from.X) * i / steps, from.Y + (to.Y - from.Y) * i / steps});
            Send(platform::ikMouseMove, at, button, ButtonState(button));
        }
        Send(platform::ikMouseUp, FormPoint(control, to), button, ButtonState(button));
    }

    void Key(uint16_t key)
    {
        platform::TInputEvent event;
        event.Window = Form.GetHandle();
        event.Kind = platform::ikKeyDown;
        event.Key = key;
        Dispatch(event);
        event.Kind = platform::ikKeyUp;
        Dispatch(event);
    }

private:
    static platform::TShiftState ButtonState(platform::TMouseButton button)
    {
        return button == platform::mbLeft    ? platform::ssLeft
               : button == platform::mbRight ? platform::ssRight
                                             : platform::ssMiddle;
    }

    platform::TPoint FormPoint(platform::TControl& control, platform::TPoint point) const
    {
        return Form.ScreenToClient(control.ClientToScreen(point));
    }

    void Send(platform::TInputKind kind, platform::TPoint at, platform::TMouseButton button, platform::TShiftState held)
    {
        platform::TInputEvent event;
        event.Window = Form.GetHandle();
        event.Kind = kind;
        event.Pos = at;
        event.Button = button;
        event.Shift = held;
        Dispatch(event);
    }

    static void Dispatch(const platform::TInputEvent& event)
    {
        platform::DispatchInput(event);
        platform::Application->ProcessMessages();
    }

    TEditorForm& Form;
};

// The centre of tile pixel (x, y) on the grid.
platform::TPoint GridSquare(TEditorForm& form, int32_t x, int32_t y)
{
    const int32_t ps = form.GetGrid().GetPixelSize();
    return {x * ps + ps / 2, y * ps + ps / 2};
}

platform::TPoint ListRow(TEditorForm& form, int32_t row)
{
    const int32_t rh = form.GetList().GetHeight() / form.GetList().GetTileCount();
    return {30, row * rh + rh / 2};
}

platform::TPoint Swatch(int32_t value) { return {1 + value * (SwatchSize + 1) + SwatchSize / 2, 1 + SwatchSize / 2}; }

} // namespace

void RunScriptedSession(TEditorForm& Form)
{
    TScript s(Form);
    s.Key('3');
    s.Key('S');
    s.Key('S');
    s.Click(Form.GetList(), ListRow(Form, 1));
    s.Key('C');
    s.Drag(Form.GetGrid(), GridSquare(Form, 0, 2), GridSquare(Form, 15, 2), 15);
    s.Click(Form.GetPens(), Swatch(1), platform::mbRight);
    s.Click(Form.GetGrid(), GridSquare(Form, 5, 5), platform::mbRight);
    s.Key('B');
    s.Key(platform::VK_UP);
    s.Key('C');
    s.Key('C');
    s.Key('B');
}

} // namespace tile_editor
