// The map editor's scripted session: what a person would do in a few seconds, fed through the
// platform's input path. Used without a display and for the screenshot.
#pragma once

#include <platform/base/Types.h>

#include <cstdint>

namespace map_editor {

class TMapForm;

// The middle of the tile list's row that shows tile N (which must be in view), in the list's
// client pixels.
platform::TPoint TileRow(TMapForm& Form, int32_t N);

// On the sample tiles: cells (2, 2) to (6, 4) filled with tile 6 by a left drag; tile 8 put at
// (8, 1) mirrored left-right and at (9, 1) mirrored top-bottom; tile 11 at (11, 1) with palette
// override 2 (colour set 1); grid lines and double markers on; zoom 3; cell (4, 3) selected
// with the right button and its first property set to 3 in the first strip.
void RunScriptedSession(TMapForm& Form);

} // namespace map_editor
