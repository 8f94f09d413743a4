/*
 * Replays a fixed run of clicks, keys and wheel turns through one input script. The order matters,
 * since the byte reached depends on the block shape in force at each step.
 */
#include <examples/rom-browser/Session.h>

#include <examples/rom-browser/BrowserForm.h>

#include <pixlark/GBCartList.h>
#include <pixlark/ROMGrid.h>
#include <platform/ui/InputScript.h>
#include <platform/ui/Messages.h>

namespace rom_browser {

namespace {

// The middle of line `Line` of the list.
platform::TPoint ListLine(TBrowserForm& form, int32_t Line)
{
    const int32_t pitch = 4 - form.GetList().GetFont().GetHeight();
    return {60, 1 + Line * pitch + pitch / 2};
}

} // namespace

void RunScriptedSession(TBrowserForm& Form)
{
    platform::TInputScript s(Form);
    s.Click(Form.GetList(), ListLine(Form, 3));
    s.Click(Form.GetList(), ListLine(Form, 1));
    s.Key(platform::VK_DOWN);
    s.Key(platform::VK_UP);
    // From byte 0 the steps reach 48, 64 (PageDown), 128 (two 32-byte blocks), 160 (wheel), 176
    // (arrow), 208 (page area) and 192 (Left).
    for (int32_t i = 0; i < 3; ++i)
        s.Key(platform::VK_RIGHT);
    s.Key(platform::VK_NEXT);
    s.Key('B');
    s.Key(platform::VK_NEXT);
    s.Key(platform::VK_NEXT);
    pixlark::TROMGrid& grid = Form.GetGrid();
    s.Wheel(grid, {grid.GetWidth() / 2, grid.GetHeight() / 2}, -120);
    platform::TScrollBar& bar = Form.GetBar();
    s.Click(bar, {bar.GetWidth() / 2, bar.GetHeight() - 2});
    s.Click(bar, {bar.GetWidth() / 2, bar.GetHeight() - bar.GetWidth() - 4});
    s.Key('B');
    s.Key(platform::VK_LEFT);
}

} // namespace rom_browser
