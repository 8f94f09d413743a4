// File, Export: the map as the console's build takes it (tile numbers or GBC attribute bytes,
// raw, as a C array or as assembler db lines, optionally packed) or as a picture of the whole map,
// made by Pixlark's exports, which refuse what the chosen console cannot hold.
#pragma once

#include <pixlark/ColorController.h>
#include <pixlark/GBDataArray.h>
#include <pixlark/GBExport.h>
#include <pixlark/gbconst.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class TList;
}

namespace map_editor {

enum TExportWhat : uint8_t { ewTileNumbers, ewAttributes, ewPicture };

struct TExportChoice {
    TExportWhat What = ewTileNumbers;
    pixlark::TGBExportTarget Target = pixlark::gbetDMG;
    pixlark::TGBDataFormat Format = pixlark::gbdfBinary;
    pixlark::TGBExportPacking Packing = pixlark::gbepPlain;
    std::string Name = "map"; // of a C or assembler array
};

// What an export is made of: the map, its tiles (of TileSize) and their colours.
struct TExportSource {
    const pixlark::TGBMapType& Map;
    const platform::TList& Tiles;
    pixlark::TGBTileSize TileSize;
    const pixlark::TGBColorController& Colors;
};

// The name of a target as the export's comment gives it ("gbc-background").
const char* ExportTargetName(pixlark::TGBExportTarget Target);
// What the choice's file is called after: ".png", ".bin", ".c" or ".asm".
std::string ExportExtension(const TExportChoice& Choice);
// The bytes of the export's file. Raises the refusals of the exports (EGBExport, with the
// budget's message), of GBPack, of the array writer and of the picture renderer.
std::vector<uint8_t> MakeExport(const TExportChoice& Choice, const TExportSource& Source);

} // namespace map_editor
