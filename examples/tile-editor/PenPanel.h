// The pens of the tile editor: four colour buttons, the four colours of the edited tile's colour
// set in the current colour mode. A left click picks the left mouse button's pixel value, a right
// click the right button's; the buttons say which is which with "L" and "R".
#pragma once

#include <pixlark/gbconst.h>
#include <platform/ui/CustomControl.h>

#include <array>
#include <cstdint>

namespace pixlark {
class TGBColorButton;
}

namespace tile_editor {

class TPenPanel : public platform::TCustomControl {
public:
    explicit TPenPanel(platform::TComponent* AOwner);

    // The tile whose colour set the buttons show (not owned; nullptr shows set 0).
    const pixlark::TGBTile* Tile = nullptr;
    uint8_t LeftValue = 3; // pixel value the left button paints
    uint8_t RightValue = 0; // pixel value the right button paints

    // Gives the buttons the colours and marks of now; call after the tile, the colour mode or
    // the colour sets changed.
    void Refresh();
    pixlark::TGBColorButton& GetButton(int32_t Value) const { return *Buttons[Value]; }

private:
    void Pick(platform::TMouseButton Button, uint8_t Value);

    std::array<pixlark::TGBColorButton*, 4> Buttons{};
};

} // namespace tile_editor
