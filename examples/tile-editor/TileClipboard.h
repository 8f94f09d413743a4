// A tile on the clipboard as text, so it travels between tile editors and into any text editor:
//   Pixlark tile 8x8 sets 1 0
// then one line per pixel row, a digit 0-3 per pixel. A paste reads it back strictly.
#pragma once

#include <pixlark/gbconst.h>

#include <optional>
#include <string>

namespace tile_editor {

// The tile's pixels within Size and its two colour-set numbers.
std::string TileToText(const pixlark::TGBTile& Tile, pixlark::TGBTileSize Size);

// A tile read from Text: its size and a record holding it (pixels outside the size 0). Nothing
// when Text is not exactly such a tile: another header, a row of another length, a digit above 3,
// a colour set above 7, too few or too many rows.
struct TClipboardTile {
    pixlark::TGBTileSize Size = pixlark::gbts8x8;
    pixlark::TGBTile Tile{};
};
std::optional<TClipboardTile> TileFromText(const std::string& Text);

} // namespace tile_editor
