// Glyphs for the canvas: faces found through fontconfig, rasterised by FreeType as one-bit
// glyphs (crisp, in exactly the font colour). The classic face names map to the nearest
// installed faces: "MS Sans Serif" and "Arial" to a sans-serif, "MS Serif" to a serif,
// "Courier New" to a monospaced face. Text is 8-bit, read as Windows-1252.
#pragma once

#include <platform/graphics/GraphicsObjects.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One rasterised character. Ink holds Width x Rows bytes, 1 where the glyph covers the pixel.
struct TGlyph {
    int32_t Width = 0;
    int32_t Rows = 0;
    int32_t Left = 0; // from the pen position to the first column
    int32_t Top = 0; // from the baseline up to the first row
    int32_t Advance = 0; // pen movement to the next character
    std::vector<uint8_t> Ink;
};

// Vertical metrics of a font in pixels; a line of text is Ascent + Descent high.
struct TFontMetrics {
    int32_t Ascent = 0;
    int32_t Descent = 0;
    int32_t Height() const { return Ascent + Descent; }
};

// The glyph of `ch` in `font`. Fonts and glyphs are cached for the life of the process; the
// reference stays valid that long. With no usable face installed every glyph is empty.
const TGlyph& GetGlyph(HFONT font, uint8_t ch);
TFontMetrics GetFontMetrics(HFONT font);
// The installed face a font resolves to (its file), or empty when none could be found.
std::string GetFontFile(HFONT font);

// Sum of the advances of `text`: the width TextOut covers.
int32_t MeasureTextWidth(HFONT font, const std::string& text);

} // namespace platform
