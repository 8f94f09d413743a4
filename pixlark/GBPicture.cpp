/*
 * Turns tile sheets into tile records and draws tile sets and maps into surfaces. An import
 * converts the palette to surface pixels once, checks the sheet's shape and size, then reads block
 * after block by exact colour lookup; the tiles reach the caller's list only when the last block
 * has passed. The two renderers check their counts and the picture size before they allocate the
 * surface, then turn pixel values into colours through the controller's current shadow table.
 * DrawCell relies on RenderMap having checked the cells' tile numbers.
 */
#include <pixlark/GBPicture.h>

#include <pixlark/GBExport.h>
#include <pixlark/GBTileSet.h>
#include <platform/base/List.h>
#include <platform/graphics/Png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace pixlark {

namespace {

[[noreturn]] void Refuse(const std::string& message) { throw EGBPicture(message); }

std::string Hex(uint32_t pixel)
{
    // Exactly "#", six digits and the terminating zero; the mask below keeps the number to six
    // digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", pixel & 0xFFFFFF);
    return text;
}

std::string Size(int64_t width, int64_t height) { return std::to_string(width) + "x" + std::to_string(height); }

// The palette as surface pixels ($00RRGGBB), refusing one that names a colour twice (which
// would leave the pixel value of that colour open).
std::array<uint32_t, 4> PalettePixels(const std::array<TColor, 4>& palette, const std::string& name)
{
    std::array<uint32_t, 4> pixels{};
    for (size_t i = 0; i < 4; ++i) {
        pixels[i] = FlipColor(palette[i]);
        // Searches only the entries before i, so an entry never finds itself, and for i = 0 the
        // range is empty. If entries 0 and 2 are equal, the search at i = 2 stops at entry 0 and
        // the palette is refused.
        if (std::find(pixels.begin(), pixels.begin() + i, pixels[i]) != pixels.begin() + i)
            Refuse(name + ": the palette holds " + Hex(pixels[i]) + " twice");
    }
    return pixels;
}

std::string PaletteText(const std::array<uint32_t, 4>& palette)
{
    return Hex(palette[0]) + ", " + Hex(palette[1]) + ", " + Hex(palette[2]) + ", " + Hex(palette[3]);
}

// The 8 x 8 block at (left, top) of the sheet as a tile, every pixel's colour looked up in the
// palette.
std::unique_ptr<TGBTile> ReadBlock(const platform::TSurface& sheet, int32_t left, int32_t top,
                                   const std::array<uint32_t, 4>& palette, const std::string& name)
{
    // Held by a unique_ptr because a refusal in the loop throws, and the half-read tile must be
    // freed then.
    auto tile = platform::GuardAllocation([] { return std::make_unique<TGBTile>(); });
    std::vector<uint32_t> seen; // the block's colours so far
    for (int32_t y = top; y < top + 8; ++y)
        for (int32_t x = left; x < left + 8; ++x) {
            const uint32_t pixel = sheet.Row(y)[x];
            const auto value = std::find(palette.begin(), palette.end(), pixel);
            if (value == palette.end()) {
                const std::string where =
                    name + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + Hex(pixel);
                // Only colours found in the palette enter seen, so it never outgrows four. With
                // four in it, the block already uses the whole palette and this pixel is a fifth
                // colour; with fewer, the colour is just foreign to the palette.
                if (seen.size() == 4)
                    Refuse(where + ", the fifth colour of the 8x8 block at (" + std::to_string(left) + ", " +
                           std::to_string(top) + "); a tile has at most four");
                Refuse(where + ", which is not in the palette (" + PaletteText(palette) + ")");
            }
            if (std::find(seen.begin(), seen.end(), pixel) == seen.end())
                seen.push_back(pixel);
            // A tile's rows are 32 pixels apart whatever its size. In the block at (8, 0), sheet
            // pixel (13, 2) goes to 2 * 32 + 5 = 69. The position of the colour in the palette is
            // the pixel value.
            tile->Pixels[(y - top) * 32 + (x - left)] = static_cast<uint8_t>(value - palette.begin());
        }
    return tile;
}

// The colours of the controller's current mode as surface pixels; entry 4 * set + value.
const uint32_t* Shades(const TGBColorController& colors) { return colors.GetCurShadowColorSets(); }

void CheckPictureSize(int64_t width, int64_t height, const char* what)
{
    // Both sides come in as 64-bit numbers, so the product cannot wrap before the comparison. A
    // picture of exactly the limit, such as 8192x4096, still passes.
    if (width * height > MaxPicturePixels)
        Refuse(std::string(what) + " would be " + Size(width, height) + " pixels, more than the " +
               std::to_string(MaxPicturePixels) + " drawn at most");
}

// The colour-set number that colours a map cell: its override for the mode, else the tile's.
int32_t CellColorSet(const TGBMapCell& cell, const TGBTile& tile, const TGBColorController& colors)
{
    // Overrides are stored plus one, so that 0 can mean none. A palette word of $0302 gives set 1
    // in the GBC modes (2 - 1) and set 2 in the others (3 - 1). The GBC field can hold up to 15,
    // which is why the result is capped at 7 below.
    const int32_t override = colors.GetCGBSelected() ? cell.Palette & 0x0F : (cell.Palette >> 8) & 0x07;
    const int32_t set = override != 0 ? override - 1 : tile.ColorSet[std::clamp(colors.ColorSetSlot, 0, 1)];
    return std::min(set, 7); // as the views read a number outside the model
}

void DrawCell(platform::TSurface& picture, const TGBMapCell& cell, const TGBTile& tile, int32_t left, int32_t top,
              int32_t width, int32_t height, const TGBColorController& colors)
{
    // Each set has four consecutive shades; with the set capped at 7, the highest entry read is 4
    // * 7 + 3 = 31.
    const uint32_t* shades = Shades(colors) + 4 * CellColorSet(cell, tile, colors);
    const bool mirrors = colors.GetCGBSelected();
    const bool flipX = mirrors && (cell.Flags & 0x10), flipY = mirrors && (cell.Flags & 0x20);
    for (int32_t y = 0; y < height; ++y) {
        // Mirroring moves the destination, not the source: in an 8 pixel high tile, source row 0
        // lands in row 7. The whole tile is mirrored as one, also when it is larger than 8 x 8.
        uint32_t* row = picture.Row(top + (flipY ? height - 1 - y : y)) + left;
        for (int32_t x = 0; x < width; ++x)
            row[flipX ? width - 1 - x : x] = shades[std::min<uint8_t>(tile.Pixels[y * 32 + x], 3)];
    }
}

} // namespace

void ImportTileSheet(const platform::TSurface& sheet, const std::array<TColor, 4>& palette, const std::string& name,
                     platform::TList& Tiles)
{
    const std::array<uint32_t, 4> pixels = PalettePixels(palette, name);
    if (sheet.Width % 8 != 0 || sheet.Height % 8 != 0)
        Refuse(name + ": the sheet is " + Size(sheet.Width, sheet.Height) +
               " pixels; its width and height must be multiples of 8");
    // Widened before multiplying, as the product of two 32-bit sides can exceed 32 bits.
    if (int64_t{sheet.Width} * sheet.Height > MaxSheetPixels)
        Refuse(name + ": the sheet is " + Size(sheet.Width, sheet.Height) + " pixels, more than the " +
               std::to_string(MaxSheetPixels) + " of 65536 tiles");
    std::vector<std::unique_ptr<TGBTile>> read;
    for (int32_t top = 0; top < sheet.Height; top += 8)
        for (int32_t left = 0; left < sheet.Width; left += 8)
            read.push_back(ReadBlock(sheet, left, top, pixels, name));
    for (std::unique_ptr<TGBTile>& tile : read) {
        // Ownership is given up only after Add has returned; if Add throws, the unique_ptr still
        // frees the tile.
        Tiles.Add(tile.get());
        tile.release(); // the caller's now
    }
}

void ImportTileSheetPng(std::span<const uint8_t> png, const std::array<TColor, 4>& palette, const std::string& name,
                        platform::TList& Tiles)
{
    platform::TSurface sheet;
    platform::DecodeSurfaceFromPng(sheet, png, name, MaxSheetPixels);
    ImportTileSheet(sheet, palette, name, Tiles);
}

platform::TSurface RenderTileSheet(const platform::TList& tiles, TGBTileSize size, const TGBColorController& colors,
                                   int32_t perRow)
{
    const int32_t count = tiles.GetCount();
    if (count == 0)
        Refuse("the tile set holds no tiles");
    if (perRow < 1)
        Refuse("a sheet is at least 1 tile wide, not " + std::to_string(perRow));
    int32_t width = 0, height = 0;
    DetermineTileSize(size, width, height);
    // Rounds the row count up: 10 tiles at 4 per row give 3 rows, 3 tiles at 16 per row a sheet 3
    // wide and 1 high. Both numbers are at least 1 here, so across is never 0 as a divisor.
    const int32_t across = std::min(perRow, count), down = (count + across - 1) / across;
    CheckPictureSize(int64_t{across} * width, int64_t{down} * height, "the sheet");
    platform::TSurface sheet;
    // The fill colour is what remains visible in the places after the last tile, two of them for
    // 10 tiles at 4 per row.
    sheet.Resize(across * width, down * height, Shades(colors)[0]);
    for (int32_t n = 0; n < count; ++n) {
        const TGBTile& tile = TileRecordAt<EGBPicture>(tiles, n);
        const int32_t left = n % across * width, top = n / across * height;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                sheet.Row(top + y)[left + x] = Shades(colors)[colors.TileColorIndex(tile, x, y)];
    }
    return sheet;
}

platform::TSurface RenderMap(const TGBMapType& map, const platform::TList& tiles, TGBTileSize size,
                             const TGBColorController& colors)
{
    int32_t width = 0, height = 0;
    DetermineTileSize(size, width, height);
    if (map.Width == 0 || map.Height == 0)
        Refuse("the map has no cells");
    // Checked for the whole map before drawing, so the loop below can look up every cell's tile by
    // number.
    if (const std::string problem = MissingTileProblem(map, tiles.GetCount()); !problem.empty())
        Refuse(problem);
    CheckPictureSize(int64_t{map.Width} * width, int64_t{map.Height} * height, "the map");
    platform::TSurface picture;
    // Needs no fill colour, since the cells cover the picture without gaps.
    picture.Resize(map.Width * width, map.Height * height);
    for (int32_t r = 0; r < map.Height; ++r)
        for (int32_t c = 0; c < map.Width; ++c) {
            // Cells lie row by row: in a map 20 wide, row 2, column 3 is cell 43.
            const TGBMapCell& cell = map.Cells[static_cast<size_t>(r) * map.Width + c];
            DrawCell(picture, cell, TileRecordAt<EGBPicture>(tiles, cell.Tile), c * width, r * height, width, height,
                     colors);
        }
    return picture;
}

} // namespace pixlark
