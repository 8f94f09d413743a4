#include <examples/tile-editor/PenPanel.h>

#include <examples/tile-editor/Layout.h>

#include <pixlark/ColorController.h>

#include <algorithm>

namespace tile_editor {

TPenPanel::TPenPanel(platform::TComponent* AOwner) : platform::TCustomControl(AOwner)
{
    SetBounds(0, 0, SwatchCount * (SwatchSize + 1) + 1, SwatchSize + 2);
}

void TPenPanel::Paint()
{
    if (!pixlark::GBColorController)
        return;
    platform::TCanvas& canvas = GetCanvas();
    canvas.Brush.Color = platform::clBtnFace;
    canvas.Brush.Style = platform::bsSolid;
    canvas.Pen.Color = platform::clBlack;
    canvas.Rectangle(0, 0, GetWidth(), GetHeight());
    for (int32_t value = 0; value < SwatchCount; ++value)
        DrawSwatch(value);
}

void TPenPanel::DrawSwatch(int32_t Value)
{
    // The tile's colour set as every view reads it (entry 4 * set + pixel value).
    const int32_t base = Tile ? pixlark::GBColorController->TileColorIndex(*Tile, 0, 0) / 4 * 4 : 0;
    const platform::TColor color = pixlark::GBColorController->GetCurColorSets()[base + Value];
    platform::TCanvas& canvas = GetCanvas();
    const int32_t left = 1 + Value * (SwatchSize + 1);
    canvas.Brush.Color = color;
    canvas.Pen.Color = color;
    canvas.Rectangle(left, 1, left + SwatchSize, 1 + SwatchSize);
    std::string mark = Value == LeftValue ? "L" : "";
    if (Value == RightValue)
        mark += "R";
    if (mark.empty())
        return;
    // Dark text on the light colours, light text on the dark ones.
    canvas.Font.SetColor(Value < 2 ? platform::clBlack : platform::clWhite);
    canvas.Brush.Style = platform::bsClear;
    const platform::TSize extent = canvas.TextExtent(mark);
    canvas.TextOut(left + (SwatchSize - extent.cx) / 2, 1 + (SwatchSize - extent.cy) / 2, mark);
    canvas.Brush.Style = platform::bsSolid;
}

void TPenPanel::MouseDown(platform::TMouseButton Button, platform::TShiftState, int32_t X, int32_t)
{
    const auto value = static_cast<uint8_t>(std::clamp((X - 1) / (SwatchSize + 1), 0, SwatchCount - 1));
    if (Button == platform::mbLeft)
        LeftValue = value;
    else if (Button == platform::mbRight)
        RightValue = value;
    Paint();
}

} // namespace tile_editor
