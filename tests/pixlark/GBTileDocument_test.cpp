/*
 * Checks how a tile-set document becomes records, then a file, and comes back. FillTiles builds
 * documents with predictable content; the tests push them through ToRecords or through Save and
 * Load, and compare the result with another document's records, literal bytes or exact error
 * texts. The refusal tests start from a good document, change one thing and expect the message for
 * it. Offsets in the expectations are worked out by hand from the record layout, so a change of
 * layout shows up here as wrong numbers. The colour tests tie the document's settings to those of
 * TGBColorController.
 */
#include <pixlark/GBTileDocument.h>
#include <platform/base/List.h>
#include <platform/base/LittleEndian.h>

#include "DocumentTesting.h"

using namespace pixlark;
using namespace testfiles;

namespace {

// Tiles whose pixels and colour sets differ from tile to tile.
void FillTiles(TGBTileDocument& doc, TGBTileSize size, int32_t count)
{
    // The size comes first because the loops below take their bounds from it. A second call on the
    // same document appends: it adds to the tiles already there and numbers its own from 0 again.
    doc.TileSize = size;
    int32_t width = 0, height = 0;
    DetermineTileSize(size, width, height);
    for (int32_t n = 0; n < count; ++n) {
        auto* tile = new TGBTile{};
        // Rows are 32 bytes apart whatever the tile size, so an 8x8 tile uses bytes 0-7, 32-39 and
        // so on. Pixel (5, 2) of tile 1 is (15 + 10 + 1) % 4 = 2. Neighbouring tiles differ in
        // each pixel because n shifts the sum by 1.
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                tile->Pixels[y * 32 + x] = static_cast<uint8_t>((x * 3 + y * 5 + n) % 4);
        // Both slots stay within 0-7, the range a document accepts, and they differ because their
        // sum is 7: tile 9 gets 1 and 6.
        tile->ColorSet[0] = static_cast<uint8_t>(n % 8);
        tile->ColorSet[1] = static_cast<uint8_t>(7 - n % 8);
        doc.Tiles.Tiles.Add(tile);
    }
}

// Two documents hold the same: the records their files would hold.
void ExpectSame(const TGBTileDocument& a, const TGBTileDocument& b) { EXPECT_EQ(a.ToRecords("a"), b.ToRecords("b")); }

// Builds a record for OtherRecords. Whether it clashes with the document's own depends on the
// whole key, not the ID alone: 2/1 passes through next to the tiles record 2/0, while a second 2/0
// is refused.
TGBDocumentRecord Unknown(uint16_t id, uint16_t objectId, const Bytes& data)
{
    TGBDocumentRecord r;
    r.ID = id;
    r.ObjectID = objectId;
    r.Data = data;
    return r;
}

using TileDocumentTest = documenttesting::DocumentTest<TGBTileDocument>;

TEST(TGBTileDocument, ANewDocumentHoldsTheSettingsOfANewColourController)
{
    const TGBTileDocument doc;
    const TGBColorController controller(static_cast<platform::HDC>(0)); // the greens as they are
    EXPECT_EQ(doc.TileSize, gbts8x8);
    EXPECT_EQ(doc.Tiles.Tiles.GetCount(), 0);
    EXPECT_EQ(doc.Palette, controller.Palette);
    EXPECT_EQ(doc.ColorMode, controller.ColorMode);
    EXPECT_EQ(doc.ColorSetSlot, controller.ColorSetSlot);
    EXPECT_EQ(doc.CGBSets, controller.CGBSets);
    EXPECT_EQ(doc.SGBSets, controller.SGBSets);
}

// The records of a small document, byte for byte as docs/documents.md lays them out.
TEST(TGBTileDocument, RecordsAreLaidOutAsDocumented)
{
    TGBTileDocument doc;
    FillTiles(doc, gbts8x16, 1);
    doc.Palette = {3, 2, 1, 0};
    doc.ColorMode = gbcmSGB;
    doc.ColorSetSlot = 1;
    doc.CGBSets[1] = 0x00123456;
    doc.SGBSets[31] = 0x00ABCDEF;
    const TGBDocumentRecords records = doc.ToRecords("doc");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].ID, 1);
    EXPECT_EQ(records[0].Data, (Bytes{'T', 'S', 'E', 'T', 1, 0}));

    EXPECT_EQ(records[1].ID, 2);
    const Bytes& tiles = records[1].Data;
    // Five bytes lead the record: the tile-size index and a 32-bit count, low byte first. A tile
    // then takes 8 * 16 pixel bytes and 2 colour-set bytes, so one tile makes 135.
    ASSERT_EQ(tiles.size(), 5u + 8 * 16 + 2);
    EXPECT_EQ(Bytes(tiles.begin(), tiles.begin() + 5), (Bytes{1, 1, 0, 0, 0}));
    // In the record the rows follow each other without the gaps of the 32-wide array in memory,
    // hence the stride of 8 here against 32 in FillTiles. The tile is number 0, so n drops out of
    // the sum.
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 8; ++x)
            EXPECT_EQ(tiles[5 + y * 8 + x], (x * 3 + y * 5) % 4) << x << "," << y;
    EXPECT_EQ(tiles[5 + 128], 0);
    EXPECT_EQ(tiles[5 + 129], 7);

    EXPECT_EQ(records[2].ID, 3);
    const Bytes& colors = records[2].Data;
    // 4 palette bytes, mode and slot, then two tables of 32 four-byte colours: 6 + 128 + 128 =
    // 262. The GBC table starts at 6 and the SGB table at 134, so SGB entry 31 is at 258.
    ASSERT_EQ(colors.size(), 262u);
    EXPECT_EQ(Bytes(colors.begin(), colors.begin() + 6), (Bytes{3, 2, 1, 0, gbcmSGB, 1}));
    EXPECT_EQ(platform::GetLE32(colors.data() + 6), GameBoyGreens[0]);
    EXPECT_EQ(platform::GetLE32(colors.data() + 6 + 4), 0x00123456u);
    EXPECT_EQ(platform::GetLE32(colors.data() + 6 + 128 + 31 * 4), 0x00ABCDEFu);
    for (const TGBDocumentRecord& r : records)
        EXPECT_EQ(r.ObjectID | r.ThirdID, 0);
}

// Save and load give the same document for every tile size, and the records this version does
// not know come back in their order, after the document's own (the file's table of contents).
TEST_F(TileDocumentTest, SavedDocumentsLoadTheSame)
{
    for (TGBTileSize size : {gbts8x8, gbts8x16, gbts16x16, gbts32x32}) {
        SCOPED_TRACE(int(size));
        TGBTileDocument doc;
        FillTiles(doc, size, 9);
        doc.Palette = {1, 3, 0, 2};
        doc.ColorMode = gbcmGBCFiltered;
        doc.ColorSetSlot = 1;
        // The factors keep the top byte 0, which the document requires of a colour: 31 * 0x050A0F
        // is still below 0x01000000, and the SGB values count down from 0xFFFFFF.
        for (size_t i = 0; i < doc.CGBSets.size(); ++i) {
            doc.CGBSets[i] = static_cast<TColor>(i * 0x050A0F);
            doc.SGBSets[i] = static_cast<TColor>(0xFFFFFF - i * 0x010203);
        }
        // Covers an unknown ID, a known ID with another object ID and no data, and a high ID with
        // a nonzero object ID. The IDs are not in numeric order, so sorting them on the way would
        // show.
        doc.OtherRecords = {Unknown(40, 0, Text("later version")), Unknown(2, 1, {}), Unknown(9000, 7, Bytes(3, 1))};
        const std::string file = PathOf("set.tiles");
        doc.Save(file);

        TGBTileDocument loaded;
        loaded.Load(file);
        ExpectSame(loaded, doc);
        // The file is read again as bare records, so order and sizes are checked apart from what
        // Load makes of them. Nine 8x8 tiles give 5 + 9 * 66 = 599 bytes.
        const TGBDocumentRecords toc = ReadDocumentRecords(file);
        std::vector<std::tuple<uint16_t, uint16_t, size_t>> keys;
        for (const TGBDocumentRecord& r : toc)
            keys.emplace_back(r.ID, r.ObjectID, r.Data.size());
        int32_t w = 0, h = 0;
        DetermineTileSize(size, w, h);
        const std::vector<std::tuple<uint16_t, uint16_t, size_t>> expected{
            {1, 0, 6},   {2, 0, 5 + 9 * static_cast<size_t>(w * h + 2)}, {3, 0, 262}, {40, 0, 13}, {2, 1, 0},
            {9000, 7, 3}};
        EXPECT_EQ(keys, expected);
        ASSERT_EQ(loaded.OtherRecords.size(), 3u);
        EXPECT_EQ(loaded.OtherRecords[0].Offset, toc[3].Offset);
    }
}

// Bytes of a tile record outside the tile size are no part of the document.
TEST_F(TileDocumentTest, OnlyThePixelsOfTheTileSizeAreKept)
{
    TGBTileDocument doc;
    FillTiles(doc, gbts8x8, 1);
    auto* tile = static_cast<TGBTile*>(doc.Tiles.Tiles.Get(0));
    tile->Pixels[8] = 200; // column 8: outside an 8x8 tile
    tile->Pixels[31 * 32 + 31] = 9;
    const std::string file = PathOf("set.tiles");
    // Save succeeds although 200 and 9 are no pixel values: the check covers the pixels inside the
    // tile size, and the stray bytes are not written, so they read 0 after loading.
    doc.Save(file);
    TGBTileDocument loaded;
    loaded.Load(file);
    const auto* back = static_cast<const TGBTile*>(loaded.Tiles.Tiles.Get(0));
    EXPECT_EQ(back->Pixels[8], 0);
    EXPECT_EQ(back->Pixels[31 * 32 + 31], 0);
    EXPECT_EQ(back->Pixels[7], tile->Pixels[7]);
}

// Damaged records: each refusal names the record, its offset and the offending value's offset,
// and a refused load leaves the document as it was.
TEST_F(TileDocumentTest, DamagedRecordsAreRefusedExactly)
{
    TGBTileDocument good;
    FillTiles(good, gbts8x8, 2);
    // A record takes 20 bytes ahead of its data. The header's 6 data bytes thus put the tiles
    // record at 4 + 20 + 6 = 30 and its data at 50; 137 bytes later comes the colours record at
    // 187, with its data at 207.
    const TGBDocumentRecords records = good.ToRecords("good");
    // Offsets in the file: header record at 4 (6 bytes), tiles at 30, colours after them.
    const int64_t tilesAt = 30, tilesData = tilesAt + 20, colorsAt = tilesData + 5 + 2 * 66, colorsData = colorsAt + 20;
    auto with = [&](size_t record, auto change) {
        TGBDocumentRecords copy = records;
        change(copy[record].Data);
        return copy;
    };
    auto without = [&](size_t record) {
        TGBDocumentRecords copy = records;
        copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(record));
        return copy;
    };
    const std::string tiles = "the tiles record at offset " + std::to_string(tilesAt) + ": ";
    const std::string colors = "the colours record at offset " + std::to_string(colorsAt) + ": ";
    const auto at = [](int64_t offset) { return " (offset " + std::to_string(offset) + ")"; };
    // Byte positions follow the layout: in the pixel case 5 + 66 skips the leading bytes and tile
    // 0, and 2 * 8 + 5 = 21 is row 2, column 5. A wrong length is reported with both sizes instead
    // of an offset: 3 claimed tiles need 5 + 3 * 66 = 203 bytes, and 137 are there.
    const struct {
        const char* Name;
        TGBDocumentRecords Records;
        std::string Message;
    } cases[] = {
        {"no header", without(0), "not a tile-set document: it has no header record (ID 1)"},
        {"a map", with(0, [](Bytes& d) { d[1] = 'M', d[2] = 'A', d[3] = 'P'; }),
         "the header record at offset 4: this is a map document, not a tile-set document"},
        {"another kind", with(0, [](Bytes& d) { d[0] = 'X', d[1] = 0x01; }),
         "the header record at offset 4: kind \"X?ET\" is not a tile-set document (\"TSET\")"},
        {"version 0", with(0, [](Bytes& d) { d[4] = 0; }),
         "the header record at offset 4: format version 0 does not exist (versions start at 1)"},
        {"version 2", with(0, [](Bytes& d) { d[4] = 2; }),
         "the header record at offset 4: format version 2 is newer than this program reads (1)"},
        {"long header", with(0, [](Bytes& d) { d.push_back(0); }),
         "the header record at offset 4: 7 data bytes where the kind and format version take 6"},
        {"no tiles", without(1), "it has no tiles record (ID 2)"},
        {"no colours", without(2), "it has no colours record (ID 3)"},
        {"tile size", with(1, [](Bytes& d) { d[0] = 4; }),
         tiles + "tile size 4 is none of the four (0-3)" + at(tilesData)},
        {"too many tiles", with(1, [](Bytes& d) { platform::PutLE32(d.data() + 1, 65537); }),
         tiles + "65537 tiles, more than the 65536 a tile-set document holds" + at(tilesData + 1)},
        {"count and size disagree", with(1, [](Bytes& d) { d[1] = 3; }),
         tiles + "137 data bytes where 3 tiles of 66 bytes take 203"},
        {"cut tile", with(1, [](Bytes& d) { d.pop_back(); }),
         tiles + "136 data bytes where 2 tiles of 66 bytes take 137"},
        {"pixel", with(1, [](Bytes& d) { d[5 + 66 + 2 * 8 + 5] = 4; }),
         tiles + "tile 1: pixel (5, 2) holds 4, and pixel values are 0-3" + at(tilesData + 5 + 66 + 21)},
        {"colour set", with(1, [](Bytes& d) { d[5 + 65] = 8; }),
         tiles + "tile 0: colour set 8 for slot 1, and colour sets are 0-7" + at(tilesData + 5 + 65)},
        {"palette", with(2, [](Bytes& d) { d[2] = 4; }),
         colors + "palette entry 2 is 4, and shades are 0-3" + at(colorsData + 2)},
        {"mode", with(2, [](Bytes& d) { d[4] = 5; }),
         colors + "colour mode 5 is none of the five (0-4)" + at(colorsData + 4)},
        {"slot", with(2, [](Bytes& d) { d[5] = 2; }),
         colors + "colour-set slot 2 is neither 0 nor 1" + at(colorsData + 5)},
        {"system colour", with(2, [](Bytes& d) { platform::PutLE32(d.data() + 6 + 128 + 8, 0x8000000F); }),
         colors + "SGB colour 2 is $8000000F, and a colour's top byte must be 0 (no system colours)" +
             at(colorsData + 6 + 128 + 8)},
        {"short colours", with(2, [](Bytes& d) { d.resize(100); }),
         colors + "100 data bytes where the palette, mode, slot and 64 colours take 262"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(LoadRefusal(c.Records), c.Message);
    }

    const std::string file = PathOf("damaged");
    // Case 12 is the bad pixel in tile 1. Tile 0 before it is valid, so a load that filled the
    // document while reading would have changed it by then. Inserting a case above that one shifts
    // this index.
    WriteDocumentRecords(file, cases[12].Records);
    TGBTileDocument kept;
    FillTiles(kept, gbts16x16, 3);
    EXPECT_THROW(kept.Load(file), EGBDocument);
    EXPECT_EQ(kept.TileSize, gbts16x16);
    EXPECT_EQ(kept.Tiles.Tiles.GetCount(), 3);
}

// What the reader would refuse is never written: the file stays as it was.
TEST_F(TileDocumentTest, DocumentsTheReaderWouldRefuseAreNotSaved)
{
    // The limits are those of loading, but the messages carry no record name or offset, as nothing
    // has been laid out in a file yet.
    const struct {
        const char* Name;
        void (*Damage)(TGBTileDocument&);
        std::string Message;
    } cases[] = {
        {"pixel", [](TGBTileDocument& d) { static_cast<TGBTile*>(d.Tiles.Tiles.Get(1))->Pixels[3 * 32 + 1] = 7; },
         "tile 1: pixel (1, 3) holds 7, and pixel values are 0-3"},
        {"colour set", [](TGBTileDocument& d) { static_cast<TGBTile*>(d.Tiles.Tiles.Get(0))->ColorSet[0] = 12; },
         "tile 0: colour set 12 for slot 0, and colour sets are 0-7"},
        {"no record", [](TGBTileDocument& d) { d.Tiles.Tiles.Add(nullptr); }, "tile 2: no tile record"},
        {"palette", [](TGBTileDocument& d) { d.Palette[3] = 9; }, "palette entry 3 is 9, and shades are 0-3"},
        {"mode", [](TGBTileDocument& d) { d.ColorMode = static_cast<TGBColorMode>(6); },
         "colour mode 6 is none of the five (0-4)"},
        {"slot", [](TGBTileDocument& d) { d.ColorSetSlot = -1; }, "colour-set slot -1 is neither 0 nor 1"},
        {"system colour", [](TGBTileDocument& d) { d.CGBSets[4] = 0x80000005; },
         "GBC colour 4 is $80000005, and a colour's top byte must be 0 (no system colours)"},
        {"tile size", [](TGBTileDocument& d) { d.TileSize = static_cast<TGBTileSize>(9); },
         "tile size 9 is none of the four (0-3)"},
        {"a known record among the others", [](TGBTileDocument& d) { d.OtherRecords = {Unknown(2, 0, {})}; },
         "record 2/0/0 is there twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TGBTileDocument doc;
        FillTiles(doc, gbts8x8, 2);
        c.Damage(doc);
        ExpectSaveRefused(doc, c.Message);
    }
}

TEST_F(TileDocumentTest, AnOpenDocumentIsReportedNotOverwritten)
{
    const std::string file = PathOf("set.tiles");
    TGBTileDocument doc;
    FillTiles(doc, gbts8x8, 1);
    doc.Save(file);
    const Bytes saved = ReadBytes(file);
    // A second tile makes the document differ from the file; otherwise a Save that overwrote it
    // would leave equal bytes and go unnoticed.
    FillTiles(doc, gbts8x8, 1);
    FileHolder other(file, "rw");
    ASSERT_TRUE(other.Held);
    try {
        doc.Save(file);
        ADD_FAILURE() << "saved";
    } catch (const EGBDocument& e) {
        EXPECT_EQ(std::string(e.what()), file + " is open in another program");
    }
    EXPECT_EQ(ReadBytes(file), saved);
    other.Release();
    doc.Save(file);
    TGBTileDocument loaded;
    loaded.Load(file);
    EXPECT_EQ(loaded.Tiles.Tiles.GetCount(), 2);
}

TEST(TGBTileDocument, ColoursTravelToAndFromTheController)
{
    TGBTileDocument doc;
    doc.Palette = {2, 0, 3, 1};
    doc.ColorMode = gbcmGBC;
    doc.ColorSetSlot = 1;
    doc.CGBSets[5] = 0x0000FF;
    doc.SGBSets[20] = 0x00FF00;
    TGBColorController controller(static_cast<platform::HDC>(0));
    doc.ApplyColors(controller);
    EXPECT_EQ(controller.Palette, doc.Palette);
    EXPECT_EQ(controller.ColorMode, gbcmGBC);
    EXPECT_EQ(controller.ColorSetSlot, 1);
    EXPECT_EQ(controller.GetCurColorSets()[5], 0x0000FFu) << "the tables are rebuilt";
    TGBTileDocument back;
    // This document has the default tile size and no tiles, as doc does, so comparing the records
    // comes down to the colours.
    back.TakeColors(controller);
    ExpectSame(back, doc);
}

} // namespace
