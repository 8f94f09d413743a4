/*
 * Shows the colours of one tile's colour set as a row of buttons and keeps the pixel value chosen
 * for each mouse button. A click on a button runs Pick, which stores the value and calls Refresh
 * to redraw colours and marks. The constructor does not call Refresh, so the buttons get neither
 * until the owner does.
 */
#include <examples/tile-editor/PenPanel.h>

#include <examples/tile-editor/Layout.h>

#include <pixlark/ColorController.h>
#include <pixlark/gbcbtn.h>

namespace tile_editor {

TPenPanel::TPenPanel(platform::TComponent* AOwner) : platform::TCustomControl(AOwner)
{
    // Each swatch has a one-pixel gap before it, and the last has one after it, hence the extra 1.
    SetBounds(0, 0, SwatchCount * (SwatchSize + 1) + 1, SwatchSize + 2);
    for (int32_t value = 0; value < SwatchCount; ++value) {
        auto* button = new pixlark::TGBColorButton(this);
        button->SetParent(this);
        button->SetBounds(1 + value * (SwatchSize + 1), 1, SwatchSize, SwatchSize);
        // The callback outlives the loop, so it captures this copy by value.
        const auto v = static_cast<uint8_t>(value);
        button->OnMouseDown = [this, v](platform::TObject*, platform::TMouseButton b, platform::TShiftState, int32_t,
                                        int32_t) { Pick(b, v); };
        Buttons[value] = button;
    }
}

void TPenPanel::Refresh()
{
    if (!pixlark::GBColorController)
        return;
    // The tile's colour set as every view reads it (entry 4 * set + pixel value).
    const int32_t base = Tile ? 4 * pixlark::GBColorController->TileColorSet(*Tile) : 0;
    for (int32_t value = 0; value < SwatchCount; ++value) {
        pixlark::TGBColorButton& button = *Buttons[value];
        // With colour set 2, base is 8 and pixel value 3 reads entry 11.
        button.Color = pixlark::GBColorController->GetCurColorSets()[base + value];
        // A button reads "LR" when both pens hold its value.
        button.Caption = std::string(value == LeftValue ? "L" : "") + (value == RightValue ? "R" : "");
        button.Invalidate();
    }
}

void TPenPanel::Pick(platform::TMouseButton Button, uint8_t Value)
{
    if (Button == platform::mbLeft)
        LeftValue = Value;
    else if (Button == platform::mbRight)
        RightValue = Value;
    Refresh();
}

} // namespace tile_editor
