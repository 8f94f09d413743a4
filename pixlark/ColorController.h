// The colour controller turns Game Boy pixel values into screen colours. It precomputes, for
// each of the five colour modes, the plain colours, a red and a green tint, the selection look
// of all of these, and the same again as surface pixels, so that views colour a pixel with one
// table read. The host creates the one controller and assigns it to GBColorController.
#pragma once

#include <pixlark/gbconst.h>
#include <platform/graphics/Canvas.h>

#include <array>
#include <cstdint>
#include <functional>

namespace platform {
class TForm;
class TObject;
} // namespace platform

namespace pixlark {

// 8 colour sets of 4 colours, set-major: colour k of set s is element s * 4 + k.
using TGBColorSets = std::array<TColor, 32>;

// Raised by the colour pickers for a chosen colour.
using TOnColorSelectEvent = std::function<void(platform::TObject* Sender, platform::TMouseButton Button,
                                               platform::TShiftState Shift, int32_t clr)>;

// Lightest to darkest: $FFFFFF, $C0C0C0, $808080, $000000.
extern const std::array<TColor, 4> PocketShades;
// The four Game Boy greens, lightest first, as defined (before the display's nearest colours).
extern const std::array<TColor, 4> GameBoyGreens;
// The four Game Boy greens as the display shows them; set by every controller's construction
// (the last one wins) and used by every controller's next mono rebuild.
extern std::array<TColor, 4> GameBoyShades;

// The Game Boy Color screen look of a colour: 5-bit components through the screen's intensity
// curve, mixed so that each output component is dominated by its largest contribution.
TColor TranslateToGBCColor(TColor Color);

// The caption colour that stays readable on `Background`: white ($FFFFFF) when at least two of
// its red, green and blue bytes are below $20, else black. The three low bytes are judged as
// they are: a system colour is not resolved.
TColor ReadableTextColor(TColor Background);

class TGBColorController {
public:
    // Entries per table: 3 colour groups x 8 colour sets x 4 colours; colour k of set s in group g
    // is entry g * 32 + s * 4 + k. Group 0 is plain, 1 red-tinted, 2 green-tinted.
    static constexpr int32_t TableSize = 96;
    static constexpr int32_t ModeCount = 5;

    // Takes the display's nearest colours for the greens from the main form's device context.
    explicit TGBColorController(platform::TForm* MainForm);
    // The same from any device context (e.g. a bitmap's), for hosts without a main form yet.
    // A null context answers no colour, and the greens are taken as they are.
    explicit TGBColorController(platform::HDC DC);

    // Then Rebuild(true, true). Entries above 3 (a damaged palette) are read as shade 3.
    void SetPalette(TGBPalette Value);
    void SetCGBSets(const TGBColorSets& Value); // then Rebuild(false, true)
    void SetSGBSets(const TGBColorSets& Value); // then Rebuild(false, true)
    // Recomputes the Pocket and Game Boy tables (Mono) and/or the GBC, SGB and filtered GBC
    // tables (Color).
    void Rebuild(bool Mono, bool Color);

    bool GetCGBSelected() const { return ColorMode == gbcmGBC || ColorMode == gbcmGBCFiltered; }

    // Tables of the current ColorMode: TableSize entries each, owned by the controller, valid
    // until it is freed; their contents change on every Rebuild. Callers only read them.
    const TColor* GetCurColorSets() const { return Plain[Mode()].data(); }
    const TColor* GetCurSelColorSets() const { return Selected[Mode()].data(); }
    // The same as surface pixels ($00RRGGBB).
    const uint32_t* GetCurShadowColorSets() const { return Shadow[Mode()].data(); }
    const uint32_t* GetCurShadowSelColorSets() const { return ShadowSelected[Mode()].data(); }

    // The entry of colour group 0 that colours pixel (x, y) (each 0..31) of `tile` under the
    // current ColorSetSlot: 4 * colour-set number + pixel value. Tiles from files and peers may
    // hold values outside the model; a colour-set number above 7 is read as 7, a pixel value
    // above 3 as 3 and a slot outside 0..1 as the nearer of the two, so that no view reads past
    // the record or the table. Add 32 * g for colour group g.
    int32_t TileColorIndex(const TGBTile& tile, int32_t x, int32_t y) const;
    // The colour set (0..7) that colours `tile` under the current ColorSetSlot, read as
    // TileColorIndex reads it.
    int32_t TileColorSet(const TGBTile& tile) const;

    TGBColorMode ColorMode = gbcmPocket; // written directly by the host; needs no rebuild
    TGBPalette Palette{}; // read only; write through SetPalette
    TGBColorSets CGBSets{}; // read only; write through SetCGBSets
    TGBColorSets SGBSets{}; // read only; write through SetSGBSets
    int32_t ColorSetSlot = 0; // which of a tile's two colour-set bytes applies (0 or 1)
    int32_t Tag = 0; // the host's own; never touched by the libraries

private:
    // Fills GameBoyShades with what `nearestColor` answers for each green (the green itself
    // when it answers CLR_INVALID), then builds every table.
    explicit TGBColorController(const std::function<TColor(TColor)>& nearestColor);

    using ColorTable = std::array<TColor, TableSize>;
    using PixelTable = std::array<uint32_t, TableSize>;

    // A mode outside the five reads the last table rather than past the arrays.
    size_t Mode() const { return ColorMode < ModeCount ? ColorMode : ModeCount - 1; }
    // Group 0 from the mode's 32 base colours, groups 1 and 2 as tints, then the derived tables.
    void BuildMode(TGBColorMode mode, const TGBColorSets& base);

    std::array<ColorTable, ModeCount> Plain{};
    std::array<ColorTable, ModeCount> Selected{};
    std::array<PixelTable, ModeCount> Shadow{};
    std::array<PixelTable, ModeCount> ShadowSelected{};
};

// The controller of the whole system; assigned and freed by the host, never by the libraries.
extern TGBColorController* GBColorController;

} // namespace pixlark
