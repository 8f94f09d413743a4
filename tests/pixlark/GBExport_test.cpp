/*
 * Checks how tiles and maps become the bytes a Game Boy loads: 2bpp tile data, map tile numbers
 * and GBC attribute bytes. Fixed cases pin single bits and numbers, a table of refusals pins the
 * limits, and the last test closes the circle by drawing a picture from the exported bytes and
 * comparing it with RenderMap. Tile data and map exports must agree on how larger tiles are cut
 * into 8x8 blocks, because a map names blocks by their place in the tile data. The helpers build
 * tile sets by adding heap-allocated tiles to a set's list.
 */
#include <pixlark/ColorController.h>
#include <pixlark/GBExport.h>
#include <pixlark/GBPack.h>
#include <pixlark/GBPicture.h>
#include <pixlark/GBTileSet.h>
#include <pixlark/GBTiles2bpp.h>
#include <platform/base/List.h>

#include <gtest/gtest.h>

#include <random>

using namespace pixlark;

namespace {

using Bytes = std::vector<uint8_t>;

// Fills the whole pixel array, so the tile suits any of the tile sizes used here. The returned
// pointer is the one in the set's list, and changes through it change the set.
TGBTile* AddTile(TGBTileSet& set, uint8_t fill)
{
    auto* tile = new TGBTile{};
    std::fill(std::begin(tile->Pixels), std::end(tile->Pixels), fill);
    set.Tiles.Add(tile);
    return tile;
}

void AddTiles(TGBTileSet& set, int32_t count)
{
    // Fill values cycle through 0 to 3 because a pixel of 4 or more would be refused by the
    // export.
    for (int32_t n = 0; n < count; ++n)
        AddTile(set, static_cast<uint8_t>(n % 4));
}

// Tiles of `size` whose pixels and colour sets come from a seeded generator.
void RandomTiles(TGBTileSet& set, int32_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    for (int32_t n = 0; n < count; ++n) {
        TGBTile* tile = AddTile(set, 0);
        for (uint8_t& p : tile->Pixels)
            p = static_cast<uint8_t>(random() % 4);
        // Colour sets stay within 0-7, the background palettes an attribute byte can name.
        tile->ColorSet[0] = static_cast<uint8_t>(random() % 8);
        tile->ColorSet[1] = static_cast<uint8_t>(random() % 8);
    }
}

// Cells lie row by row, so in a map 3 wide the cell (2, 1) has index 1 * 3 + 2 = 5.
TGBMapCell& Cell(TGBMapType& map, int32_t c, int32_t r) { return map.Cells[r * map.Width + c]; }

// The two tiles of the small fixture: a row of every value, and a tile of value 3.
class SmallFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        TGBTile* first = AddTile(Tiles, 0);
        // Only the first eight pixels of the top row are set: 0 1 2 3 0 1 2 3. The rest of the
        // tile keeps value 0.
        for (int32_t x = 0; x < 8; ++x)
            first->Pixels[x] = static_cast<uint8_t>(x % 4);
        first->ColorSet[1] = 7;
        TGBTile* second = AddTile(Tiles, 3);
        second->ColorSet[0] = 2;
        second->ColorSet[1] = 5;
        Map.SetBounds(3, 2, false);
        // A cell's values stand in the order tile, colour group, flags, palette override. The low
        // byte of the override is for the GBC and holds the palette plus one, with 0 for none; the
        // high byte is for the SGB.
        const TGBMapCell cells[] = {{1, 0, 0, 0},      {0, 0, 0x10, 0x0004}, {1, 0, 0xA0, 0},
                                    {0, 0, 0, 0x0300}, {0, 2, 0x08, 0},      {1, 0, 0x30, 0}};
        // The bounds must be set before this copy, as they give the array room for the six cells.
        std::copy(std::begin(cells), std::end(cells), Map.Cells.get());
    }

    TGBTileSet Tiles;
    TGBMapType Map;
};

TEST_F(SmallFixture, TileDataIsTheConsoles2bppFormat)
{
    // A tile row is two bytes, low bits first and the leftmost pixel in the top bit. For 0 1 2 3 0
    // 1 2 3 the low bits are 01010101 = 0x55 and the high bits 00110011 = 0x33. Value 3 sets both,
    // so the second tile is 0xFF throughout.
    Bytes expected{0x55, 0x33};
    expected.resize(16, 0);
    expected.resize(32, 0xFF);
    EXPECT_EQ(ExportTileData(Tiles.Tiles, gbts8x8, gbetDMG), expected);
    EXPECT_EQ(ExportTileData(Tiles.Tiles, gbts8x8, gbetGBCBackground), expected);

    const Bytes packed = PackExport(expected, gbepPacked);
    EXPECT_EQ(packed, GBPack(expected));
    // The buffer has 64 bytes to spare, so an unpacker that yields too much shows in the returned
    // length instead of being cut to the right size.
    Bytes decoded(expected.size() + 64);
    const int32_t n = GBUnpackBuf(packed.data(), static_cast<int32_t>(packed.size()), decoded.data(),
                                  static_cast<int32_t>(decoded.size()));
    decoded.resize(static_cast<size_t>(n));
    EXPECT_EQ(decoded, expected);
    EXPECT_EQ(PackExport(expected, gbepPlain), expected);
}

// Tile numbers row by row; the attributes carry the cell's override or the tile's colour set of
// the chosen slot, the mirroring flags and priority; the SGB override and other flags do not
// count.
TEST_F(SmallFixture, MapsAreTileNumbersAndGBCAttributes)
{
    EXPECT_EQ(ExportMapTiles(Map, Tiles.Tiles, gbts8x8, gbetDMG), (Bytes{1, 0, 1, 0, 0, 1}));
    EXPECT_EQ(ExportMapTiles(Map, Tiles.Tiles, gbts8x8, gbetGBCBackground), (Bytes{1, 0, 1, 0, 0, 1}));
    // Flag 0x10 becomes 0x20 (horizontal mirroring), 0x20 becomes 0x40 (vertical) and 0x80 stays
    // priority. The second cell has override 4, so palette 3, and is mirrored: 0x23. The third has
    // flags 0xA0 and the tile's slot 1 set 5: 0x80 + 0x40 + 5 = 0xC5.
    EXPECT_EQ(ExportMapAttributes(Map, Tiles.Tiles, gbts8x8, 1, gbetGBC), (Bytes{0x05, 0x23, 0xC5, 0x07, 0x07, 0x65}));
    // Slot 0 changes only the cells without a GBC override; the second keeps 0x23.
    EXPECT_EQ(ExportMapAttributes(Map, Tiles.Tiles, gbts8x8, 0, gbetGBC), (Bytes{0x02, 0x23, 0xC2, 0x00, 0x00, 0x62}));
}

// A cell of a larger tile is the entries of its blocks; on the GBC a mirrored cell lists them
// mirrored, the DMG (which does not mirror) as they are.
TEST(ExportMapTiles, LargerTilesGoOutAsTheirBlocks)
{
    TGBTileSet tiles;
    AddTiles(tiles, 2);
    TGBMapType map;
    map.SetBounds(2, 1, false);
    Cell(map, 0, 0).Tile = 1;
    Cell(map, 1, 0) = {0, 0, 0x10, 0};
    // Blocks are numbered down the columns: 0 top left, 1 bottom left, 2 top right, 3 bottom
    // right, and tile 1 starts at 4. The two cells give rows of four entries, 4 6 | 2 0 and 5 7 |
    // 3 1, with the second cell's columns swapped by its horizontal mirroring.
    EXPECT_EQ(ExportMapTiles(map, tiles.Tiles, gbts16x16, gbetGBC), (Bytes{4, 6, 2, 0, 5, 7, 3, 1}));
    EXPECT_EQ(ExportMapTiles(map, tiles.Tiles, gbts16x16, gbetDMG), (Bytes{4, 6, 0, 2, 5, 7, 1, 3}));
    EXPECT_EQ(ExportMapAttributes(map, tiles.Tiles, gbts16x16, 0, gbetGBC),
              (Bytes{0, 0, 0x20, 0x20, 0, 0, 0x20, 0x20}));
    // With vertical mirroring the two blocks of an 8x16 tile swap places, so tile 0 reads 1 above
    // 0 in the second column.
    Cell(map, 1, 0).Flags = 0x20;
    EXPECT_EQ(ExportMapTiles(map, tiles.Tiles, gbts8x16, gbetGBC), (Bytes{2, 1, 3, 0}));
}

// The tile data lists the blocks in the order ConvertTileSize cuts them.
TEST(ExportTileData, BlocksComeInTheOrderOfConvertTileSize)
{
    for (TGBTileSize size : {gbts8x16, gbts16x16, gbts32x32}) {
        TGBTileSet tiles, cut;
        RandomTiles(tiles, 3, size);
        // ConvertTileSize changes the list it is given, so it works on copies and the originals
        // remain for the export.
        for (void* t : tiles.Tiles)
            cut.Tiles.Add(new TGBTile(*static_cast<TGBTile*>(t)));
        ConvertTileSize(size, gbts8x8, cut.Tiles);
        EXPECT_EQ(ExportTileData(tiles.Tiles, size, gbetGBC), Encode2bppTiles(cut.Tiles)) << int(size);
    }
}

// Tiles beyond the first 384 of an export lie in bank 1, whose first 256 a map byte names.
TEST(ExportMapTiles, GBCMapsNameTilesOfBothBanks)
{
    TGBTileSet tiles;
    AddTiles(tiles, 640);
    TGBMapType map;
    map.SetBounds(3, 1, false);
    // Tile 384 is the first of bank 1 and becomes byte 0 with bank bit 0x08; 639 becomes 255 with
    // the same bit. Tile 255 is the last a byte can name in bank 0.
    Cell(map, 0, 0).Tile = 255;
    Cell(map, 1, 0).Tile = 384;
    Cell(map, 2, 0).Tile = 639;
    EXPECT_EQ(ExportMapTiles(map, tiles.Tiles, gbts8x8, gbetGBC), (Bytes{255, 0, 255}));
    EXPECT_EQ(ExportMapAttributes(map, tiles.Tiles, gbts8x8, 0, gbetGBC), (Bytes{0x00, 0x08, 0x08}));
}

// Every budget and check, with the message it gives.
TEST(Export, RefusalsNameTheLimit)
{
    TGBTileSet three, dmgFull, gbcFull, large, beyondByte;
    AddTiles(three, 3);
    AddTiles(dmgFull, 384);
    AddTiles(gbcFull, 768);
    AddTiles(large, 97);
    AddTiles(beyondByte, 700);
    // One past the last palette, for the colour-set case below; the map cases that do not ask for
    // attributes are not affected.
    static_cast<TGBTile*>(three.Tiles.Get(2))->ColorSet[0] = 8;
    // The first cell is set only when there are cells, because one case asks for a map of width 0.
    const auto mapOf = [](int32_t w, int32_t h, TGBMapCell first) {
        auto map = std::make_shared<TGBMapType>();
        map->SetBounds(w, h, false);
        if (w * h > 0)
            map->Cells[0] = first;
        return map;
    };
    // The lambdas hold the sets by reference and run only in the loop below, in table order. Two
    // of them push a full set one tile over its limit, and the pixel case leaves its bad pixel in
    // `three`, so the later cases use that set for maps only.
    const struct {
        const char* Name;
        std::function<void()> Export;
        std::string Message;
    } cases[] = {
        {"DMG tile memory", [&] { AddTile(dmgFull, 0), ExportTileData(dmgFull.Tiles, gbts8x8, gbetDMG); },
         "385 tiles of 8x8 pixels, more than the 384 of DMG video memory"},
        {"GBC tile memory", [&] { AddTile(gbcFull, 0), ExportTileData(gbcFull.Tiles, gbts8x8, gbetGBC); },
         "769 tiles of 8x8 pixels, more than the 768 of GBC video memory (384 in each of its two banks)"},
        {"blocks of larger tiles", [&] { ExportTileData(large.Tiles, gbts16x16, gbetDMGBackground); },
         "388 tiles of 8x8 pixels, more than the 384 of DMG video memory"},
        {"no tiles", [&] { ExportTileData(TGBTileSet().Tiles, gbts8x8, gbetGBC); }, "the tile set holds no tiles"},
        {"pixel",
         [&] {
             // Row 2, column 9 lies outside an 8x8 tile, so the size must be 16x16 for this pixel
             // to be exported at all. Rows are 32 pixels apart whatever the tile size.
             static_cast<TGBTile*>(three.Tiles.Get(1))->Pixels[2 * 32 + 9] = 4;
             ExportTileData(three.Tiles, gbts16x16, gbetGBC);
         },
         "tile 1: pixel (9, 2) holds 4, more than 2 bits"},
        {"wider than the background",
         [&] { ExportMapTiles(*mapOf(33, 1, {}), three.Tiles, gbts8x8, gbetDMGBackground); },
         "the map takes 33x1 tiles of 8x8 pixels, more than the 32x32 of the background"},
        {"taller in blocks", [&] { ExportMapTiles(*mapOf(16, 17, {}), three.Tiles, gbts16x16, gbetGBCBackground); },
         "the map takes 32x34 tiles of 8x8 pixels, more than the 32x32 of the background"},
        {"no cells", [&] { ExportMapTiles(*mapOf(0, 4, {}), three.Tiles, gbts8x8, gbetGBC); }, "the map has no cells"},
        {"missing tile",
         [&] {
             auto map = mapOf(3, 2, {});
             // Index 5 in a map 3 wide is column 2, row 1, as the message has it.
             map->Cells[5].Tile = 40;
             ExportMapTiles(*map, three.Tiles, gbts8x8, gbetDMG);
         },
         "map cell (2, 1) names tile 40, but the tile set holds 3 tiles"},
        {"DMG map byte",
         [&] {
             // The set holds 700 tiles so that 256, 383 and 640 exist in it, and the refusal comes
             // from the map byte and not from a missing tile.
             ExportMapTiles(*mapOf(1, 1, {256, 0, 0, 0}), beyondByte.Tiles, gbts8x8, gbetDMG);
         },
         "map cell (0, 0): 8x8 tile 256 lies beyond the 256 a DMG map byte names (0-255)"},
        {"GBC map byte, bank 0",
         [&] {
             ExportMapTiles(*mapOf(1, 1, {383, 0, 0, 0}), beyondByte.Tiles, gbts8x8, gbetGBC);
         },
         "map cell (0, 0): 8x8 tile 383 lies outside the tiles a GBC map byte names (0-255 in bank 0, 384-639 in bank "
         "1)"},
        {"GBC map byte, bank 1",
         [&] {
             ExportMapTiles(*mapOf(2, 1, {640, 0, 0, 0}), beyondByte.Tiles, gbts8x8, gbetGBC);
         },
         "map cell (0, 0): 8x8 tile 640 lies outside the tiles a GBC map byte names (0-255 in bank 0, 384-639 in bank "
         "1)"},
        {"palette override",
         [&] {
             // Override 10 stands for palette 9, as the stored number is one higher.
             ExportMapAttributes(*mapOf(2, 2, {0, 0, 0, 0x000A}), three.Tiles, gbts8x8, 0, gbetGBC);
         },
         "map cell (0, 0) uses GBC palette 9, beyond the 8 background palettes (0-7)"},
        {"tile's colour set",
         [&] {
             ExportMapAttributes(*mapOf(2, 2, {2, 0, 0, 0}), three.Tiles, gbts8x8, 0, gbetGBC);
         },
         "map cell (0, 0) uses GBC palette 8, beyond the 8 background palettes (0-7)"},
        {"attributes of a DMG",
         [&] { ExportMapAttributes(*mapOf(1, 1, {}), three.Tiles, gbts8x8, 0, gbetDMGBackground); },
         "attribute bytes are for the GBC; the DMG has none"},
    };
    for (const auto& c : cases) {
        try {
            c.Export();
            ADD_FAILURE() << c.Name << ": exported";
        } catch (const EGBExport& e) {
            EXPECT_EQ(std::string(e.what()), c.Message) << c.Name;
        }
    }
    // The limits themselves pass.
    dmgFull.Clear();
    // The cases above left one tile too many in both sets, so they are emptied and filled to
    // exactly the limit.
    gbcFull.Clear();
    AddTiles(dmgFull, 384);
    AddTiles(gbcFull, 768);
    EXPECT_EQ(ExportTileData(dmgFull.Tiles, gbts8x8, gbetDMG).size(), 384u * 16);
    EXPECT_EQ(ExportTileData(gbcFull.Tiles, gbts8x8, gbetGBC).size(), 768u * 16);
    EXPECT_EQ(ExportMapTiles(*mapOf(32, 32, {}), three.Tiles, gbts8x8, gbetGBCBackground).size(), 1024u);
    // The same 33x1 map was refused above for gbetDMGBackground; the 32x32 limit belongs to the
    // background targets.
    EXPECT_EQ(ExportMapTiles(*mapOf(33, 1, {}), three.Tiles, gbts8x8, gbetDMG).size(), 33u)
        << "no background: any size";
}

// What a console program makes of the exports (tile data into video memory, then the map and
// attribute bytes) is the picture RenderMap draws, pixel for pixel.
TEST(Export, TheExportsShowWhatRenderMapDraws)
{
    for (TGBTileSize size : {gbts8x8, gbts16x16}) {
        SCOPED_TRACE(int(size));
        TGBTileSet tiles;
        RandomTiles(tiles, 20, 7 + size);
        TGBMapType map;
        map.SetBounds(5, 4, false);
        std::mt19937 random(size);
        // The flags are confined to their upper four bits. The low palette byte runs from 0 to 8,
        // so both cells without an override and all eight palettes can occur, and the high byte
        // holds SGB overrides that must not show.
        for (int32_t i = 0; i < 20; ++i)
            map.Cells[i] = {static_cast<uint16_t>(random() % 20), 0, static_cast<uint8_t>(random() & 0xF0),
                            static_cast<uint16_t>(random() % 9 | (random() % 8) << 8)};
        TGBColorController colors(static_cast<platform::HDC>(0));
        TGBColorSets sets{};
        // The entries get different colours, so a wrong palette or a wrong pixel value changes the
        // picture.
        for (size_t i = 0; i < sets.size(); ++i)
            sets[i] = static_cast<TColor>(0x0A1B2C * (i + 1) & 0xFFFFFF);
        colors.SetCGBSets(sets);
        // The slot must be the one passed to ExportMapAttributes below, or the two pictures would
        // take different colour sets from the tiles.
        colors.ColorSetSlot = 1;
        colors.ColorMode = gbcmGBC;

        TGBTileSet vram;
        Decode2bppTiles(ExportTileData(tiles.Tiles, size, gbetGBC), "vram", vram.Tiles);
        const Bytes numbers = ExportMapTiles(map, tiles.Tiles, size, gbetGBC);
        const Bytes attributes = ExportMapAttributes(map, tiles.Tiles, size, 1, gbetGBC);
        const platform::TSurface rendered = RenderMap(map, tiles.Tiles, size, colors);
        const int32_t across = rendered.Width / 8;
        // One number per 8x8 block: with 16x16 tiles the 5x4 map is 80x64 pixels, and 10 * 64 / 8
        // = 80 entries. The loop relies on this size for both arrays.
        ASSERT_EQ(numbers.size(), static_cast<size_t>(across * rendered.Height / 8));
        platform::TSurface shown;
        shown.Resize(rendered.Width, rendered.Height);
        for (size_t e = 0; e < numbers.size(); ++e) {
            const uint8_t a = attributes[e];
            // Attribute bit 0x08 selects the bank, and bank 1 starts at tile 384 of the exported
            // data.
            const auto& block = *static_cast<const TGBTile*>(vram.Tiles.Get((a >> 3 & 1) * 384 + numbers[e]));
            // Entry 13 of a map 10 blocks wide is column 3, row 1, so its block starts at pixel
            // (24, 8).
            const int32_t left = static_cast<int32_t>(e) % across * 8, top = static_cast<int32_t>(e) / across * 8;
            for (int32_t y = 0; y < 8; ++y)
                for (int32_t x = 0; x < 8; ++x)
                    shown.Row(top + (a & 0x40 ? 7 - y : y))[left + (a & 0x20 ? 7 - x : x)] =
                        colors.GetCurShadowColorSets()[(a & 7) * 4 + block.Pixels[y * 32 + x]];
        }
        EXPECT_EQ(shown.Pixels, rendered.Pixels);
    }
}

} // namespace
