// Pictures of tiles: a tile sheet (a PNG picture of 8 x 8 blocks) read into tiles through a
// palette of four colours, and tile sets and whole maps drawn as the console shows them, in the
// colours of the colour controller's current mode, colour sets and palette.
#pragma once

#include <pixlark/ColorController.h>
#include <pixlark/gbconst.h>
#include <platform/base/Exception.h>
#include <platform/graphics/Surface.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace platform {
class TList;
}

namespace pixlark {

// A sheet that cannot be read into tiles, or a picture that cannot be drawn; the message names
// the sheet and the pixel, or the tile or cell.
class EGBPicture : public platform::Exception {
public:
    using Exception::Exception;
};

// The largest sheet ImportTileSheet reads: as many 8 x 8 tiles as a tile-set document holds.
constexpr int64_t MaxSheetPixels = int64_t{65536} * 64;
// The largest picture the renderers draw (128 MiB of pixels).
constexpr int64_t MaxPicturePixels = int64_t{1} << 25;

// Appends one new 8 x 8 tile record (allocated with new, owned by the caller; colour sets 0,
// pixels outside 8 x 8 zero) to Tiles per 8 x 8 block of sheet, left to right, then top to
// bottom. Pixel value v is the pixel whose colour is palette[v] (TColor, $00BBGGRR), exactly.
// Refuses, naming the sheet (`name`) and before anything is added: a palette that holds a
// colour twice, a sheet whose width or height is no multiple of 8 or that holds more than
// MaxSheetPixels pixels, and a pixel whose colour is not in the palette: "sheet.png: pixel
// (13, 2) is #FF0000, the fifth colour of the 8x8 block at (8, 0); a tile has at most four" when
// its block holds four other colours already, else "...: pixel (13, 2) is #FF0000, which is not
// in the palette (#FFFFFF, #C0C0C0, #808080, #000000)".
void ImportTileSheet(const platform::TSurface& sheet, const std::array<TColor, 4>& palette, const std::string& name,
                     platform::TList& Tiles);
// The same for the bytes of a PNG file; a picture beyond MaxSheetPixels is refused unread.
void ImportTileSheetPng(std::span<const uint8_t> png, const std::array<TColor, 4>& palette, const std::string& name,
                        platform::TList& Tiles);

// The tiles (records of `size`) as a sheet `perRow` tiles wide (narrower when there are fewer
// tiles), row by row from the top: each pixel in the colour of the current mode's plain table,
// colour group 0, the tile's colour set for the controller's ColorSetSlot. Places after the last
// tile take the colour of pixel value 0 of colour set 0. Refuses no tiles, perRow below 1 and
// pictures beyond MaxPicturePixels.
platform::TSurface RenderTileSheet(const platform::TList& tiles, TGBTileSize size, const TGBColorController& colors,
                                   int32_t perRow);

// The map as the console shows it, one tile of `size` per cell: in the GBC modes a cell's GBC
// palette override (palette word bits 0-3) picks its colour set and flags $10 and $20 mirror it
// left to right and top to bottom; in the other modes the override of bits 8-10 picks the set
// and nothing is mirrored (their backgrounds do not mirror). Without an override the tile's
// colour set for the controller's ColorSetSlot applies. Colour groups (a view's property
// colours) are not drawn. Refuses a map without cells, a cell whose tile the set lacks
// (MissingTileProblem) and pictures beyond MaxPicturePixels.
platform::TSurface RenderMap(const TGBMapType& map, const platform::TList& tiles, TGBTileSize size,
                             const TGBColorController& colors);

} // namespace pixlark
