// gbtool show: prints a 2bpp tile set as text art, optionally re-cut to another tile size.
#include <tools/gbtool/commands.h>

#include <pixlark/GBTileSet.h>
#include <pixlark/GBTiles2bpp.h>
#include <pixlark/gbconst.h>

#include <array>
#include <optional>

namespace gbtool {

namespace {

using pixlark::TGBTile;
using pixlark::TGBTileSize;

// One table serves both directions: ParseTileSize looks up a size by name, TileSizeName a name by
// size. A new size needs a row here, a larger array count and a change to the usage error in
// RunShow, which spells the names out itself.
constexpr std::array<std::pair<std::string_view, TGBTileSize>, 4> SizeNames{{
    {"8x8", pixlark::gbts8x8},
    {"8x16", pixlark::gbts8x16},
    {"16x16", pixlark::gbts16x16},
    {"32x32", pixlark::gbts32x32},
}};

std::optional<TGBTileSize> ParseTileSize(std::string_view text)
{
    for (auto [name, size] : SizeNames)
        if (name == text)
            return size;
    return std::nullopt;
}

std::string_view TileSizeName(TGBTileSize size)
{
    for (auto [name, s] : SizeNames)
        if (s == size)
            return name;
    return "?";
}

// Each tile as a header line and H lines of W characters, '.', ':', 'o', '#' for values 0..3.
std::string TileSetAsText(const platform::TList& tiles, TGBTileSize size)
{
    static constexpr char Shades[4] = {'.', ':', 'o', '#'};
    int32_t width = 0;
    int32_t height = 0;
    pixlark::DetermineTileSize(size, width, height);
    std::string text;
    for (int32_t t = 0; t < tiles.GetCount(); ++t) {
        const auto& tile = *static_cast<const TGBTile*>(tiles.Get(t));
        text += "tile " + std::to_string(t) + " (" + std::string(TileSizeName(size)) + ", colour sets " +
                std::to_string(tile.ColorSet[0]) + " " + std::to_string(tile.ColorSet[1]) + ")\n";
        // Rows are 32 pixels apart in Pixels whatever the tile size, so in an 8x8 tile the pixel
        // at x 3, y 2 is Pixels[67]. The mask with 3 keeps the index inside Shades.
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x)
                text += Shades[tile.Pixels[y * 32 + x] & 3];
            text += '\n';
        }
    }
    return text;
}

} // namespace

int RunShow(Args args)
{
    static constexpr std::array<std::string_view, 1> valueOptions{"as"};
    const platform::TProgramArgs parsed = platform::ParseProgramArgs(args, valueOptions);
    if (parsed.Positional.size() != 1)
        UsageError("expected one input file (or - for standard input)");
    const std::string& path = parsed.Positional[0];

    // Stays 8x8 without --as, which is also the size the decoder's tiles are converted from below.
    TGBTileSize size = pixlark::gbts8x8;
    if (const std::string* as = parsed.Find("as")) {
        const auto parsedSize = ParseTileSize(*as);
        if (!parsedSize)
            UsageError("--as takes 8x8, 8x16, 16x16 or 32x32, not '" + *as + "'");
        size = *parsedSize;
    }

    RefuseSameFile(path, "-");
    pixlark::TGBTileSet set;
    pixlark::Decode2bppTiles(ReadInput(path), DisplayName(path), set.Tiles);
    // Re-cuts the list in place. The text step must be given this same size, because it takes each
    // tile's width and height from it and not from the tiles.
    pixlark::ConvertTileSize(pixlark::gbts8x8, size, set.Tiles);
    WriteOutput("-", TileSetAsText(set.Tiles, size));
    return ExitOk;
}

} // namespace gbtool
