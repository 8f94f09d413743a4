/*
 * Plays a fixed series of keys, clicks and a drag into the editor form. The helpers turn a grid
 * pixel, list row or pen number into a point within its control, measured from the controls'
 * current sizes.
 */
#include <examples/tile-editor/Session.h>

#include <examples/tile-editor/EditorForm.h>
#include <examples/tile-editor/PenPanel.h>

#include <pixlark/gbpgrd.h>
#include <pixlark/gbtlst.h>
#include <platform/ui/InputScript.h>
#include <platform/ui/Messages.h>

namespace tile_editor {

namespace {

// The centre of tile pixel (x, y) on the grid.
platform::TPoint GridSquare(TEditorForm& form, int32_t x, int32_t y)
{
    // With 10-pixel squares, column 5 gives 5 * 10 + 5 = 55.
    const int32_t ps = form.GetGrid().GetPixelSize();
    return {x * ps + ps / 2, y * ps + ps / 2};
}

platform::TPoint ListRow(TEditorForm& form, int32_t row)
{
    // The row is counted from the top of the list, and the tile count must not be zero.
    const int32_t rh = form.GetList().GetHeight() / form.GetList().GetTileCount();
    return {30, row * rh + rh / 2};
}

platform::TPoint Swatch(int32_t value) { return {1 + value * (SwatchSize + 1) + SwatchSize / 2, 1 + SwatchSize / 2}; }

} // namespace

void RunScriptedSession(TEditorForm& Form)
{
    platform::TInputScript s(Form);
    s.Key('3');
    s.Key('S');
    s.Key('S');
    // Selecting tile 1 comes first because the colour-set key, the painting and the bookmark act
    // on the selected tile.
    s.Click(Form.GetList(), ListRow(Form, 1));
    s.Key('C');
    s.Drag(Form.GetGrid(), GridSquare(Form, 0, 2), GridSquare(Form, 15, 2), 15);
    // The right pen must be picked before the right click on the grid, which paints with it.
    s.Click(Form.GetPens(), Swatch(1), platform::mbRight);
    s.Click(Form.GetGrid(), GridSquare(Form, 5, 5), platform::mbRight);
    s.Key('B');
    s.Key(platform::VK_UP);
    s.Key('C');
    s.Key('C');
    s.Key('B');
}

} // namespace tile_editor
