/*
 * Checks map documents from the cells in memory to the records in the file and back. FillMap
 * builds a map whose values stay in range, ToRecords shows the layout, and Save and Load make the
 * round trip; the damage tests then change one thing at a time and expect the exact message. The
 * second theme is the tile-set reference, a path relative to the map's folder that may not lead
 * out of it. It is checked when a document is loaded or saved and again when it is turned into a
 * file name. Failed operations must leave files and documents as they were.
 */
#include <pixlark/GBMapDocument.h>
#include <pixlark/GBTileDocument.h>
#include <platform/base/LittleEndian.h>

#include "DocumentTesting.h"

using namespace pixlark;
using namespace testfiles;

namespace {

namespace fs = std::filesystem;

// The definition starts zeroed, so what is not set here, such as Loc, has a known value.
TGBPropDef Def(uint8_t attr, const std::string& name, int32_t extra)
{
    TGBPropDef def{};
    def.Attr = attr;
    def.Name.Assign(name);
    def.Extra = extra;
    return def;
}

// A map of w x h cells with two properties, every value different.
void FillMap(TGBMapDocument& doc, int32_t w, int32_t h)
{
    TGBMapType& map = doc.Map;
    // Bounds and tile count are settled before the properties go in, because the property values
    // below are indexed by w * h cells and 5 tiles.
    map.SetBounds(w, h, false);
    map.SetTileCount(5);
    for (int32_t i = 0; i < w * h; ++i)
        map.Cells[i] = {static_cast<uint16_t>(i * 7), static_cast<uint8_t>(i % 3), static_cast<uint8_t>(i * 16),
                        static_cast<uint16_t>((i % 9) | (i % 8) << 8 | 0xF000)};
    map.InsertPropDef(0, Def(3, "solid", -5));
    map.InsertPropDef(1, Def(0, "a name of twenty ch.", 70000));
    for (int32_t p = 0; p < 2; ++p) {
        for (int32_t i = 0; i < w * h; ++i)
            map.GetPropData(p)[i] = static_cast<uint16_t>(1000 * p + i);
        // Initial values start at 60000, above the cell values, so a mix-up of the two tables
        // shows; they also need all 16 bits.
        for (int32_t t = 0; t < 5; ++t)
            map.GetPropInitVal(p)[t] = static_cast<uint16_t>(60000 + 10 * p + t);
    }
    doc.TileSetReference = "tiles/set.tiles";
}

// Compares the records both documents would be saved as, which covers the map, the reference and
// the records kept for others in one step. State that does not reach the records is not compared.
void ExpectSame(const TGBMapDocument& a, const TGBMapDocument& b) { EXPECT_EQ(a.ToRecords("a"), b.ToRecords("b")); }

using MapDocumentTest = documenttesting::DocumentTest<TGBMapDocument>;

TEST(TGBMapDocument, RecordsAreLaidOutAsDocumented)
{
    TGBMapDocument doc;
    FillMap(doc, 2, 1);
    const TGBDocumentRecords records = doc.ToRecords("doc");
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].Data, (Bytes{'T', 'M', 'A', 'P', 1, 0}));
    EXPECT_EQ(records[1].ID, 2);
    EXPECT_EQ(records[1].Data, Text("tiles/set.tiles"));
    EXPECT_EQ(records[2].ID, 3);
    // Width and height take two bytes each, then a cell takes six: tile, group, flags, palette
    // override. The second cell is tile 7, group 1, flags 16 and override 0xF101, low byte first.
    EXPECT_EQ(records[2].Data, (Bytes{2, 0, 1, 0, 0, 0, 0, 0, 0, 0xF0, 7, 0, 1, 16, 1, 0xF1}));
    EXPECT_EQ(records[3].ID, 4);
    const Bytes& props = records[3].Data;
    ASSERT_EQ(props.size(), 5u + 2 * 26 + 2 * 2 * 2 + 2 * 5 * 2);
    // Two properties in one byte, then 5 initial values per property in four bytes.
    EXPECT_EQ(Bytes(props.begin(), props.begin() + 5), (Bytes{2, 5, 0, 0, 0}));
    Bytes def0{3, 5, 's', 'o', 'l', 'i', 'd'};
    // A definition takes 26 bytes: attribute, name length, 20 bytes of name padded with zeros, and
    // four of Extra. Filling to 22 ends the name field.
    def0.resize(22, 0);
    platform::AppendLE32(def0, static_cast<uint32_t>(-5));
    EXPECT_EQ(Bytes(props.begin() + 5, props.begin() + 31), def0);
    // The values start at 5 + 2 * 26 = 57. Two cells of two bytes put the second property's at 61
    // and the initial values at 65; five of those take 10 bytes, so the second property's follow
    // at 75.
    EXPECT_EQ(platform::GetLE16(props.data() + 57), 0u); // property 0, cell 0
    EXPECT_EQ(platform::GetLE16(props.data() + 61), 1000u); // property 1, cell 0
    EXPECT_EQ(platform::GetLE16(props.data() + 65), 60000u); // property 0, tile 0
    EXPECT_EQ(platform::GetLE16(props.data() + 75), 60010u); // property 1, tile 0
}

TEST_F(MapDocumentTest, SavedDocumentsLoadTheSame)
{
    TGBMapDocument doc;
    FillMap(doc, 13, 7);
    TGBDocumentRecord other;
    other.ID = 77;
    other.ThirdID = 2;
    other.Data = Text("the editor's own");
    // A record with an ID the map does not use must survive loading and saving, and it is written
    // after the map's own four.
    doc.OtherRecords = {other};
    const std::string file = PathOf("level.tilemap");
    doc.Save(file);
    TGBMapDocument loaded;
    loaded.Load(file);
    ExpectSame(loaded, doc);
    EXPECT_EQ(loaded.Map.Width, 13);
    EXPECT_EQ(loaded.Map.PropCount, 2);
    for (int32_t p = 0; p < 2; ++p)
        EXPECT_EQ(loaded.Map.PropDefs[p].Loc, p);
    EXPECT_EQ(loaded.Map.PropDefs[1].Name.Str(), "a name of twenty ch.");
    std::vector<uint16_t> ids;
    for (const TGBDocumentRecord& r : ReadDocumentRecords(file))
        ids.push_back(r.ID);
    EXPECT_EQ(ids, (std::vector<uint16_t>{1, 2, 3, 4, 77}));

    TGBMapDocument empty; // no cells and no properties are a map too
    empty.Map.SetBounds(0, 3, false);
    empty.TileSetReference = "t";
    empty.Save(file);
    // Loading into a document that already holds a 13x7 map must replace it entirely, properties
    // and foreign records included.
    loaded.Load(file);
    ExpectSame(loaded, empty);
    EXPECT_EQ(loaded.Map.Height, 3);
}

TEST_F(MapDocumentTest, DamagedRecordsAreRefusedExactly)
{
    TGBMapDocument good;
    FillMap(good, 2, 2);
    const TGBDocumentRecords records = good.ToRecords("good");
    // The header record at 4 takes 20 + 6 bytes, so the reference lies at 30. Its 15 characters
    // put the cells record at 65 and its data at 85. A 2x2 map needs 4 + 24 bytes, which puts the
    // properties record at 113 and its data at 133.
    const int64_t refAt = 30, cellsAt = refAt + 20 + 15, cellsData = cellsAt + 20;
    const int64_t propsAt = cellsData + 4 + 24, propsData = propsAt + 20;
    // Damages a copy of one record and leaves the good list for the next case. Records in front of
    // it keep their size, so the offsets above hold for the damaged one.
    auto with = [&](size_t record, auto change) {
        TGBDocumentRecords copy = records;
        change(copy[record].Data);
        return copy;
    };
    const std::string ref = "the tile-set reference record at offset " + std::to_string(refAt) + ": ";
    const std::string cells = "the cells record at offset " + std::to_string(cellsAt) + ": ";
    const std::string props = "the properties record at offset " + std::to_string(propsAt) + ": ";
    const auto at = [](int64_t offset) { return " (offset " + std::to_string(offset) + ")"; };
    const struct {
        const char* Name;
        TGBDocumentRecords Records;
        std::string Message;
    } cases[] = {
        {"a tile set", with(0, [](Bytes& d) { d[1] = 'S', d[2] = 'E', d[3] = 'T'; }),
         "the header record at offset 4: this is a tile-set document, not a map document"},
        {"climbing reference", with(1, [](Bytes& d) { d = Text("../../etc/passwd"); }),
         ref + "the reference \"../../etc/passwd\" climbs out of the map's folder with \"..\""},
        {"absolute reference", with(1, [](Bytes& d) { d = Text("/etc/passwd"); }),
         ref + "the reference \"/etc/passwd\" is an absolute path; a reference is relative to the map's folder"},
        {"empty reference", with(1, [](Bytes& d) { d.clear(); }), ref + "the reference \"\" is empty"},
        {"reference with a newline", with(1, [](Bytes& d) { d = Text("a\nb"); }),
         ref + "the reference \"a\\x0Ab\" holds a control character"},
        {"too wide", with(2, [](Bytes& d) { platform::PutLE16(d.data(), 1025); }),
         cells + "the map is 1025x2 cells, and a side holds at most 1024" + at(cellsData)},
        {"cells cut", with(2, [](Bytes& d) { d.resize(d.size() - 6); }),
         cells + "22 data bytes where 2x2 cells take 28"},
        {"colour group", with(2, [](Bytes& d) { d[4 + 3 * 6 + 2] = 3; }),
         cells + "cell (1, 1): colour group 3, and groups are 0-2" + at(cellsData + 4 + 18)},
        {"palette override", with(2, [](Bytes& d) { d[4 + 6 + 4] = 0x09; }),
         cells + "cell (1, 0): GBC palette override 9 names colour set 8, and colour sets are 0-7" +
             at(cellsData + 4 + 6)},
        {"31 properties", with(3, [](Bytes& d) { d[0] = 31; }),
         props + "31 properties, more than the 30 a map holds" + at(propsData)},
        {"initial values", with(3, [](Bytes& d) { platform::PutLE32(d.data() + 1, 65537); }),
         props + "65537 initial values per property, more than the 65536 tile numbers" + at(propsData + 1)},
        {"properties and size disagree", with(3, [](Bytes& d) { d.push_back(0); }),
         props + "94 data bytes where 2 properties of 4 values and 5 initial values take 93"},
        {"long name", with(3, [](Bytes& d) { d[5 + 26 + 1] = 21; }),
         props + "property 1: a name of 21 characters, more than 20" + at(propsData + 5 + 26 + 1)},
    };
    // Impossible counts are expected to be named before a wrong data size: width 1025 no longer
    // fits the 28 bytes of cells either, yet the message is about the width. The properties take 5
    // + 52 + 16 + 20 = 93 bytes, so one more gives 94.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(LoadRefusal(c.Records), c.Message);
    }
}

TEST(TileSetReference, OnlyNamesInsideTheMapsFolderPass)
{
    // Whole names between slashes count, so "..tiles" passes while "a/.." is refused although it
    // leads back to the map's own folder. A length of 1024 is the last that passes. The string
    // with a zero byte needs its explicit length, or it would end after "a".
    const struct {
        std::string Reference;
        std::string Problem; // after the quoted reference; "" when it passes
    } cases[] = {
        {"set.tiles", ""},
        {"tiles/forest/set.tiles", ""},
        {"..tiles", ""},
        {"", "is empty"},
        {std::string(1025, 'a'), "is 1025 bytes long, more than 1024"},
        {std::string(1024, 'a'), ""},
        {"/tiles/set.tiles", "is an absolute path; a reference is relative to the map's folder"},
        {"..", "climbs out of the map's folder with \"..\""},
        {"a/../../b", "climbs out of the map's folder with \"..\""},
        {"a/..", "climbs out of the map's folder with \"..\""},
        {"a//b", "has an empty name or \".\"; names are separated by single '/'"},
        {"./a", "has an empty name or \".\"; names are separated by single '/'"},
        {"a/", "has an empty name or \".\"; names are separated by single '/'"},
        {"..\\x", "holds a backslash; names are separated by '/'"},
        {std::string("a\0b", 3), "holds a control character"},
    };
    for (const auto& c : cases) {
        const std::string problem = TileSetReferenceProblem(c.Reference);
        if (c.Problem.empty())
            EXPECT_EQ(problem, "") << c.Reference;
        else
            EXPECT_EQ(problem.substr(problem.find("\" ", 24) + 2), c.Problem) << c.Reference;
    }
}

TEST_F(MapDocumentTest, ReferencesAreReadAgainstTheMapsFolder)
{
    TGBMapDocument doc;
    doc.TileSetReference = "tiles/set.tiles";
    EXPECT_EQ(doc.TileSetFileName("maps/level.tilemap"), "maps/tiles/set.tiles");
    EXPECT_EQ(doc.TileSetFileName("/abs/level.tilemap"), "/abs/tiles/set.tiles");
    EXPECT_EQ(doc.TileSetFileName("level.tilemap"), "tiles/set.tiles");
    EXPECT_EQ(doc.TileSetFileName("-"), "tiles/set.tiles") << "a map from standard input: the current folder";
    // Assigning the field checks nothing; the refusal comes when the reference is turned into a
    // file name.
    doc.TileSetReference = "../set.tiles";
    try {
        doc.TileSetFileName("maps/level.tilemap");
        ADD_FAILURE();
    } catch (const EGBDocument& e) {
        EXPECT_EQ(std::string(e.what()),
                  "maps/level.tilemap: the tile-set reference \"../set.tiles\" climbs out of the map's folder with "
                  "\"..\"");
    }

    const std::string map = PathOf("maps/level.tilemap");
    // The stored reference is the normalised path below the map's folder: "." and "x/.." drop out,
    // though a reference containing ".." would itself be refused.
    doc.SetTileSetFileName(map, PathOf("maps/tiles/./set.tiles"));
    EXPECT_EQ(doc.TileSetReference, "tiles/set.tiles");
    doc.SetTileSetFileName(map, PathOf("maps/x/../set.tiles"));
    EXPECT_EQ(doc.TileSetReference, "set.tiles");
    EXPECT_THROW(doc.SetTileSetFileName(map, PathOf("maps")), EGBDocument) << "the folder itself";
    // "mapsets" begins with the same letters as the folder "maps" but lies beside it, so folders
    // have to be compared name by name and not as text prefixes.
    for (const std::string& outside : {PathOf("set.tiles"), PathOf("mapsets/set.tiles"), std::string("/set.tiles")}) {
        try {
            doc.SetTileSetFileName(map, outside);
            ADD_FAILURE() << outside;
        } catch (const EGBDocument& e) {
            EXPECT_EQ(std::string(e.what()), map + ": the tile set " + outside +
                                                 " lies outside the map's folder, where a tile-set reference cannot "
                                                 "lead");
        }
    }
    // The refused calls must leave the last good reference in place.
    EXPECT_EQ(doc.TileSetReference, "set.tiles");
}

TEST_F(MapDocumentTest, TheTileSetIsLoadedThroughTheReference)
{
    fs::create_directories(Dir / "maps" / "tiles");
    TGBTileDocument tiles;
    tiles.Tiles.Tiles.Add(new TGBTile{});
    tiles.Save(PathOf("maps/tiles/set.tiles"));
    TGBMapDocument doc;
    const std::string map = PathOf("maps/level.tilemap");
    doc.TileSetReference = "tiles/set.tiles";
    TGBTileDocument loaded;
    doc.LoadTileSet(map, loaded);
    EXPECT_EQ(loaded.Tiles.Tiles.GetCount(), 1);

    // A reference to a missing file is well formed, so the fault appears only on loading. The
    // message puts the map's name before the cause, which names the tile set.
    doc.TileSetReference = "tiles/missing.tiles";
    try {
        doc.LoadTileSet(map, loaded);
        ADD_FAILURE();
    } catch (const EGBDocument& e) {
        EXPECT_EQ(std::string(e.what()), map + ": the tile set it refers to cannot be read: Cannot open file \"" +
                                             PathOf("maps/tiles/missing.tiles") + "\": No such file or directory");
    }
    // Saves a map under the name of a tile set. This works while its own reference still names the
    // missing file, since saving checks the form of a reference and not whether the file exists.
    doc.Save(PathOf("maps/tiles/not-a-set.tiles"));
    doc.TileSetReference = "tiles/not-a-set.tiles";
    try {
        doc.LoadTileSet(map, loaded);
        ADD_FAILURE();
    } catch (const EGBDocument& e) {
        EXPECT_EQ(std::string(e.what()),
                  map + ": the tile set it refers to cannot be read: " + PathOf("maps/tiles/not-a-set.tiles") +
                      ": the header record at offset 4: this is a map document, not a "
                      "tile-set document");
    }
    // Both failed loads must leave the tile set loaded before untouched.
    EXPECT_EQ(loaded.Tiles.Tiles.GetCount(), 1);
}

TEST_F(MapDocumentTest, DocumentsTheReaderWouldRefuseAreNotSaved)
{
    const struct {
        const char* Name;
        void (*Damage)(TGBMapDocument&);
        std::string Message;
    } cases[] = {
        {"no reference", [](TGBMapDocument& d) { d.TileSetReference.clear(); }, "the tile-set reference \"\" is empty"},
        {"climbing reference", [](TGBMapDocument& d) { d.TileSetReference = "../x"; },
         "the tile-set reference \"../x\" climbs out of the map's folder with \"..\""},
        {"too tall", [](TGBMapDocument& d) { d.Map.SetBounds(1, 1025, false); },
         "the map is 1x1025 cells, and a side holds at most 1024"},
        {"colour group", [](TGBMapDocument& d) { d.Map.Cells[5].ColorGroup = 4; },
         "cell (1, 1): colour group 4, and groups are 0-2"},
        {"palette override", [](TGBMapDocument& d) { d.Map.Cells[2].Palette = 0x000F; },
         "cell (2, 0): GBC palette override 15 names colour set 14, and colour sets are 0-7"},
        {"long name", [](TGBMapDocument& d) { d.Map.PropDefs[0].Name.Length = 30; },
         "property 0: a name of 30 characters, more than 20"},
        {"initial values", [](TGBMapDocument& d) { d.Map.SetTileCount(70000); },
         "70000 initial values per property, more than the 65536 tile numbers"},
    };
    // The damage is done after filling a 4x2 map, so cell index 5 is (1, 1) and index 2 is (2, 0).
    // Setting the name's length directly gives a length that the record's 20-byte name field
    // cannot hold.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TGBMapDocument doc;
        FillMap(doc, 4, 2);
        c.Damage(doc);
        ExpectSaveRefused(doc, c.Message);
    }
}

TEST_F(MapDocumentTest, AnOpenDocumentIsReportedNotOverwritten)
{
    const std::string file = PathOf("level.tilemap");
    TGBMapDocument doc;
    FillMap(doc, 3, 3);
    doc.Save(file);
    const Bytes saved = ReadBytes(file);
    // The document now differs from the file, so a save that went through in spite of the hold
    // would show in the bytes.
    doc.Map.Cells[0].Tile = 99;
    // A reader's hold is the weaker kind and must already be enough to stop the save.
    FileHolder other(file, "r");
    ASSERT_TRUE(other.Held);
    EXPECT_THROW(doc.Save(file), EGBDocument);
    EXPECT_EQ(ReadBytes(file), saved);
}

} // namespace
