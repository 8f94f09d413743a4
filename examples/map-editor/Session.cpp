#include <examples/map-editor/Session.h>

#include <examples/map-editor/MapForm.h>

#include <pixlark/GBPropEdit.h>
#include <pixlark/MapGrid.h>
#include <pixlark/gbtlst.h>
#include <platform/ui/Edit.h>
#include <platform/ui/InputScript.h>
#include <platform/ui/Messages.h>

namespace map_editor {

platform::TPoint TileRow(TMapForm& Form, int32_t N)
{
    pixlark::TGBTileList& list = Form.GetList();
    const int32_t rh = list.GetHeight() / list.GetTileCount();
    return {30, (N - list.GetTopTile()) * rh + rh / 2};
}

namespace {

// Puts tile n at (column, row) with a click and, with the pointer still there, gives it keys.
void PutTile(platform::TInputScript& s, TMapForm& form, int32_t n, int32_t column, int32_t row,
             std::initializer_list<uint16_t> keys)
{
    s.Click(form.GetList(), TileRow(form, n));
    s.Click(form.GetGrid(), form.CellCentre(column, row));
    for (uint16_t key : keys)
        s.Key(key);
}

} // namespace

void RunScriptedSession(TMapForm& Form)
{
    platform::TInputScript s(Form);
    s.Click(Form.GetList(), TileRow(Form, 6));
    s.Drag(Form.GetGrid(), Form.CellCentre(2, 2), Form.CellCentre(6, 4), 4);
    PutTile(s, Form, 8, 8, 1, {'X'});
    PutTile(s, Form, 8, 9, 1, {'Y'});
    PutTile(s, Form, 11, 11, 1, {'P', 'P'});
    s.Key('G');
    s.Key('D');
    s.Type('+');
    s.Click(Form.GetGrid(), Form.CellCentre(4, 3), platform::mbRight);
    // Its first property's value, typed into the first strip's box.
    pixlark::TGBPropEdit& strip = Form.GetStrip(0);
    s.Click(strip.GetEdit(), {strip.GetEdit().GetWidth() / 2, strip.GetEdit().GetHeight() / 2});
    s.Key(platform::VK_END);
    s.Type('\b');
    s.Type('3');
}

} // namespace map_editor
