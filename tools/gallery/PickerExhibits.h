// The colour pickers' exhibits for the gallery: the colour grid of a small picture made in code,
// and the colour-set selector, the colour combo, the colour buttons and the gamma panel in
// their main states.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class TForm;
}

namespace gallery {

// Puts a colour grid at (10, 10) on `form` showing a 24 x 16 sunset, 6 screen pixels a pixel.
void AddColorGrid(platform::TForm& form);
// Puts a colour-set selector at (10, 10) on `form` showing a green-to-brown set with square
// `selected` marked (-1 for none), plain or through the Game Boy Color look.
void AddColorSetSelector(platform::TForm& form, int32_t selected, bool filter);
// Puts two closed colour combos at (10, 10) and (10, 40) on `form` in Game Boy Color mode with
// "Default": the first shows set 3 with colour 1 selected, the second (focused) "Default".
void AddColorCombos(platform::TForm& form);
// Puts two rows of colour buttons on `form`: light colours with black captions above dark ones
// with white captions.
void AddColorButtons(platform::TForm& form);
// Puts a gamma panel at (10, 10) on `form` with an orange picked, plain or through the Game Boy
// Color look.
void AddGammaPanel(platform::TForm& form, bool filter);
// Writes the exhibits that open a pop-up to DIR/NAME.png and prints their paths: the colour
// combo dropped down with its eight sets and "Default".
void RenderPickerPopupExhibits(const std::string& dir);

} // namespace gallery
