// The resources Pixlark carries, made by code on first use and found by name in its module:
// the bitmaps "GAMMA" and "GBCGAMMA" (the colour picker's hue-by-lightness chart and its Game
// Boy Color look), the cursor "PIP" (a pipette) and the bitmap "GBCARTICONGBC" (a cartridge).
#pragma once

#include <platform/graphics/Resources.h>

namespace pixlark {

// Pixlark's module, for LoadFromResourceName(HInstance(), "GAMMA") and LoadCursorA(HInstance(),
// "PIP"); it lives as long as the process.
platform::HINSTANCE HInstance();

} // namespace pixlark
