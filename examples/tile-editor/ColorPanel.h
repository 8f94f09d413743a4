// The colour column of the tile editor: a colour combo with the selected tile's colour set
// (choosing another entry gives the tile that set), a colour-set selector with the four colours
// of that set (a click picks the one to edit), and a gamma panel that edits the picked colour.
// Colours are edited in the Game Boy Color modes (the GBC sets) and the Super Game Boy mode (the
// SGB sets); in the Pocket and Game Boy modes the shades are fixed and the gamma panel is off.
#pragma once

#include <platform/base/Types.h>
#include <platform/graphics/Color.h>

#include <cstdint>
#include <functional>

namespace platform {
class TWinControl;
}
namespace pixlark {
class TGBColorController;
class TGBColorCombo;
class TGBColorSetSelector;
class TGammaPanel;
} // namespace pixlark

namespace tile_editor {

// Gives colour Index (0..3, as pixel values show it) of colour set Set the colour Color in the
// sets the current mode shows: the GBC sets in the GBC modes, the SGB sets (by the palette's
// shade) in the SGB mode; nothing in the other modes.
void WriteUserColor(pixlark::TGBColorController& Colors, int32_t Set, int32_t Index, platform::TColor Color);

class TColorPanel {
public:
    // Creates the three controls on Parent (which owns them).
    explicit TColorPanel(platform::TWinControl& Parent);
    ~TColorPanel(); // the controls stay with Parent, no longer calling this panel
    TColorPanel(const TColorPanel&) = delete;
    TColorPanel& operator=(const TColorPanel&) = delete;

    void SetBounds(const platform::TRect& Combo, const platform::TRect& Selector, const platform::TRect& Gamma);
    // Shows colour set Set (0..7; -1 when no tile is selected) of the current mode; call after
    // the tile, the colour mode or the colour sets changed.
    void ShowSet(int32_t Set);
    int32_t GetEditedColor() const { return EditedColor; }

    // The user chose colour set Set for the selected tile.
    std::function<void(int32_t Set)> OnAssignSet;
    // The user picked Color for colour Index (0..3, as pixel values show it) of set Set.
    std::function<void(int32_t Set, int32_t Index, platform::TColor Color)> OnEditColor;

    pixlark::TGBColorCombo& GetCombo() const { return *Combo; }
    pixlark::TGBColorSetSelector& GetSelector() const { return *Selector; }
    pixlark::TGammaPanel& GetGamma() const { return *Gamma; }

private:
    void SelectColor(int32_t Index);
    void GammaChanged();

    pixlark::TGBColorCombo* Combo;
    pixlark::TGBColorSetSelector* Selector;
    pixlark::TGammaPanel* Gamma;
    int32_t Set = -1;
    int32_t EditedColor = 0;
    bool Showing = false; // the panel itself is setting the gamma panel's colour
};

} // namespace tile_editor
