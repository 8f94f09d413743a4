// The map editor as a person uses it on documents, headless, in a private session and driven
// line by line through its real input path (keys, the menus' shortcuts, the mouse on the grid):
// open, edit, undo, redo, save and open again; Save As into other folders; the question before
// unsaved changes go; a document another program holds; the tile editor's renumbering notice
// sent from this process; exports.
#include "PeerProcess.h"
#include "TestFiles.h"

#include <corvane/AppMessage.h>
#include <examples/shared/TileRenumbering.h>
#include <pixlark/GBExport.h>
#include <pixlark/GBMapDocument.h>
#include <pixlark/GBTileDocument.h>
#include <pixlark/GBTileSet.h>
#include <platform/graphics/Png.h>
#include <platform/ui/PeerLink.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testfiles::Bytes;

constexpr int32_t FixtureTiles = 6;
constexpr int32_t FixtureWidth = 4;
constexpr int32_t FixtureHeight = 3;

// A tile-set document of FixtureTiles 8 x 8 tiles: tile n is filled with value n % 4 and has
// colour set n % 8.
void WriteTileSet(const fs::path& path)
{
    pixlark::TGBTileDocument doc;
    for (int32_t n = 0; n < FixtureTiles; ++n) {
        auto* tile = new pixlark::TGBTile{};
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                tile->Pixels[y * 32 + x] = static_cast<uint8_t>(n % 4);
        tile->ColorSet[0] = static_cast<uint8_t>(n % 8);
        doc.Tiles.Tiles.Add(tile);
    }
    doc.Save(path.string());
}

// A FixtureWidth x FixtureHeight map whose cell (c, r) names tile (c + r) % FixtureTiles, with
// one number property "Solid" whose initial value of tile t is 10 + t, referring to the tile set
// at tiles.
void WriteMap(const fs::path& path, const fs::path& tiles)
{
    pixlark::TGBMapDocument doc;
    doc.Map.SetBounds(FixtureWidth, FixtureHeight, false);
    for (int32_t r = 0; r < FixtureHeight; ++r)
        for (int32_t c = 0; c < FixtureWidth; ++c)
            doc.Map.Cells[r * FixtureWidth + c] = {static_cast<uint16_t>((c + r) % FixtureTiles), 0, 0, 0};
    pixlark::TGBPropDef def{};
    def.Name.Assign("Solid");
    def.Extra = 0xFFFF;
    doc.Map.InsertPropDef(0, def);
    doc.Map.SetTileCount(FixtureTiles);
    for (int32_t t = 0; t < FixtureTiles; ++t)
        doc.Map.GetPropInitVal(0)[t] = static_cast<uint16_t>(10 + t);
    doc.SetTileSetFileName(path.string(), tiles.string());
    doc.Save(path.string());
}

// The recent files of the editors a test starts: in the temporary folder, never the user's.
fs::path SettingsFile() { return fs::temp_directory_path() / ("map-editor-" + std::to_string(getpid()) + ".ini"); }

// One running map editor in the test's session.
class TMapEditor {
public:
    explicit TMapEditor(const std::string& file)
        : Process(MAP_EDITOR_PATH, platform::GetSessionTransport(), {"--settings", SettingsFile().string(), file})
    {}
    ~TMapEditor()
    {
        if (!Ended)
            Quit();
    }

    std::string Ask(const std::string& line, const std::string& prefix) { return Process.Ask(line, prefix); }
    std::string Expect(const std::string& prefix) { return Process.Expect(prefix); }
    void Command(const std::string& line) { Process.Command(line); }
    // The command's own answer (its first word), after any boxes and dialogs it brought up.
    void Do(const std::string& line) { Ask(line, line.substr(0, line.find(' '))); }
    void Key(const std::string& keyName) { Ask("key " + keyName, "key"); }
    // What "cell C R" says after the place: tile, flags, palette and the property values.
    std::string Cell(int32_t c, int32_t r)
    {
        const std::string line = Ask("cell " + std::to_string(c) + " " + std::to_string(r), "cell ");
        size_t start = 0;
        for (int32_t i = 0; i < 7 && start != std::string::npos; ++i)
            start = line.find(' ', start + 1);
        return start == std::string::npos ? line : line.substr(start + 1);
    }
    std::vector<std::string> Cells(int32_t width, int32_t height)
    {
        std::vector<std::string> all;
        for (int32_t r = 0; r < height; ++r)
            for (int32_t c = 0; c < width; ++c)
                all.push_back(Cell(c, r));
        return all;
    }
    std::string Map() { return Ask("map", "map"); }
    void Quit()
    {
        Ended = true;
        Process.Command("quit");
        const int status = Process.WaitExit();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

private:
    ipctest::TPeerProcess Process;
    bool Ended = false;
};

class MapEditorDocuments : public testfiles::ScratchTest {
protected:
    void SetUp() override
    {
        ScratchTest::SetUp();
        Tiles = Dir / "set.tiles";
        MapFile = Dir / "level.tilemap";
        WriteTileSet(Tiles);
        WriteMap(MapFile, Tiles);
    }
    void TearDown() override
    {
        platform::LeavePeerSession();
        fs::remove(SettingsFile());
        ScratchTest::TearDown();
    }

    // Leaves the peer session before the session folder goes (the fixture's members go after
    // TearDown, in reverse order).
    ipctest::TTestSession Session;
    testfiles::TEnvironment Backend{"PLATFORM_BACKEND", "headless"};
    fs::path Tiles, MapFile;
};

TEST_F(MapEditorDocuments, EditsUndoRedoAndASaveThatOpensAgainTheSame)
{
    TMapEditor editor(MapFile.string());
    EXPECT_EQ(editor.Map(), "map 4 3 1 saved " + MapFile.string());
    editor.Do("pick 5");
    editor.Do("drag 0 0 1 1");
    editor.Do("point 3 2");
    editor.Key("x");
    editor.Key("p");
    EXPECT_EQ(editor.Ask("status", "status"),
              "status cell (3, 2): tile 5, mirrored left-right, GBC palette 0, Solid 0");
    editor.Do("click 2 2 right");
    editor.Do("value 0 42");
    const std::vector<std::string> edited = editor.Cells(FixtureWidth, FixtureHeight);
    const std::vector<std::string> expected{"5 0 0 0", "5 0 0 0", "2 0 0 0", "3 0 0 0", "5 0 0 0",  "5 0 0 0",
                                            "3 0 0 0", "4 0 0 0", "2 0 0 0", "3 0 0 0", "4 0 0 42", "5 16 1 0"};
    EXPECT_EQ(edited, expected);
    EXPECT_EQ(editor.Map(), "map 4 3 1 modified " + MapFile.string());
    EXPECT_NE(editor.Ask("caption", "caption").find("level.tilemap * - Map editor"), std::string::npos);

    // Back step by step to the file as it was, then forward again to the edits.
    struct Step {
        const char* Key;
        int32_t Column, Row;
        const char* Cell;
    };
    const Step steps[] = {
        {"ctrl+z", 2, 2, "4 0 0 0"},  {"ctrl+z", 3, 2, "5 16 0 0"}, {"ctrl+z", 3, 2, "5 0 0 0"},
        {"ctrl+z", 0, 0, "0 0 0 0"},  {"ctrl+z", 0, 0, "0 0 0 0"}, // nothing left to undo
        {"ctrl+y", 1, 1, "5 0 0 0"},  {"ctrl+y", 3, 2, "5 16 0 0"}, {"ctrl+y", 3, 2, "5 16 1 0"},
        {"ctrl+y", 2, 2, "4 0 0 42"}, {"ctrl+y", 2, 2, "4 0 0 42"}, // nothing left to redo
    };
    for (const Step& s : steps) {
        editor.Key(s.Key);
        EXPECT_EQ(editor.Cell(s.Column, s.Row), s.Cell) << s.Key << " at (" << s.Column << ", " << s.Row << ")";
    }
    EXPECT_EQ(editor.Cells(FixtureWidth, FixtureHeight), expected);

    editor.Key("ctrl+s");
    EXPECT_EQ(editor.Map(), "map 4 3 1 saved " + MapFile.string());
    editor.Quit();

    pixlark::TGBMapDocument saved;
    saved.Load(MapFile.string());
    EXPECT_EQ(saved.TileSetReference, "set.tiles");
    EXPECT_EQ(saved.Map.Cells[11].Flags, 0x10);
    EXPECT_EQ(saved.Map.GetPropData(0)[10], 42);
    TMapEditor again(MapFile.string());
    EXPECT_EQ(again.Cells(FixtureWidth, FixtureHeight), expected);
    EXPECT_EQ(again.Map(), "map 4 3 1 saved " + MapFile.string());
    // The file went to the recent files in the settings folder, and File's first recent entry
    // opens it again from a new map.
    const Bytes ini = testfiles::ReadBytes(SettingsFile());
    EXPECT_NE(std::string(ini.begin(), ini.end()).find(MapFile.string()), std::string::npos);
    again.Key("ctrl+n");
    EXPECT_EQ(again.Map(), "map 32 32 0 saved -");
    again.Key("alt+f");
    again.Key("1");
    EXPECT_EQ(again.Map(), "map 4 3 1 saved " + MapFile.string());
    EXPECT_EQ(again.Cells(FixtureWidth, FixtureHeight), expected);
}

// Map, Tile-set document: another tile set for the map; the next save refers to it.
TEST_F(MapEditorDocuments, AnotherTileSetDocumentCanBeChosen)
{
    fs::create_directories(Dir / "gfx");
    const fs::path other = Dir / "gfx" / "other.tiles";
    WriteTileSet(other);
    TMapEditor editor(MapFile.string());
    editor.Do("answer file " + other.string());
    editor.Command("key ctrl+t");
    EXPECT_EQ(editor.Expect("dialog"), "dialog Tile-set document of the map -> " + other.string());
    editor.Expect("key");
    EXPECT_EQ(editor.Map(), "map 4 3 1 modified " + MapFile.string());
    editor.Key("ctrl+s");
    pixlark::TGBMapDocument saved;
    saved.Load(MapFile.string());
    EXPECT_EQ(saved.TileSetReference, "gfx/other.tiles");
    // A file that is no tile-set document is refused, naming it, and changes nothing.
    editor.Do("answer file " + MapFile.string());
    editor.Do("answer box ok");
    editor.Command("key ctrl+t");
    editor.Expect("dialog");
    const std::string box = editor.Expect("box");
    EXPECT_NE(box.find("level.tilemap"), std::string::npos) << box;
    editor.Expect("key");
    EXPECT_EQ(editor.Map(), "map 4 3 1 saved " + MapFile.string());
}

// The tile set stays where it is; the reference is written anew for each place the map goes. A
// place the tile set does not lie under is refused, and nothing is written there.
TEST_F(MapEditorDocuments, SaveAsRewritesTheTileSetReferenceForTheNewFolder)
{
    fs::create_directories(Dir / "maps" / "gfx");
    fs::create_directories(Dir / "elsewhere");
    const fs::path tiles = Dir / "maps" / "gfx" / "set.tiles", first = Dir / "maps" / "first.tilemap";
    WriteTileSet(tiles);
    WriteMap(first, tiles);
    TMapEditor editor(first.string());
    struct Case {
        fs::path Target;
        const char* Reference; // nullptr: refused
    };
    const Case cases[] = {
        {Dir / "top.tilemap", "maps/gfx/set.tiles"},
        {Dir / "maps" / "gfx" / "beside.tilemap", "set.tiles"},
        {Dir / "elsewhere" / "refused.tilemap", nullptr},
    };
    for (const Case& c : cases) {
        editor.Do("answer file " + c.Target.string());
        if (!c.Reference)
            editor.Do("answer box ok");
        editor.Command("key ctrl+shift+s");
        EXPECT_EQ(editor.Expect("dialog"), "dialog Save map document -> " + c.Target.string());
        if (!c.Reference) {
            const std::string box = editor.Expect("box");
            EXPECT_NE(box.find("box Error: "), std::string::npos) << box;
            EXPECT_NE(box.find("outside"), std::string::npos) << box;
        }
        editor.Expect("key");
        if (!c.Reference) {
            EXPECT_FALSE(fs::exists(c.Target));
            continue;
        }
        pixlark::TGBMapDocument saved;
        saved.Load(c.Target.string());
        EXPECT_EQ(saved.TileSetReference, c.Reference);
        EXPECT_EQ(editor.Map(), "map 4 3 1 saved " + c.Target.string());
        TMapEditor reopened(c.Target.string()); // its tiles are found: no box comes up
        EXPECT_EQ(reopened.Ask("caption", "caption").find("caption " + c.Target.filename().string() + " - "), 0u);
        EXPECT_NE(reopened.Ask("caption", "caption").find(" - 6 tiles"), std::string::npos);
    }
    // The refused place left the map where it was last saved.
    EXPECT_EQ(editor.Map(), "map 4 3 1 saved " + (Dir / "maps" / "gfx" / "beside.tilemap").string());
}

// New, Open and Quit ask before unsaved changes go: Cancel keeps them, No drops them, Yes saves
// first.
TEST_F(MapEditorDocuments, UnsavedChangesAreAskedAboutBeforeTheyGo)
{
    const std::string question = "box Confirm: Save the changes to level.tilemap? -> ";
    TMapEditor editor(MapFile.string());
    editor.Do("point 0 0");
    editor.Key("x");
    editor.Do("answer box cancel");
    editor.Command("key ctrl+n");
    EXPECT_EQ(editor.Expect("box"), question + "cancel");
    editor.Expect("key");
    EXPECT_EQ(editor.Map(), "map 4 3 1 modified " + MapFile.string());
    editor.Do("answer box cancel");
    editor.Command("key ctrl+q");
    EXPECT_EQ(editor.Expect("box"), question + "cancel");
    editor.Expect("key");
    EXPECT_EQ(editor.Cell(0, 0), "0 16 0 0"); // still running, still edited

    editor.Do("answer box no");
    editor.Command("key ctrl+n");
    EXPECT_EQ(editor.Expect("box"), question + "no");
    editor.Expect("key");
    EXPECT_EQ(editor.Map(), "map 32 32 0 saved -");
    pixlark::TGBMapDocument untouched;
    untouched.Load(MapFile.string());
    EXPECT_EQ(untouched.Map.Cells[0].Flags, 0);

    // Yes: the new map has no file yet, so Save As asks where it goes.
    const fs::path target = Dir / "new.tilemap";
    editor.Do("point 1 1");
    editor.Key("y");
    editor.Do("answer box yes");
    editor.Do("answer file " + target.string());
    editor.Command("key ctrl+o");
    EXPECT_EQ(editor.Expect("box"), "box Confirm: Save the changes to Untitled? -> yes");
    EXPECT_EQ(editor.Expect("dialog"), "dialog Save map document -> " + target.string());
    editor.Expect("key"); // the open dialog had no answer: cancelled
    pixlark::TGBMapDocument saved;
    saved.Load(target.string());
    EXPECT_EQ(saved.Map.Width, 32);
    EXPECT_EQ(saved.Map.Cells[33].Flags, 0x20);
    EXPECT_EQ(saved.TileSetReference, "set.tiles");
}

// A document that another program holds is not replaced: the save reports it and the file
// stays as it was, and the map stays unsaved.
TEST_F(MapEditorDocuments, ASaveToADocumentAnotherProgramHoldsIsReported)
{
    const Bytes before = testfiles::ReadBytes(MapFile);
    TMapEditor editor(MapFile.string());
    editor.Do("point 2 1");
    editor.Key("x");
    testfiles::FileHolder holder(MapFile.string(), "r");
    ASSERT_TRUE(holder.Held);
    editor.Do("answer box ok");
    editor.Command("key ctrl+s");
    EXPECT_EQ(editor.Expect("box"), "box Error: " + MapFile.string() + " is open in another program -> ok");
    editor.Expect("key");
    EXPECT_EQ(testfiles::ReadBytes(MapFile), before);
    EXPECT_EQ(editor.Map(), "map 4 3 1 modified " + MapFile.string());
    holder.Release();
    editor.Key("ctrl+s");
    EXPECT_EQ(editor.Map(), "map 4 3 1 saved " + MapFile.string());
}

// A map whose tile-set document is missing or damaged opens without tiles and says why.
TEST_F(MapEditorDocuments, AMissingOrDamagedTileSetIsReported)
{
    struct Case {
        const char* Name;
        void (*Spoil)(const fs::path&);
        const char* Detail;
    };
    const Case cases[] = {
        {"missing", [](const fs::path& p) { fs::remove(p); }, "set.tiles"},
        {"damaged", [](const fs::path& p) { testfiles::WriteBytes(p, testfiles::Text("GBO1 broken")); }, "set.tiles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteTileSet(Tiles);
        c.Spoil(Tiles);
        TMapEditor editor(MapFile.string());
        const std::string box = editor.Expect("box");
        EXPECT_EQ(box.find("box Error: "), 0u) << box;
        EXPECT_NE(box.find(c.Detail), std::string::npos) << box;
        EXPECT_NE(box.find("Tile-set document"), std::string::npos) << box;
        EXPECT_NE(editor.Ask("caption", "caption").find(" - 0 tiles"), std::string::npos);
        EXPECT_EQ(editor.Cell(1, 1), "2 0 0 0"); // the cells are there
    }
}

// The size and the property definitions are edited in modal forms, each change one step.
TEST_F(MapEditorDocuments, SizeAndPropertyDefinitionsAreEditedAndUndone)
{
    TMapEditor editor(MapFile.string());
    editor.Do("click 1 1 right");
    editor.Do("value 0 7");
    editor.Command("post ctrl+m");
    EXPECT_EQ(editor.Expect("shown"), "shown Map size");
    for (const char* line : {"key end", "type \\b6", "key tab", "key end", "type \\b5"})
        editor.Do(line);
    editor.Key("return");
    EXPECT_EQ(editor.Map(), "map 6 5 1 modified " + MapFile.string());
    EXPECT_EQ(editor.Cell(5, 4), "0 0 0 0");
    EXPECT_EQ(editor.Cell(1, 1), "2 0 0 7");

    // A second property (a flag in red), the first one renamed and cut to values up to 5.
    editor.Command("post ctrl+p");
    EXPECT_EQ(editor.Expect("shown"), "shown Property definitions");
    for (const char* line : {"type Wall", "key tab", "key tab", "type 5", "key down", "key shift+tab", "key shift+tab",
                             "type Door", "key tab", "type Flag", "key tab", "key tab", "type Red"})
        editor.Do(line);
    editor.Key("ctrl+return");
    EXPECT_EQ(editor.Ask("defs", "defs"), "defs Wall/number/5/Default Door/flag/1/Red");
    EXPECT_EQ(editor.Cell(1, 1), "2 0 0 5 0");

    editor.Key("ctrl+z");
    EXPECT_EQ(editor.Ask("defs", "defs"), "defs Solid/number/65535/Default");
    EXPECT_EQ(editor.Cell(1, 1), "2 0 0 7");
    editor.Key("ctrl+z");
    EXPECT_EQ(editor.Map(), "map 4 3 1 modified " + MapFile.string());
    editor.Key("ctrl+y");
    editor.Key("ctrl+y");
    EXPECT_EQ(editor.Ask("defs", "defs"), "defs Wall/number/5/Default Door/flag/1/Red");
    EXPECT_EQ(editor.Map(), "map 6 5 2 modified " + MapFile.string());

    // A refused entry keeps the form open and says why; Escape leaves the map as it is.
    editor.Command("post ctrl+m");
    EXPECT_EQ(editor.Expect("shown"), "shown Map size");
    for (const char* line : {"key end", "type \\b2000", "key return"})
        editor.Do(line);
    editor.Key("escape");
    EXPECT_EQ(editor.Map(), "map 6 5 2 modified " + MapFile.string());
}

// The tile editor's notice, sent from this process as it would send it: the cells follow their
// pictures, the undo history too, and cells whose tile went show tile 0 with a note.
TEST_F(MapEditorDocuments, RenumberingNoticesRenumberTheCellsAndTheHistory)
{
    TMapEditor editor(MapFile.string());
    editor.Do("pick 4");
    editor.Do("click 0 0"); // tile 4 at (0, 0), undoable back to tile 0
    corvane::TAppMessage notice(nullptr, examples_shared::TileRenumberMessageName("Pixlark tile editor"));
    using examples_shared::TTileRenumber;
    using examples_shared::TTileRenumberKind;
    const auto send = [&](TTileRenumberKind kind, uint16_t a, uint16_t b) {
        const TTileRenumber n{kind, a, b};
        notice.SendAppMessage(n.WParam(), n.LParam());
    };
    // Row 0 holds tiles 4 1 2 3 now, row 1 holds 1 2 3 4.
    send(TTileRenumberKind::Insert, 2, 3); // tiles 2.. move up by 3
    // Each tile's initial value goes with it; the new tiles' are 0.
    EXPECT_EQ(editor.Ask("inits 0", "inits"), "inits 10 11 0 0 0 12 13 14 15");
    EXPECT_EQ(editor.Cells(4, 2), (std::vector<std::string>{"7 0 0 0", "1 0 0 0", "5 0 0 0", "6 0 0 0", "1 0 0 0",
                                                            "5 0 0 0", "6 0 0 0", "7 0 0 0"}));
    send(TTileRenumberKind::Move, 7, 0); // the tile at 7 goes first, 0..6 shift up by one
    EXPECT_EQ(editor.Cells(4, 1), (std::vector<std::string>{"0 0 0 0", "2 0 0 0", "6 0 0 0", "7 0 0 0"}));
    EXPECT_EQ(editor.Ask("inits 0", "inits"), "inits 14 10 11 0 0 0 12 13 15");
    send(TTileRenumberKind::Delete, 5, 3); // tiles 5, 6 and 7 go
    EXPECT_EQ(editor.Ask("inits 0", "inits"), "inits 14 10 11 0 0 15");
    EXPECT_EQ(editor.Cells(4, 2), (std::vector<std::string>{"0 0 0 0", "2 0 0 0", "0 0 0 0", "0 0 0 0", "2 0 0 0",
                                                            "0 0 0 0", "0 0 0 0", "0 0 0 0"}));
    const std::string status = editor.Ask("status", "status");
    EXPECT_NE(status.find("6 cells showed deleted tiles and show tile 0 now"), std::string::npos) << status;
    EXPECT_EQ(editor.Map(), "map 4 3 1 modified " + MapFile.string());
    // Undo puts back the tile the cell showed before the fill, as numbered now: tile 0 became
    // 1 by the move.
    editor.Key("ctrl+z");
    EXPECT_EQ(editor.Cell(0, 0), "1 0 0 0");
    editor.Key("ctrl+y");
    EXPECT_EQ(editor.Cell(0, 0), "0 0 0 0");
    // A notice of another exchange is not for this editor.
    corvane::TAppMessage other(nullptr, examples_shared::TileRenumberMessageName("another exchange"));
    other.SendAppMessage(TTileRenumber{TTileRenumberKind::Insert, 0, 1}.WParam(),
                         TTileRenumber{TTileRenumberKind::Insert, 0, 1}.LParam());
    EXPECT_EQ(editor.Cell(1, 0), "2 0 0 0");
}

// Exports from the tool, byte for byte, and the budget's refusal with its message.
TEST_F(MapEditorDocuments, ExportsComeOutByteForByteAndBudgetsRefuse)
{
    TMapEditor editor(MapFile.string());
    editor.Do("point 1 0");
    editor.Key("x");
    editor.Key("p");
    editor.Key("p"); // cell (1, 0): tile 1 mirrored left-right, GBC palette 1
    struct Case {
        const char* Name;
        std::vector<const char*> Keys; // in the export form, from its first row
        std::string Expected;
    };
    const Case cases[] = {
        {"tile numbers", {}, std::string("\x00\x01\x02\x03\x01\x02\x03\x04\x02\x03\x04\x05", 12)},
        {"GBC attributes",
         {"down", "tab", "down", "down"},
         std::string("\x00\x21\x02\x03\x01\x02\x03\x04\x02\x03\x04\x05", 12)},
        {"tile numbers as a C array", // the form shows the last export's choices
         {"up", "tab", "up", "up", "tab", "down"},
         "/* map-editor export of the map's tile numbers for dmg: 12 bytes */\n"
         "const unsigned char map[12] = {\n"
         "    0x00, 0x01, 0x02, 0x03, 0x01, 0x02, 0x03, 0x04, 0x02, 0x03, 0x04, 0x05,\n"
         "};\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path out = Dir / (std::string(c.Name) + ".out");
        editor.Command("post ctrl+e");
        EXPECT_EQ(editor.Expect("shown"), "shown Export");
        for (const char* key : c.Keys)
            editor.Key(key);
        editor.Do("answer file " + out.string());
        editor.Command("key return");
        EXPECT_EQ(editor.Expect("dialog"), "dialog Export to -> " + out.string());
        editor.Expect("key");
        // The export is written once the form has closed, before the next command.
        EXPECT_NE(editor.Ask("status", "status").find("exported to " + out.string()), std::string::npos);
        const Bytes written = testfiles::ReadBytes(out);
        EXPECT_EQ(std::string(written.begin(), written.end()), c.Expected);
    }

    // The picture of the whole map: one 8 x 8 tile per cell.
    const fs::path picture = Dir / "map.png";
    editor.Command("post ctrl+e");
    editor.Expect("shown");
    editor.Key("down");
    editor.Key("down");
    editor.Do("answer file " + picture.string());
    editor.Command("key return");
    editor.Expect("dialog");
    editor.Expect("key");
    editor.Ask("status", "status");
    platform::TSurface shown;
    platform::LoadSurfaceFromPng(shown, picture.string());
    EXPECT_EQ(shown.Width, 8 * FixtureWidth);
    EXPECT_EQ(shown.Height, 8 * FixtureHeight);

    // A map wider than the background, for a background: refused with the export's own words,
    // and no file asked for.
    pixlark::TGBMapType wide;
    wide.SetBounds(33, 3, true);
    std::string refusal;
    try {
        pixlark::TGBTileSet tiles;
        tiles.Tiles.Add(new pixlark::TGBTile{});
        pixlark::ExportMapTiles(wide, tiles.Tiles, pixlark::gbts8x8, pixlark::gbetDMGBackground);
    } catch (const pixlark::EGBExport& e) {
        refusal = e.what();
    }
    ASSERT_FALSE(refusal.empty());
    editor.Command("post ctrl+m");
    editor.Expect("shown");
    for (const char* line : {"key end", "type \\b\\b33", "key return"})
        editor.Do(line);
    editor.Command("post ctrl+e");
    editor.Expect("shown");
    for (const char* line : {"key up", "key up", "key tab", "key down", "key tab", "key up", "answer box ok"})
        editor.Do(line);
    editor.Command("key return");
    EXPECT_EQ(editor.Expect("box"), "box Error: The map cannot be exported: " + refusal + " -> ok");
}

} // namespace
