// gbtool render tiles / render map: a tile-set document as a PNG sheet, a map document as the
// PNG picture the console would show, in the document's colours and colour mode (or --mode).
#include <tools/gbtool/commands.h>
#include <tools/gbtool/documents.h>
#include <tools/gbtool/options.h>

#include <pixlark/GBPicture.h>
#include <platform/base/StrUtils.h>
#include <platform/graphics/Png.h>

#include <array>

namespace gbtool {

namespace {

constexpr int32_t DefaultColumns = 16;

// The document and the picture file: exactly two positional arguments, naming different files.
std::pair<std::string, std::string> DocAndPicture(const platform::TProgramArgs& parsed)
{
    if (parsed.Positional.size() != 2)
        UsageError("expected a document and a PNG file (- for standard input or output)");
    RefuseSameFile(parsed.Positional[0], parsed.Positional[1]);
    return {parsed.Positional[0], parsed.Positional[1]};
}

int32_t ParseColumns(const platform::TProgramArgs& parsed)
{
    const std::string* text = parsed.Find("columns");
    if (!text)
        return DefaultColumns;
    const std::optional<int32_t> columns = platform::TryStrToInt(*text);
    if (!columns || *columns < 1 || *columns > 1024)
        UsageError("--columns takes a number of tiles from 1 to 1024, not '" + *text + "'");
    return *columns;
}

// A colour controller in the tile set's colours, in --mode when given.
std::unique_ptr<pixlark::TGBColorController> Colors(const pixlark::TGBTileDocument& tiles,
                                                    std::optional<pixlark::TGBColorMode> mode)
{
    auto colors = std::make_unique<pixlark::TGBColorController>(static_cast<platform::HDC>(0));
    tiles.ApplyColors(*colors);
    if (mode)
        colors->ColorMode = *mode;
    return colors;
}

// Draws with the library, refusals naming the document, and writes the PNG.
template <class Draw>
void WritePicture(const std::string& doc, const std::string& out, Draw draw)
{
    std::vector<uint8_t> png;
    try {
        png = platform::EncodeSurfaceToPng(draw());
    } catch (const pixlark::EGBPicture& e) {
        Fail(DisplayName(doc) + ": " + e.what());
    } catch (const platform::EInvalidGraphic& e) {
        Fail(e.what());
    }
    WriteOutput(out, png);
}

} // namespace

int RunRenderTiles(Args args)
{
    static constexpr std::array<std::string_view, 2> valueOptions{"mode", "columns"};
    const platform::TProgramArgs parsed = platform::ParseProgramArgs(args, valueOptions);
    const std::optional<pixlark::TGBColorMode> mode = ParseColorMode(parsed);
    const int32_t columns = ParseColumns(parsed);
    const auto [in, out] = DocAndPicture(parsed);
    pixlark::TGBTileDocument tiles;
    LoadTileDocument(in, tiles);
    WritePicture(in, out, [&] {
        return pixlark::RenderTileSheet(tiles.Tiles.Tiles, tiles.TileSize, *Colors(tiles, mode), columns);
    });
    return ExitOk;
}

int RunRenderMap(Args args)
{
    static constexpr std::array<std::string_view, 1> valueOptions{"mode"};
    const platform::TProgramArgs parsed = platform::ParseProgramArgs(args, valueOptions);
    const std::optional<pixlark::TGBColorMode> mode = ParseColorMode(parsed);
    const auto [in, out] = DocAndPicture(parsed);
    pixlark::TGBMapDocument map;
    LoadMapDocument(in, map);
    pixlark::TGBTileDocument tiles;
    LoadMapTileSet(in, map, tiles);
    WritePicture(in, out,
                 [&] { return pixlark::RenderMap(map.Map, tiles.Tiles.Tiles, tiles.TileSize, *Colors(tiles, mode)); });
    return ExitOk;
}

} // namespace gbtool
