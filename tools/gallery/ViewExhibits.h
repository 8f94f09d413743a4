// The pixel grid's and the showcase's exhibits for the gallery: a brick tile made in code,
// shown in Game Boy Color mode.
#pragma once

#include <pixlark/gbconst.h>

#include <cstdint>

namespace platform {
class TForm;
}

namespace gallery {

// Puts a pixel grid at (10, 10) on `form` showing the brick tile cut to `size`.
void AddPixelGrid(platform::TForm& form, pixlark::TGBTileSize size, int32_t pixelSize, bool gridLines,
                  bool nibbleMarkers);
// Puts a showcase at (10, 10) on `form` repeating the brick tile `count` times each way.
void AddShowCase(platform::TForm& form, pixlark::TGBTileSize size, int32_t count);

} // namespace gallery
