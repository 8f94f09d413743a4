/*
 * Turns an export choice and a map into the bytes of one file, and supplies the extension and
 * target name that go with it. A picture is rendered and encoded as PNG at once. The other kinds
 * pass through three steps in a fixed order: make the raw data, pack it, then write it in the
 * chosen format. Nothing is written to disk here.
 */
#include <examples/map-editor/MapExport.h>

#include <pixlark/GBPicture.h>
#include <platform/base/Stream.h>
#include <platform/graphics/Png.h>

namespace map_editor {

const char* ExportTargetName(pixlark::TGBExportTarget Target)
{
    switch (Target) {
    case pixlark::gbetDMG: return "dmg";
    case pixlark::gbetDMGBackground: return "dmg-background";
    case pixlark::gbetGBC: return "gbc";
    case pixlark::gbetGBCBackground: return "gbc-background";
    }
    // Reached only for a value that is none of the enumerators.
    return "dmg";
}

std::string ExportExtension(const TExportChoice& Choice)
{
    // The picture test comes first because Format may still hold the form picked for another kind
    // of export.
    if (Choice.What == ewPicture)
        return ".png";
    switch (Choice.Format) {
    case pixlark::gbdfC: return ".c";
    case pixlark::gbdfAsm: return ".asm";
    case pixlark::gbdfBinary: break;
    }
    return ".bin";
}

std::vector<uint8_t> MakeExport(const TExportChoice& Choice, const TExportSource& Source)
{
    if (Choice.What == ewPicture)
        return platform::EncodeSurfaceToPng(
            pixlark::RenderMap(Source.Map, Source.Tiles, Source.TileSize, Source.Colors));
    const std::vector<uint8_t> data =
        Choice.What == ewAttributes ? pixlark::ExportMapAttributes(Source.Map, Source.Tiles, Source.TileSize,
                                                                   Source.Colors.ColorSetSlot, Choice.Target)
                                    : pixlark::ExportMapTiles(Source.Map, Source.Tiles, Source.TileSize, Choice.Target);
    const std::vector<uint8_t> bytes = pixlark::PackExport(data, Choice.Packing);
    // The comment gives the size before packing and, for a packed export, the size after it as
    // well: 360 bytes that pack into 90 read "360 bytes, packed into 90".
    std::string comment = std::string("map-editor export of the map's ") +
                          (Choice.What == ewAttributes ? "attributes" : "tile numbers") + " for " +
                          ExportTargetName(Choice.Target) + ": " + std::to_string(data.size()) + " bytes";
    if (Choice.Packing == pixlark::gbepPacked)
        comment += ", packed into " + std::to_string(bytes.size());
    return pixlark::FormatDataArray(bytes, Choice.Format, Choice.Name, comment);
}

} // namespace map_editor
