/*
 * Asks for a map's width and height in two text boxes and hands back a checked pair. The chosen
 * size starts as the size passed in and changes only when Accept finds both entries valid.
 */
#include <examples/map-editor/SizeForm.h>

#include <pixlark/GBMapDocument.h>
#include <platform/base/StrUtils.h>
#include <platform/ui/Edit.h>

#include <optional>

namespace map_editor {

TMapSizeForm::TMapSizeForm(platform::TComponent* AOwner, int32_t Width, int32_t Height)
    : TDialogForm(AOwner, "Map size", 220), WidthEdit(new platform::TEdit(this)), HeightEdit(new platform::TEdit(this)),
      ChosenWidth(Width), ChosenHeight(Height)
{
    AddRow("Width (cells)", *WidthEdit);
    AddRow("Height (cells)", *HeightEdit);
    WidthEdit->SetText(std::to_string(Width));
    HeightEdit->SetText(std::to_string(Height));
    SetActiveControl(WidthEdit);
}

std::string TMapSizeForm::Accept()
{
    const std::optional<int32_t> width = platform::TryStrToInt(WidthEdit->GetText());
    const std::optional<int32_t> height = platform::TryStrToInt(HeightEdit->GetText());
    constexpr int32_t most = pixlark::TGBMapDocument::MaxSide;
    // The tests for a missing number come first, as the comparisons after them dereference the
    // values. One bad side refuses both, so the chosen pair never mixes an old and a new side.
    if (!width || !height || *width < 1 || *height < 1 || *width > most || *height > most)
        return "Width and height are whole numbers from 1 to " + std::to_string(most) + ".";
    ChosenWidth = *width;
    ChosenHeight = *height;
    return "";
}

} // namespace map_editor
