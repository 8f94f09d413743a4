// The map grid's and the property strip's exhibits for the gallery: a small scene of the sample
// tiles (a brick frame, balls, hearts and keys, some mirrored, some tinted by their colour
// group) at each zoom, and the scene's properties in a column of strips.
#pragma once

#include <cstdint>

namespace platform {
class TForm;
}

namespace gallery {

// Puts a map grid filling `form` at `zoom`, with grid lines, double markers, property colours
// and a selected zone; `scrolled` moves the view a few cells into the map.
void AddMapGrid(platform::TForm& form, int32_t zoom, bool scrolled);
// The same grid with an empty tile set, which shows its notice.
void AddMapGridNotice(platform::TForm& form);
// A strip per property of the scene, one under the other from (10, 10), all as wide as the
// widest name needs, each with a value; the second name has an accelerator.
void AddPropertyStrips(platform::TForm& form);

} // namespace gallery
