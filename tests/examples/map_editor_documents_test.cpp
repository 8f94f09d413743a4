// The map editor as a person uses it on documents, headless, in a private session and driven
// line by line through its real input path (keys, the menus' shortcuts, the mouse on the grid):
// open, edit, undo, redo, save and open again; Save As into other folders; the question before
// unsaved changes go; a document another program holds; the tile editor's renumbering notice
// sent from this process; exports.
#include "PeerProcess.h"
#include "TestFiles.h"

#include <corvane/AppMessage.h>
#include <examples/shared/TileRenumbering.h>
#include <pixlark/GBMapDocument.h>
#include <pixlark/GBTileDocument.h>
#include <platform/ui/PeerLink.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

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
// one number property "Solid", referring to the tile set at tiles.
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
    doc.SetTileSetFileName(path.string(), tiles.string());
    doc.Save(path.string());
}

// One running map editor in the test's session, with the test's settings folder.
class TMapEditor {
public:
    explicit TMapEditor(const std::string& file = "")
        : Process(MAP_EDITOR_PATH, platform::GetSessionTransport(),
                  file.empty() ? std::vector<std::string>() : std::vector<std::string>{file})
    {
    }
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
    void Key(const std::string& spec) { Ask("key " + spec, "key"); }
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
        ScratchTest::TearDown();
    }

    // Leaves the peer session before the session folder goes (the fixture's members go after
    // TearDown, in reverse order).
    ipctest::TTestSession Session;
    testfiles::TEnvironment Backend{"PLATFORM_BACKEND", "headless"};
    testfiles::TEnvironment Settings{"XDG_CONFIG_HOME", nullptr};
    fs::path Tiles, MapFile;

    void UseSettingsFolder() { setenv("XDG_CONFIG_HOME", Dir.c_str(), 1); }
};

TEST_F(MapEditorDocuments, EditsUndoRedoAndASaveThatOpensAgainTheSame)
{
    UseSettingsFolder();
    TMapEditor editor(MapFile.string());
    EXPECT_EQ(editor.Map(), "map 4 3 1 saved " + MapFile.string());
    editor.Do("pick 5");
    editor.Do("drag 0 0 1 1");
    editor.Do("point 3 2");
    editor.Key("x");
    editor.Key("p");
    editor.Do("click 2 2 right");
    editor.Do("value 0 42");
    const std::vector<std::string> edited = editor.Cells(FixtureWidth, FixtureHeight);
    const std::vector<std::string> expected{"5 0 0 0", "5 0 0 0", "2 0 0 0",  "3 0 0 0", "5 0 0 0", "5 0 0 0",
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
        {"ctrl+z", 2, 2, "4 0 0 0"}, {"ctrl+z", 3, 2, "5 16 0 0"}, {"ctrl+z", 3, 2, "5 0 0 0"},
        {"ctrl+z", 0, 0, "0 0 0 0"}, {"ctrl+z", 0, 0, "0 0 0 0"}, // nothing left to undo
        {"ctrl+y", 1, 1, "5 0 0 0"}, {"ctrl+y", 3, 2, "5 16 0 0"}, {"ctrl+y", 3, 2, "5 16 1 0"},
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
    // The file went to the recent files in the settings folder.
    const Bytes ini = testfiles::ReadBytes(Dir / "pixlark" / "map-editor.ini");
    EXPECT_NE(std::string(ini.begin(), ini.end()).find(MapFile.string()), std::string::npos);
}

} // namespace
