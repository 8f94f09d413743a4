// The cartridge views' exhibits for the gallery: the ROM grid over a made-up ROM window (code
// bytes around the sample tiles and a 16 x 16 ball), and the cartridge list with short and long
// lists and background pictures made in code.
#pragma once

#include <cstdint>

namespace platform {
class TForm;
}

namespace gallery {

// Puts a 320 x 288 ROM grid at (8, 8) on `form` showing the ROM window from byte `offset`, in
// blocks of `blockWidth` x `blockHeight` tiles.
void AddROMGrid(platform::TForm& form, int32_t offset, int32_t blockWidth, int32_t blockHeight);
// The size of the made-up ROM window, for exhibits near its end.
int32_t ROMWindowSize();

// How a cartridge list exhibit's background looks.
enum TListBackground : uint8_t { lbNone, lbSmallPicture, lbLargePicture };

// Puts a 200 x 152 cartridge list at (8, 8) on `form` with `count` cartridges (every third a
// colour cartridge), scrolled to `top` with item `selected` selected.
void AddCartList(platform::TForm& form, int32_t count, int32_t top, int32_t selected, TListBackground background);

} // namespace gallery
