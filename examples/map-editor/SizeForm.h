// Map, Size...: the map's width and height in cells, 1 to the largest side a map document holds.
// Cells inside both sizes keep their tiles and values; new ones are tile 0 with values 0.
#pragma once

#include <examples/shared/DialogForm.h>

namespace platform {
class TEdit;
}

namespace map_editor {

class TMapSizeForm : public examples_shared::TDialogForm {
public:
    TMapSizeForm(platform::TComponent* AOwner, int32_t Width, int32_t Height);

    // The entered size; valid after ShowModal returned mrOk.
    int32_t GetMapWidth() const { return ChosenWidth; }
    int32_t GetMapHeight() const { return ChosenHeight; }
    platform::TEdit& GetWidthEdit() { return *WidthEdit; }
    platform::TEdit& GetHeightEdit() { return *HeightEdit; }

protected:
    std::string Accept() override;

private:
    platform::TEdit* WidthEdit;
    platform::TEdit* HeightEdit;
    int32_t ChosenWidth, ChosenHeight;
};

} // namespace map_editor
