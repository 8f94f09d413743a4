#include <pixlark/Resources.h>

#include <pixlark/ColorController.h>
#include <platform/graphics/Color.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace pixlark {

namespace {

using platform::TBitmapResource;
using platform::TColor;
using platform::TCursorImage;

constexpr int32_t ChartWidth = 45, ChartHeight = 96;

// The chart's colour at (x, y): hue y * 3.75 degrees, lightness x / 44, full saturation (HSL),
// so column 0 is black, column 22 the pure hue and column 44 white.
TColor ChartColor(int32_t x, int32_t y)
{
    const double hue = y * 3.75 / 60.0; // sextant of the colour wheel
    const double lightness = x / 44.0;
    const double chroma = 1.0 - std::abs(2.0 * lightness - 1.0);
    const double second = chroma * (1.0 - std::abs(std::fmod(hue, 2.0) - 1.0));
    const double m = lightness - chroma / 2.0;
    std::array<double, 3> rgb{};
    switch (static_cast<int>(hue)) {
    case 0: rgb = {chroma, second, 0}; break;
    case 1: rgb = {second, chroma, 0}; break;
    case 2: rgb = {0, chroma, second}; break;
    case 3: rgb = {0, second, chroma}; break;
    case 4: rgb = {second, 0, chroma}; break;
    default: rgb = {chroma, 0, second}; break;
    }
    auto byte = [m](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v + m, 0.0, 1.0) * 255.0)); };
    return platform::RGB(byte(rgb[0]), byte(rgb[1]), byte(rgb[2]));
}

TBitmapResource Chart(TColor (*look)(TColor))
{
    TBitmapResource chart;
    chart.Pixels.Resize(ChartWidth, ChartHeight);
    for (int32_t y = 0; y < ChartHeight; ++y)
        for (int32_t x = 0; x < ChartWidth; ++x)
            chart.Pixels.Row(y)[x] = platform::ColorToPixel(look(ChartColor(x, y)));
    return chart;
}

TColor Unchanged(TColor color) { return color; }

// A pipette lying on the diagonal from its tip at (0, 15) up to the right: a thin tip, a
// glass tube outlined in black, a collar and a black rubber bulb.
TCursorImage Pipette()
{
    TCursorImage cursor{32, 32, {0, 15}, std::vector<uint8_t>(32 * 32, 0)};
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            const double along = (x + 15 - y) / std::sqrt(2.0); // from the tip along the pipette
            const double across = std::abs(x + y - 15) / std::sqrt(2.0); // from its axis
            uint8_t pixel = 0;
            if (along < 0)
                pixel = 0;
            else if (along < 3)
                pixel = across <= 0.75 ? 1 : 0;
            else if (along < 14)
                pixel = across <= 1.0 ? 2 : across <= 2.2 ? 1 : 0;
            else if (along < 15.5)
                pixel = across <= 3.2 ? 1 : 0;
            else if (along <= 21)
                pixel = across <= 2.5 ? 1 : 0;
            cursor.Pixels[static_cast<size_t>(y * 32 + x)] = pixel;
        }
    return cursor;
}

// A Game Boy Color cartridge seen from the front: grey body with a cut top-right corner, a
// black outline, grip ridges and a rainbow label, on white (the transparent colour).
TBitmapResource CartridgeIcon()
{
    constexpr int32_t size = 12;
    auto inBody = [](int32_t x, int32_t y) { return x >= 1 && x <= 10 && y >= 0 && y <= 11 && !(x == 10 && y == 0); };
    static constexpr uint32_t label[6] = {0xE02020, 0xF08020, 0xF0E020, 0x20B040, 0x2050E0, 0x9030C0};
    TBitmapResource icon;
    icon.Pixels.Resize(size, size, 0xFFFFFF);
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            if (!inBody(x, y))
                continue;
            const bool edge = !inBody(x - 1, y) || !inBody(x + 1, y) || !inBody(x, y - 1) || !inBody(x, y + 1);
            uint32_t pixel = 0x909090;
            if (edge)
                pixel = 0x000000;
            else if (y == 1 && x % 2 == 0)
                pixel = 0x505050;
            else if (x >= 3 && x <= 8 && y >= 4 && y <= 9)
                pixel = label[y - 4];
            icon.Pixels.Row(y)[x] = pixel;
        }
    return icon;
}

} // namespace

platform::HINSTANCE HInstance()
{
    static const platform::TResourceModule* module = [] {
        static platform::TResourceModule m("pixlark");
        m.AddBitmap("GAMMA", [] { return Chart(Unchanged); });
        m.AddBitmap("GBCGAMMA", [] { return Chart(TranslateToGBCColor); });
        m.AddCursor("PIP", Pipette);
        m.AddBitmap("GBCARTICONGBC", CartridgeIcon);
        return &m;
    }();
    return module;
}

} // namespace pixlark
