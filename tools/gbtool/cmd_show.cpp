// gbtool show: prints a 2bpp tile set as text art, optionally re-cut to another tile size.
#include "commands.h"
#include "tiles2bpp.h"

#include <array>

namespace gbtool {

int RunShow(Args args)
{
    static constexpr std::array<std::string_view, 1> valueOptions{"as"};
    ParsedArgs parsed = ParseArgs(args, valueOptions);
    if (parsed.Positional.size() != 1)
        UsageError("expected one input file (or - for standard input)");
    const std::string& path = parsed.Positional[0];

    pixlark::TGBTileSize size = pixlark::gbts8x8;
    if (const std::string* as = parsed.Find("as")) {
        auto parsedSize = ParseTileSize(*as);
        if (!parsedSize)
            UsageError("--as takes 8x8, 8x16, 16x16 or 32x32, not '" + *as + "'");
        size = *parsedSize;
    }

    OwnedTileSet set;
    Decode2bpp(ReadInput(path), DisplayName(path), set);
    pixlark::ConvertTileSize(pixlark::gbts8x8, size, set.Tiles);
    WriteOutput("-", TileSetAsText(set.Tiles, size));
    return ExitOk;
}

} // namespace gbtool
