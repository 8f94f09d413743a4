// gbtool import png: a PNG tile sheet read into a tile-set document of 8x8 tiles, each pixel's
// colour looked up exactly in a palette of four colours.
#include <tools/gbtool/commands.h>
#include <tools/gbtool/documents.h>

#include <pixlark/GBPicture.h>

#include <array>

namespace gbtool {

namespace {

// The colours of pixel values 0 to 3 when --palette is not given: the Pocket's greys, the
// colours `render tiles` draws a new document in.
constexpr const char* DefaultPalette = "FFFFFF,C0C0C0,808080,000000";

// One colour as RRGGBB (a leading '#' allowed), as a TColor ($00BBGGRR).
std::optional<pixlark::TColor> ParseColor(std::string_view text)
{
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    if (text.size() != 6)
        return std::nullopt;
    uint32_t rgb = 0;
    for (char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return std::nullopt;
        rgb = rgb << 4 | static_cast<uint32_t>(digit);
    }
    return pixlark::FlipColor(rgb);
}

std::array<pixlark::TColor, 4> ParsePalette(const std::string& text)
{
    std::array<pixlark::TColor, 4> palette{};
    size_t start = 0;
    for (size_t i = 0; i < 4; ++i) {
        const size_t comma = text.find(',', start);
        const bool last = i == 3;
        const std::optional<pixlark::TColor> color =
            (comma == std::string::npos) == last ? ParseColor(std::string_view(text).substr(start, comma - start))
                                                 : std::nullopt;
        if (!color)
            UsageError("--palette takes four colours RRGGBB,RRGGBB,RRGGBB,RRGGBB (pixel values 0 to 3), not '" + text +
                       "'");
        palette[i] = *color;
        start = comma + 1;
    }
    return palette;
}

} // namespace

int RunImportPng(Args args)
{
    static constexpr std::array<std::string_view, 1> valueOptions{"palette"};
    const platform::TProgramArgs parsed = platform::ParseProgramArgs(args, valueOptions);
    const std::string* paletteText = parsed.Find("palette");
    const std::array<pixlark::TColor, 4> palette = ParsePalette(paletteText ? *paletteText : DefaultPalette);
    if (parsed.Positional.size() != 2)
        UsageError("expected a PNG tile sheet and a tile-set document to write (- for standard input or output)");
    const std::string& in = parsed.Positional[0];
    const std::string& out = parsed.Positional[1];
    RefuseSameFile(in, out);

    pixlark::TGBTileDocument doc;
    try {
        pixlark::ImportTileSheetPng(ReadInput(in), palette, DisplayName(in), doc.Tiles.Tiles);
    } catch (const pixlark::EGBPicture& e) {
        Fail(e.what());
    } catch (const platform::EInvalidGraphic& e) {
        Fail(e.what());
    }
    // The sheet's own colours as GBC colour set 0, the set of every imported tile.
    std::copy(palette.begin(), palette.end(), doc.CGBSets.begin());
    WriteDocumentOutput(out, doc.ToRecords(DisplayName(out)));
    return ExitOk;
}

} // namespace gbtool
