// Where text shows ink when the platform writes it in a given font: pictures of controls with
// captions are expected from the platform's own rendering of the same text, never from glyph
// pixels written into a test.
#pragma once

#include <platform/graphics/Bitmap.h>
#include <platform/graphics/GraphicsObjects.h>

#include <map>
#include <string>

namespace viewtest {

class TTextInk {
public:
    explicit TTextInk(const platform::TFont& Font) { Probe.GetCanvas().Font.Assign(Font); }

    // Whether `text`, written with its box's top-left at (0, 0), puts ink at (dx, dy).
    bool Ink(const std::string& text, int32_t dx, int32_t dy)
    {
        platform::TBitmap& bitmap = Written(text);
        const int32_t x = dx + Pad, y = dy + Pad;
        if (x < 0 || y < 0 || x >= bitmap.GetWidth() || y >= bitmap.GetHeight())
            return false;
        return bitmap.GetCanvas().GetPixels(x, y) == platform::clBlack;
    }
    platform::TSize Extent(const std::string& text) const { return Probe.GetCanvas().TextExtent(text); }
    // How many pixels of `text` are ink.
    int32_t InkCount(const std::string& text)
    {
        const platform::TSize box = Extent(text);
        int32_t count = 0;
        for (int32_t y = -Pad; y < box.cy + Pad; ++y)
            for (int32_t x = -Pad; x < box.cx + Pad; ++x)
                count += Ink(text, x, y);
        return count;
    }

private:
    static constexpr int32_t Pad = 4; // room for glyphs that reach outside their box

    platform::TBitmap& Written(const std::string& text)
    {
        platform::TBitmap& bitmap = Texts[text];
        if (bitmap.GetEmpty()) {
            platform::TCanvas& canvas = bitmap.GetCanvas();
            canvas.Font.Assign(Probe.GetCanvas().Font);
            canvas.Font.SetColor(platform::clBlack);
            const platform::TSize box = canvas.TextExtent(text);
            bitmap.SetSize(box.cx + 2 * Pad, box.cy + 2 * Pad);
            canvas.Brush = {platform::clWhite, platform::bsSolid};
            canvas.FillRect({0, 0, bitmap.GetWidth(), bitmap.GetHeight()});
            canvas.Brush.Style = platform::bsClear;
            canvas.TextOut(Pad, Pad, text);
        }
        return bitmap;
    }

    platform::TBitmap Probe;
    std::map<std::string, platform::TBitmap> Texts;
};

} // namespace viewtest
