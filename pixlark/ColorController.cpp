/*
 * Precomputes, for each colour mode, tables of the colours a tile can be drawn in: plain, tinted,
 * selected and shadowed. The constructor and the setters store their input and call Rebuild, which
 * derives a base of 32 colours (eight sets of four) per mode and hands it to BuildMode.
 * TileColorIndex turns a tile's pixel into a position among those 32. GameBoyShades is shared
 * between controllers: constructing one overwrites it, and another picks that up at its next mono
 * rebuild.
 */
#include <pixlark/ColorController.h>

#include <corvane/ShadowCanvas.h>
#include <platform/graphics/Gdi.h>
#include <platform/ui/Form.h>

#include <algorithm>

namespace pixlark {

TGBColorController* GBColorController = nullptr;

const std::array<TColor, 4> PocketShades = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000};
const std::array<TColor, 4> GameBoyGreens = {0x29EFE0, 0x42B939, 0x317520, 0x2E3907};
// All zero until a controller's constructor fills it.
std::array<TColor, 4> GameBoyShades = {};

namespace {

struct Rgb {
    int r, g, b;
};
Rgb Split(TColor c) { return {platform::GetRValue(c), platform::GetGValue(c), platform::GetBValue(c)}; }
TColor Join(Rgb c)
{
    return platform::RGB(static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b));
}

TColor RedTint(TColor c)
{
    Rgb v = Split(c);
    // Divides before multiplying, so results move in steps: 128 gives 192 in red and 84 elsewhere.
    // The cap matters because Join keeps only the low byte: 255 gives 381, which would wrap to
    // 125.
    return Join({std::min(255, (v.r / 2) * 3), (v.g / 3) * 2, (v.b / 3) * 2});
}
TColor GreenTint(TColor c)
{
    Rgb v = Split(c);
    return Join({(v.r / 3) * 2, std::min(255, (v.g / 2) * 3), (v.b / 3) * 2});
}
TColor SelectionLook(TColor c)
{
    Rgb v = Split(c);
    return Join({(v.r / 4) * 2, (v.g / 4) * 2, std::min(255, (v.b / 2) * 4)});
}

// A palette entry names one of four shades; anything above 3 (a damaged palette from a peer
// or a file) is read as 3, the darkest, instead of indexing past the four.
size_t Shade(uint8_t entry) { return std::min<size_t>(entry, 3); }

// Colour k of set s := sets[s * 4 + palette[k]]: the palette picks among each set's four shades.
TGBColorSets ApplyPalette(const TGBColorSets& sets, TGBPalette palette)
{
    TGBColorSets out{};
    // With palette {3, 1, 2, 0}, colour 0 of set 1 is sets[1 * 4 + 3], entry 7.
    for (size_t s = 0; s < 8; ++s)
        for (size_t k = 0; k < 4; ++k)
            out[s * 4 + k] = sets[s * 4 + Shade(palette[k])];
    return out;
}

TGBColorSets RepeatShades(const std::array<TColor, 4>& shades)
{
    TGBColorSets out{};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = shades[i % 4];
    return out;
}

} // namespace

TColor TranslateToGBCColor(TColor Color)
{
    static constexpr int Intensity[32] = {0,   16,  32,  48,  64,  80,  94,  108, 122, 136, 148,
                                          160, 174, 183, 191, 198, 206, 211, 217, 223, 227, 231,
                                          235, 239, 243, 246, 249, 251, 253, 254, 255, 255};
    // Mixing weights in 32nds: row = input component, column = output component (r, g, b).
    static constexpr int Weight[3][3] = {{16, 4, 4}, {8, 16, 8}, {0, 8, 16}};

    Rgb in = Split(Color);
    const int level[3] = {Intensity[in.r >> 3], Intensity[in.g >> 3], Intensity[in.b >> 3]};
    int out[3];
    for (int j = 0; j < 3; ++j) {
        int c[3];
        for (int i = 0; i < 3; ++i)
            c[i] = (level[i] * Weight[i][j]) >> 5;
        std::sort(c, c + 3);
        // Weights the largest contribution most, then lifts the result by 32. For white, red
        // receives 0, 63 and 127: 634 * 5 >> 4 is 198, so 230. Black ends at 32.
        out[j] = (((c[0] + 2 * c[1] + 4 * c[2]) * 5) >> 4) + 32;
    }
    return Join({out[0], out[1], out[2]});
}

TColor ReadableTextColor(TColor Background)
{
    const Rgb c = Split(Background);
    const int dark = (c.r < 0x20) + (c.g < 0x20) + (c.b < 0x20);
    // White text needs two dark components: pure red gets it, while yellow gets black.
    return dark >= 2 ? 0xFFFFFF : 0x000000;
}

TGBColorController::TGBColorController(platform::TForm* MainForm)
    : TGBColorController(MainForm->GetCanvas().GetHandle())
{}

TGBColorController::TGBColorController(platform::HDC DC)
    : TGBColorController([DC](TColor c) { return platform::GetNearestColor(DC, c); })
{}

TGBColorController::TGBColorController(const std::function<TColor(TColor)>& nearestColor)
{
    for (size_t k = 0; k < 4; ++k) {
        TColor nearest = nearestColor(GameBoyGreens[k]);
        // A failed lookup must not become a shade, so the wanted green stays.
        GameBoyShades[k] = nearest == platform::CLR_INVALID ? GameBoyGreens[k] : nearest;
    }
    CGBSets = RepeatShades(GameBoyShades);
    SGBSets = RepeatShades(GameBoyShades);
    // Sets 4 to 7 start black.
    std::fill(SGBSets.begin() + 16, SGBSets.end(), 0x000000);
    Palette = {0, 1, 2, 3};
    Rebuild(true, true);
}

void TGBColorController::SetPalette(TGBPalette Value)
{
    Palette = Value;
    Rebuild(true, true);
}

void TGBColorController::SetCGBSets(const TGBColorSets& Value)
{
    CGBSets = Value;
    Rebuild(false, true);
}

void TGBColorController::SetSGBSets(const TGBColorSets& Value)
{
    SGBSets = Value;
    Rebuild(false, true);
}

int32_t TGBColorController::TileColorIndex(const TGBTile& tile, int32_t x, int32_t y) const
{
    // Rows lie 32 pixels apart in Pixels, even for smaller tiles. With value and set both capped,
    // the index ends at 7 * 4 + 3 = 31.
    const int32_t value = std::min<int32_t>(tile.Pixels[y * 32 + x], 3);
    return TileColorSet(tile) * 4 + value;
}

int32_t TGBColorController::TileColorSet(const TGBTile& tile) const
{
    return std::min<int32_t>(tile.ColorSet[std::clamp(ColorSetSlot, 0, 1)], 7);
}

void TGBColorController::BuildMode(TGBColorMode mode, const TGBColorSets& base)
{
    ColorTable& plain = Plain[mode];
    // Three blocks of 32, so adding 32 or 64 to a colour's index selects its red or green tint.
    for (size_t i = 0; i < 32; ++i) {
        plain[i] = base[i];
        plain[32 + i] = RedTint(base[i]);
        plain[64 + i] = GreenTint(base[i]);
    }
    for (size_t i = 0; i < TableSize; ++i) {
        // Selected is written first because ShadowSelected is derived from it.
        Selected[mode][i] = SelectionLook(plain[i]);
        Shadow[mode][i] = corvane::GetShadowColor(plain[i]);
        ShadowSelected[mode][i] = corvane::GetShadowColor(Selected[mode][i]);
    }
}

void TGBColorController::Rebuild(bool Mono, bool Color)
{
    if (Mono) {
        // Every set of the mono modes is the same four shades in palette order.
        BuildMode(gbcmPocket, ApplyPalette(RepeatShades(PocketShades), Palette));
        BuildMode(gbcmGameBoy, ApplyPalette(RepeatShades(GameBoyShades), Palette));
    }
    if (Color) {
        BuildMode(gbcmGBC, CGBSets);
        // Unlike the gbcmGBC colours, these go through Palette, which is why SetPalette rebuilds
        // the colour modes too.
        BuildMode(gbcmSGB, ApplyPalette(SGBSets, Palette));
        TGBColorSets filtered{};
        std::transform(CGBSets.begin(), CGBSets.end(), filtered.begin(), TranslateToGBCColor);
        BuildMode(gbcmGBCFiltered, filtered);
    }
}

} // namespace pixlark
