// The map grid's exhibits for the gallery: a small scene of the sample tiles (a brick frame,
// balls, hearts and keys, some mirrored, some tinted by their colour group) at each zoom.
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

} // namespace gallery
