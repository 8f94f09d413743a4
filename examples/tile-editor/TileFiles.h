// The files the tile editor reads and writes besides its documents: what kind a file is (by its
// first bytes, whatever its name), the tiles of a raw 2bpp file or of a PNG tile sheet, and an
// export written so that an existing file is replaced only once the new one is complete.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class TList;
}

namespace tile_editor {

enum TTileFileKind : uint8_t {
    tfkDocument, // a GBO file of version 1: a tile-set document (or another document kind)
    tfkPngSheet, // a PNG picture: a tile sheet
    tfkRaw2bpp, // anything else: 2bpp tile data
};

// Reads the file's first bytes; raises the file stream's EStreamError when it cannot be read.
TTileFileKind TileFileKind(const std::string& FileName);

// Appends the file's tiles (8 x 8 records, colour sets 0, owned by the caller) to Tiles: a PNG
// sheet in the four greys of the Pocket (white, light grey, dark grey, black for values 0-3),
// anything else as 2bpp. Raises what the readers raise, naming the file, and "NAME: no tiles"
// for a file without any; nothing is added then.
void ImportTiles(const std::string& FileName, platform::TList& Tiles);

} // namespace tile_editor
