/*
 * Converts a tile to a short text and back. Writing gives a header with size and colour sets, then
 * one line of digits per pixel row. Reading checks the header first, because its size decides how
 * many rows of what width must follow, and returns nothing at the first mismatch.
 */
#include <examples/tile-editor/TileClipboard.h>

#include <array>
#include <sstream>

namespace tile_editor {

using namespace pixlark;

namespace {

constexpr const char* Header = "Pixlark tile";
// The order must match the values of TGBTileSize: writing indexes this table by the enum, and
// SizeNamed casts the index back to it.
constexpr std::array<const char*, 4> SizeNames{"8x8", "8x16", "16x16", "32x32"};

std::optional<TGBTileSize> SizeNamed(const std::string& Name)
{
    for (size_t i = 0; i < SizeNames.size(); ++i)
        if (Name == SizeNames[i])
            return static_cast<TGBTileSize>(i);
    return std::nullopt;
}

} // namespace

std::string TileToText(const TGBTile& Tile, TGBTileSize Size)
{
    int32_t w = 0;
    int32_t h = 0;
    DetermineTileSize(Size, w, h);
    std::string text = std::string(Header) + " " + SizeNames[Size] + " sets " + std::to_string(Tile.ColorSet[0]) + " " +
                       std::to_string(Tile.ColorSet[1]) + "\n";
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x)
            text += static_cast<char>('0' + Tile.Pixels[y * 32 + x]);
        text += '\n';
    }
    return text;
}

std::optional<TClipboardTile> TileFromText(const std::string& Text)
{
    std::istringstream lines(Text);
    std::string line;
    if (!std::getline(lines, line))
        return std::nullopt;
    std::istringstream words(line);
    std::string pixlark, tile, size, sets;
    int set0 = -1;
    int set1 = -1;
    std::string rest;
    // The second read must fail, which rejects a further word on the header line. Reading by words
    // also skips a carriage return at its end and accepts several blanks between words.
    if (!(words >> pixlark >> tile >> size >> sets >> set0 >> set1) || (words >> rest) ||
        pixlark + " " + tile != Header || sets != "sets" || set0 < 0 || set0 > 7 || set1 < 0 || set1 > 7)
        return std::nullopt;
    const std::optional<TGBTileSize> tileSize = SizeNamed(size);
    if (!tileSize)
        return std::nullopt;
    TClipboardTile result;
    result.Size = *tileSize;
    result.Tile.ColorSet[0] = static_cast<uint8_t>(set0);
    result.Tile.ColorSet[1] = static_cast<uint8_t>(set1);
    int32_t w = 0;
    int32_t h = 0;
    DetermineTileSize(result.Size, w, h);
    for (int32_t y = 0; y < h; ++y) {
        if (!std::getline(lines, line))
            return std::nullopt;
        // getline leaves the carriage return of a CRLF line in place, which would make the row one
        // character too long.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (static_cast<int32_t>(line.size()) != w)
            return std::nullopt;
        for (int32_t x = 0; x < w; ++x) {
            // The digit is checked before the subtraction, so that only values 0 to 3 reach the
            // record.
            if (line[x] < '0' || line[x] > '3')
                return std::nullopt;
            result.Tile.Pixels[y * 32 + x] = static_cast<uint8_t>(line[x] - '0');
        }
    }
    // Empty lines after the last row are accepted, while anything else there makes the whole text
    // invalid.
    while (std::getline(lines, line))
        if (!line.empty() && line != "\r")
            return std::nullopt;
    return result;
}

} // namespace tile_editor
