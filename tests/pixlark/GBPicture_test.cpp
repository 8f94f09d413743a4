/*
 * Checks importing tile sheets from surfaces and PNG bytes, and drawing tiles and maps back into
 * surfaces. The import tests paint a sheet from a function of x and y, import it through a
 * palette, and compare each tile pixel with that same function. The drawing tests share a fixture
 * whose tiles and colours follow simple formulas, so an expected pixel is computed rather than
 * stored. Refusals are compared by their full message, and the import ones also by the tile count
 * left behind.
 */
#include <pixlark/GBPicture.h>
#include <pixlark/GBTileSet.h>
#include <platform/base/List.h>
#include <platform/graphics/Png.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace pixlark;

namespace {

// Pixel values 0..3 as the sheet shows them (surface pixels, $00RRGGBB), and the same as the
// palette names them (TColor, $00BBGGRR).
constexpr uint32_t Shown[4] = {0xFFFFFF, 0x00FF00, 0x0000FF, 0x102030};
// Red and blue trade places between the two tables: blue is 0x0000FF in Shown and 0xFF0000 here.
// Entry n of both must stay the same colour, because the import turns a pixel into the index of
// its palette entry.
const std::array<TColor, 4> Palette{0xFFFFFF, 0x00FF00, 0xFF0000, 0x302010};

// A sheet of w x h pixels whose pixel (x, y) shows value(x, y).
platform::TSurface Sheet(int32_t w, int32_t h, const std::function<int(int32_t, int32_t)>& value)
{
    // The function's result indexes Shown directly, so it must lie in 0..3.
    platform::TSurface sheet;
    sheet.Resize(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            sheet.Row(y)[x] = Shown[value(x, y)];
    return sheet;
}

// Without x / 8 the values would repeat every 4 pixels across, and blocks side by side would be
// equal. With it pixel (0, 0) is 0 but pixel (8, 0) is (8 + 0 + 1) % 4 = 1, so swapped columns are
// noticed.
int Pattern(int32_t x, int32_t y) { return (x + 2 * y + x / 8) % 4; }

// The list hands back untyped pointers, hence the cast. The result is dereferenced unchecked, so n
// must be a valid index; the tests assert the count first.
const TGBTile& TileOf(const TGBTileSet& set, int32_t n) { return *static_cast<const TGBTile*>(set.Tiles.Get(n)); }

// Blocks become tiles left to right, then top to bottom, each pixel the value of its colour.
TEST(ImportTileSheet, EachBlockBecomesATileInReadingOrder)
{
    TGBTileSet tiles;
    tiles.Tiles.Add(new TGBTile{}); // tiles already there stay first
    ImportTileSheet(Sheet(16, 24, Pattern), Palette, "sheet.png", tiles.Tiles);
    ASSERT_EQ(tiles.Tiles.GetCount(), 1 + 6);
    for (int32_t n = 0; n < 6; ++n) {
        const TGBTile& tile = TileOf(tiles, 1 + n);
        // Block 3 of this two-column sheet starts at left = 3 % 2 * 8 = 8 and top = 3 / 2 * 8 = 8.
        const int32_t left = n % 2 * 8, top = n / 2 * 8;
        // Tiles store pixels with a stride of 32 whatever their size, so the whole 32x32 area is
        // checked: the block fills the top left 8x8 and the rest must be 0.
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 32; ++x)
                ASSERT_EQ(tile.Pixels[y * 32 + x], x < 8 && y < 8 ? Pattern(left + x, top + y) : 0)
                    << "tile " << n << " (" << x << ", " << y << ")";
        EXPECT_EQ(tile.ColorSet[0] | tile.ColorSet[1], 0);
    }
}

TEST(ImportTileSheet, RefusalsNameThePixelAndAddNothing)
{
    platform::TSurface fifth = Sheet(16, 8, Pattern);
    // Red is missing from the palette too, so this case also fixes which complaint wins: the
    // colour count of the block is reported, not the unknown colour.
    fifth.Row(2)[13] = 0xFF0000; // the block at (8, 0) holds all four palette colours already
    platform::TSurface stranger = Sheet(16, 16, [](int32_t x, int32_t) { return x < 8 ? 0 : 1; });
    stranger.Row(9)[3] = 0x123456; // its block holds one colour so far
    const std::string palette = "(#FFFFFF, #00FF00, #0000FF, #102030)";
    const struct {
        const char* Name;
        platform::TSurface Sheet;
        std::array<TColor, 4> Palette;
        std::string Message;
    } cases[] = {
        {"fifth colour", fifth, Palette,
         "s.png: pixel (13, 2) is #FF0000, the fifth colour of the 8x8 block at (8, 0); a tile has at most four"},
        {"not in the palette", stranger, Palette,
         "s.png: pixel (3, 9) is #123456, which is not in the palette " + palette},
        {"width", Sheet(20, 16, Pattern), Palette,
         "s.png: the sheet is 20x16 pixels; its width and height must be multiples of 8"},
        {"height", Sheet(8, 12, Pattern), Palette,
         "s.png: the sheet is 8x12 pixels; its width and height must be multiples of 8"},
        {"palette",
         Sheet(8, 8, Pattern),
         {0x000000, 0xFFFFFF, 0x000000, 0x808080},
         "s.png: the palette holds #000000 twice"},
        {"too large", Sheet(8, 65536 * 8 + 8, [](int32_t, int32_t) { return 0; }), Palette,
         "s.png: the sheet is 8x524296 pixels, more than the 4194304 of 65536 tiles"},
    };
    // The sizes sit close to the limits: 8 x 524296 pixels make 65537 tiles, one too many. In the
    // "palette" case the sheet's colours are not in the palette either, so the duplicate entry has
    // to be reported ahead of any pixel.
    for (const auto& c : cases) {
        // A fresh set per case, so a count of 0 shows that the refused sheet added nothing, not
        // even blocks that precede the bad pixel.
        TGBTileSet tiles;
        try {
            ImportTileSheet(c.Sheet, c.Palette, "s.png", tiles.Tiles);
            ADD_FAILURE() << c.Name << ": imported";
        } catch (const EGBPicture& e) {
            EXPECT_EQ(std::string(e.what()), c.Message) << c.Name;
        }
        EXPECT_EQ(tiles.Tiles.GetCount(), 0) << c.Name;
    }
}

// Replaces the width in a PNG's header (and the header's CRC).
std::vector<uint8_t> WithWidth(std::vector<uint8_t> png, uint32_t width)
{
    // A PNG starts with an 8-byte signature, then the header chunk's length at 8, its type at 12
    // and the width at 16, stored with the highest byte first.
    for (int i = 0; i < 4; ++i)
        png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
    // The 17 bytes from 12 to 28 are the 4-byte type and 13 data bytes; the checksum follows at
    // 29. It has to match the new width, or a decoder could reject the file for its checksum
    // instead of its size.
    uint32_t crc = 0xFFFFFFFF; // over the chunk type and data, as PNG defines it
    for (size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
    }
    crc = ~crc;
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return png;
}

TEST(ImportTileSheetPng, PngBytesGiveTheSameTilesAndHugeOnesAreNotDecoded)
{
    const platform::TSurface sheet = Sheet(8, 16, Pattern);
    const std::vector<uint8_t> png = platform::EncodeSurfaceToPng(sheet);
    TGBTileSet fromPng, fromSurface;
    ImportTileSheetPng(png, Palette, "s.png", fromPng.Tiles);
    ImportTileSheet(sheet, Palette, "s.png", fromSurface.Tiles);
    ASSERT_EQ(fromPng.Tiles.GetCount(), 2);
    // Compares all bytes of the tiles, including the area outside the 8x8 block and the colour
    // sets.
    for (int32_t n = 0; n < 2; ++n)
        EXPECT_EQ(std::memcmp(&TileOf(fromPng, n), &TileOf(fromSurface, n), sizeof(TGBTile)), 0);

    // A header that claims 8 x 16 000 000 pixels: refused before any pixel is decoded.
    const std::vector<uint8_t> huge = WithWidth(png, 1000000);
    try {
        // Imports into the list that already holds two tiles, so the final count shows that a
        // refusal leaves earlier tiles alone. The exception is the platform's graphic error, not
        // EGBPicture.
        ImportTileSheetPng(huge, Palette, "huge.png", fromPng.Tiles);
        ADD_FAILURE();
    } catch (const platform::EInvalidGraphic& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot read PNG \"huge.png\": the picture is 1000000x16 pixels, more than 4194304");
    }
    EXPECT_EQ(fromPng.Tiles.GetCount(), 2);
}

// Supplies a controller with known colours and a tile set that each test fills through AddTiles.
// Tests set the mode on Colors before drawing, then compare the returned surface with Shade.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TGBColorSets sets{};
        // Entries differ from one another, so a wrong set or value changes the pixel: entry 0 is
        // 0x010203 and entry 5 is 0x060C12.
        for (size_t i = 0; i < sets.size(); ++i)
            sets[i] = static_cast<TColor>(0x010203 * (i + 1));
        Colors.SetCGBSets(sets);
    }

    // Tile n of size: pixel (x, y) holds (x + y + n) % 4, colour sets n and 7 - n.
    void AddTiles(TGBTileSize size, int32_t count)
    {
        // Keep count at 8 or less: for n = 8 the second set, 7 - n, would be -1 and wrap to 255 in
        // its byte.
        for (int32_t n = 0; n < count; ++n) {
            auto* tile = new TGBTile{};
            for (int32_t y = 0; y < 32; ++y)
                for (int32_t x = 0; x < 32; ++x)
                    tile->Pixels[y * 32 + x] = static_cast<uint8_t>((x + y + n) % 4);
            tile->ColorSet[0] = static_cast<uint8_t>(n);
            tile->ColorSet[1] = static_cast<uint8_t>(7 - n);
            Tiles.Tiles.Add(tile);
        }
        Size = size;
    }

    // Each set takes four entries in a row, so set 2, value 3 is entry 11. The table is read anew
    // on each call, so expectations follow the state Colors has at that moment.
    uint32_t Shade(int32_t set, int32_t value) const { return Colors.GetCurShadowColorSets()[set * 4 + value]; }

    TGBColorController Colors{static_cast<platform::HDC>(0)};
    TGBTileSet Tiles;
    TGBTileSize Size = gbts8x8;
};

TEST_F(RenderTest, TileSheetsAreRowsOfTilesInTheControllersColours)
{
    AddTiles(gbts8x16, 3);
    Colors.ColorMode = gbcmGBC;
    // Slot 1 picks each tile's second set, 7 - n, so tile 2 is expected in set 5.
    Colors.ColorSetSlot = 1;
    const platform::TSurface sheet = RenderTileSheet(Tiles.Tiles, Size, Colors, 2);
    ASSERT_EQ(sheet.Width, 16);
    ASSERT_EQ(sheet.Height, 32);
    // Two 8x16 tiles per row put tile 2 at column 0, row 16; the fourth place stays empty.
    for (int32_t n = 0; n < 3; ++n)
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 8; ++x)
                ASSERT_EQ(sheet.Row(n / 2 * 16 + y)[n % 2 * 8 + x], Shade(7 - n, (x + y + n) % 4)) << n;
    EXPECT_EQ(sheet.Row(31)[15], Shade(0, 0)) << "the place after the last tile";
    EXPECT_EQ(RenderTileSheet(Tiles.Tiles, Size, Colors, 16).Width, 24) << "no wider than the tiles";

    for (int32_t perRow : {0, -3})
        EXPECT_THROW(RenderTileSheet(Tiles.Tiles, Size, Colors, perRow), EGBPicture);
    TGBTileSet none;
    EXPECT_THROW(RenderTileSheet(none.Tiles, Size, Colors, 4), EGBPicture);
}

// The modes differ in which override they take and in mirroring, which only the GBC modes do.
TEST_F(RenderTest, MapsShowOverridesAndMirroringAsTheConsoleDoes)
{
    AddTiles(gbts8x8, 2);
    TGBMapType map;
    map.SetBounds(2, 1, false);
    // Tile 1's own sets are 1 and 6, so a picture in set 4 or 2 can only come from the cell's
    // override.
    map.Cells[0] = {1, 2, 0x30, 0x0305}; // GBC override set 4, other modes' set 2, mirrored both ways
    map.Cells[1] = {0, 0, 0x10, 0};
    const struct {
        TGBColorMode Mode;
        int32_t FirstSet;
        bool Mirrors;
    } modes[] = {{gbcmGBC, 4, true}, {gbcmGBCFiltered, 4, true}, {gbcmSGB, 2, false}, {gbcmPocket, 2, false}};
    for (const auto& m : modes) {
        SCOPED_TRACE(int(m.Mode));
        Colors.ColorMode = m.Mode;
        const platform::TSurface picture = RenderMap(map, Tiles.Tiles, gbts8x8, Colors);
        ASSERT_EQ(picture.Width, 16);
        ASSERT_EQ(picture.Height, 8);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                // Pixel (0, 0) mirrored both ways reads tile pixel (7, 7), value (7 + 7 + 1) % 4 =
                // 3; unmirrored it is 1.
                const int32_t sx = m.Mirrors ? 7 - x : x, sy = m.Mirrors ? 7 - y : y;
                ASSERT_EQ(picture.Row(y)[x], Shade(m.FirstSet, (sx + sy + 1) % 4)) << x << "," << y;
                // The second cell is mirrored left to right only, so its y is used as it stands in
                // all four modes.
                ASSERT_EQ(picture.Row(y)[8 + x], Shade(0, ((m.Mirrors ? 7 - x : x) + y) % 4)) << x << "," << y;
            }
    }
}

TEST_F(RenderTest, MapsThatCannotBeShownAreRefused)
{
    AddTiles(gbts32x32, 2);
    TGBMapType missing, empty, huge;
    missing.SetBounds(2, 2, false);
    // Cells run row by row, so index 3 of a map 2 wide is (1, 1). Tile 2 is the first index past
    // the two tiles present.
    missing.Cells[3].Tile = 2;
    empty.SetBounds(5, 0, false);
    // 200 cells of 32 pixels give 6400 a side, 40960000 pixels in all.
    huge.SetBounds(200, 200, false);
    const struct {
        TGBMapType* Map;
        std::string Message;
    } cases[] = {
        {&missing, "map cell (1, 1) names tile 2, but the tile set holds 2 tiles"},
        {&empty, "the map has no cells"},
        {&huge, "the map would be 6400x6400 pixels, more than the 33554432 drawn at most"},
    };
    for (const auto& c : cases) {
        try {
            RenderMap(*c.Map, Tiles.Tiles, Size, Colors);
            ADD_FAILURE() << c.Message;
        } catch (const EGBPicture& e) {
            EXPECT_EQ(std::string(e.what()), c.Message);
        }
    }
}

// A sheet drawn in the Pocket greys reads back into the same tiles through those greys.
TEST_F(RenderTest, ASheetInPocketGreysImportsBackToTheSameTiles)
{
    AddTiles(gbts8x8, 5);
    // The mode is left as the controller starts, and the round trip depends on that mode drawing
    // in the greys of PocketShades.
    const platform::TSurface sheet = RenderTileSheet(Tiles.Tiles, Size, Colors, 5);
    TGBTileSet back;
    ImportTileSheet(sheet, PocketShades, "sheet", back.Tiles);
    ASSERT_EQ(back.Tiles.GetCount(), 5);
    // Only the 8x8 corner is compared: AddTiles fills all 32x32 pixels, but a sheet of 8x8 tiles
    // carries no more than that corner.
    for (int32_t n = 0; n < 5; ++n)
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                ASSERT_EQ(TileOf(back, n).Pixels[y * 32 + x], TileOf(Tiles, n).Pixels[y * 32 + x]);
}

} // namespace
