// gbtool export tiles / export map: a tile-set document's tile data and a map document's tile
// numbers or GBC attribute bytes, checked against the target console, optionally packed, as
// raw bytes, a C array or assembler db lines.
#include <tools/gbtool/commands.h>
#include <tools/gbtool/documents.h>
#include <tools/gbtool/options.h>

#include <pixlark/GBExport.h>
#include <pixlark/GBPack.h>

#include <array>

namespace gbtool {

namespace {

// Options that take a value, shared by both exports. The flags are declared in each command
// instead, since only the map export accepts "attributes".
constexpr std::array<std::string_view, 3> ValueOptions{"format", "name", "target"};

// The checked command line of either export. In and Out are copies because RunExportTiles parses
// into a temporary that is gone before the options are used.
struct ExportOptions {
    DataArrayOptions Array;
    pixlark::TGBExportTarget Target;
    pixlark::TGBExportPacking Packing;
    std::string In, Out;
};

// The braces evaluate from left to right, so the array options are parsed first, then the target,
// and only then are the operands counted.
ExportOptions ParseExportOptions(const platform::TProgramArgs& parsed)
{
    ExportOptions options{ParseDataArrayOptions(parsed), ParseExportTarget(parsed),
                          parsed.Find("pack") ? pixlark::gbepPacked : pixlark::gbepPlain, "", ""};
    // The count has to be settled before Positional[0] and [1] are read.
    if (parsed.Positional.size() != 2)
        UsageError("expected a document and an output file (- for standard input or output)");
    RefuseSameFile(parsed.Positional[0], parsed.Positional[1]);
    options.In = parsed.Positional[0];
    options.Out = parsed.Positional[1];
    return options;
}

// Exports with the library (refusals naming the document), packs and writes the result; the
// comment of a C or assembler array says what it holds.
template <class Export>
void WriteExport(const ExportOptions& options, const std::string& what, Export exportData)
{
    // The plain data is kept beside the packed bytes because the comment below reports both sizes.
    std::vector<uint8_t> data, bytes;
    // Export and packing both finish before WriteOutput is called, so a refusal by either leaves
    // an existing output file as it was.
    try {
        data = exportData();
        bytes = pixlark::PackExport(data, options.Packing);
    } catch (const pixlark::EGBExport& e) {
        Fail(DisplayName(options.In) + ": " + e.what());
    } catch (const pixlark::EGBPack& e) {
        Fail(DisplayName(options.In) + ": " + e.what());
    }
    // Gives the size before packing first: 32 bytes that pack into 20 end the comment with ": 32
    // bytes, packed into 20".
    std::string comment = "gbtool export " + what + " for " + std::string(TargetName(options.Target)) + ": " +
                          std::to_string(data.size()) + " bytes";
    if (options.Packing == pixlark::gbepPacked)
        comment += ", packed into " + std::to_string(bytes.size());
    WriteOutput(options.Out, pixlark::FormatDataArray(bytes, options.Array.Format, options.Array.Name, comment));
}

// DetermineTileSize fills both numbers by reference; a width of 8 and a height of 16 become
// "8x16".
std::string SizeName(pixlark::TGBTileSize size)
{
    int32_t width = 0, height = 0;
    pixlark::DetermineTileSize(size, width, height);
    return std::to_string(width) + "x" + std::to_string(height);
}

} // namespace

int RunExportTiles(Args args)
{
    static constexpr std::array<std::string_view, 1> flagOptions{"pack"};
    const ExportOptions options = ParseExportOptions(platform::ParseProgramArgs(args, ValueOptions, flagOptions));
    pixlark::TGBTileDocument doc;
    LoadTileDocument(options.In, doc);
    // The lambda runs inside WriteExport's try block, so a refused export is reported with the
    // document's name. Capturing by reference works because it is called before WriteExport
    // returns.
    WriteExport(options,
                "tiles (" + std::to_string(doc.Tiles.Tiles.GetCount()) + " tiles of " + SizeName(doc.TileSize) + ")",
                [&] { return pixlark::ExportTileData(doc.Tiles.Tiles, doc.TileSize, options.Target); });
    return ExitOk;
}

int RunExportMap(Args args)
{
    static constexpr std::array<std::string_view, 2> flagOptions{"pack", "attributes"};
    const platform::TProgramArgs parsed = platform::ParseProgramArgs(args, ValueOptions, flagOptions);
    const ExportOptions options = ParseExportOptions(parsed);
    const bool attributes = parsed.Find("attributes") != nullptr;
    // Tested before any document is loaded, so a wrong combination ends as a usage error with
    // status 2, not as a failed export.
    if (attributes && !pixlark::IsGBCTarget(options.Target))
        UsageError("--attributes needs a GBC target (--target gbc or gbc-background)");
    pixlark::TGBMapDocument map;
    LoadMapDocument(options.In, map);
    // The tile set is found through the loaded map, so the map has to be read first. Both kinds of
    // export need its tiles and tile size.
    pixlark::TGBTileDocument tiles;
    LoadMapTileSet(options.In, map, tiles);
    const std::string what = std::string(attributes ? "map attributes" : "map tile numbers") + " (" +
                             std::to_string(map.Map.Width) + "x" + std::to_string(map.Map.Height) + " cells of " +
                             SizeName(tiles.TileSize) + ")";
    // Only the attribute export takes the tile set's ColorSetSlot; tile numbers are exported
    // without it.
    WriteExport(options, what, [&] {
        return attributes ? pixlark::ExportMapAttributes(map.Map, tiles.Tiles.Tiles, tiles.TileSize, tiles.ColorSetSlot,
                                                         options.Target)
                          : pixlark::ExportMapTiles(map.Map, tiles.Tiles.Tiles, tiles.TileSize, options.Target);
    });
    return ExitOk;
}

} // namespace gbtool
