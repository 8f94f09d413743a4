// The pen chooser of the tile editor: the four colours of the edited tile's colour set in the
// current colour mode. A left click picks the left button's pixel value, a right click the
// right button's; the swatches say which is which with an "L" and an "R".
#pragma once

#include <pixlark/gbconst.h>
#include <platform/ui/CustomControl.h>

#include <cstdint>

namespace tile_editor {

class TPenPanel : public platform::TCustomControl {
public:
    explicit TPenPanel(platform::TComponent* AOwner);

    // The tile whose colour set the swatches show (not owned; nullptr shows set 0).
    const pixlark::TGBTile* Tile = nullptr;
    uint8_t LeftValue = 3; // pixel value the left button paints
    uint8_t RightValue = 0; // pixel value the right button paints

    void Paint() override;

protected:
    void MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, int32_t X, int32_t Y) override;

private:
    void DrawSwatch(int32_t Value);
};

} // namespace tile_editor
