// The map editor as a person uses it, headless, in a private session: following a real tile
// editor (after the tile editor's scripted session, which re-cuts the sample tiles to 16 x 16,
// edits tile 1 and then recolours tile 0, the map editor's cells show the edited tiles, read
// back from its window), and editing its own map through its scripted session.
#include "SessionTiles.h"

#include "PeerProcess.h"

#include <examples/tile-editor/Layout.h>
#include <pixlark/ColorController.h>
#include <platform/graphics/Bitmap.h>
#include <platform/graphics/Png.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

using platform::TColor;

// What the map editor answers to "cell C R".
struct TCellPlace {
    int32_t X = 0, Y = 0, Width = 0, Height = 0, Tile = -1;
};

TCellPlace AskCell(ipctest::TPeerProcess& editor, int32_t c, int32_t r)
{
    const std::string line = editor.Ask("cell " + std::to_string(c) + " " + std::to_string(r), "cell ");
    std::istringstream words(line.substr(5));
    int32_t column = 0, row = 0;
    TCellPlace place;
    words >> column >> row >> place.X >> place.Y >> place.Width >> place.Height >> place.Tile;
    EXPECT_EQ(column, c);
    EXPECT_EQ(row, r);
    return place;
}

} // namespace

TEST(MapEditor, CellsFollowEveryEditOfARunningTileEditor)
{
    ipctest::TTestSession session;
    setenv("PLATFORM_BACKEND", "headless", 1);
    ipctest::TPeerProcess mapEditor(MAP_EDITOR_PATH, nullptr);

    const std::string editor =
        std::string("'") + TILE_EDITOR_PATH + "' --screenshot '" + session.Root + "/tile-editor.png' > /dev/null";
    const int status = std::system(editor.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << editor;

    const std::string shot = session.Root + "/map-editor.png";
    EXPECT_EQ(mapEditor.Ask("shot " + shot, "shot"), "shot " + shot);
    platform::TSurface window;
    platform::LoadSurfaceFromPng(window, shot);

    tile_editor_test::ExpectedTiles tiles;
    platform::TBitmap device;
    pixlark::TGBColorController colors(device.GetCanvas().GetHandle());
    colors.SetCGBSets(tile_editor::DemoColorSets); // what the tile editor publishes
    colors.ColorMode = pixlark::gbcmGBC;
    // Cell (0, 0) is selected; cell (0, 8) shows tile 0, whose colour set changed last, by a
    // tile update alone; tiles from 4 on are no longer in the set.
    struct Case {
        int32_t Column, Row, Tile;
        bool Selected;
    };
    const Case cases[] = {{0, 0, 0, true},  {1, 0, 1, false}, {2, 0, 2, false},
                          {3, 0, 3, false}, {0, 8, 0, false}, {5, 0, 5, false}};
    for (const Case& c : cases) {
        const TCellPlace place = AskCell(mapEditor, c.Column, c.Row);
        ASSERT_EQ(place.Tile, c.Tile) << "cell (" << c.Column << ", " << c.Row << ")";
        ASSERT_EQ(place.Width, 32); // 16 x 16 tiles at zoom 2
        ASSERT_EQ(place.Height, 32);
        for (int32_t y = 0; y < place.Height; ++y)
            for (int32_t x = 0; x < place.Width; ++x) {
                TColor expected = platform::ColorToRGB(platform::clBtnFace);
                if (c.Tile < tiles.Count()) {
                    const pixlark::TGBTile& tile = tiles.Tile(c.Tile);
                    const TColor* table = c.Selected ? colors.GetCurSelColorSets() : colors.GetCurColorSets();
                    expected = table[4 * tile.ColorSet[0] + tile.Pixels[(y / 2) * 32 + x / 2]];
                }
                const TColor shown = platform::PixelToColor(window.Row(place.Y + y)[place.X + x]);
                ASSERT_EQ(shown, expected)
                    << "cell (" << c.Column << ", " << c.Row << ") pixel (" << x << ", " << y << ")";
            }
    }
    mapEditor.Command("quit");
    const int mapStatus = mapEditor.WaitExit();
    EXPECT_TRUE(WIFEXITED(mapStatus) && WEXITSTATUS(mapStatus) == 0);
}

// The scripted session's edits reach the map: the zone, the keys on the cell under the pointer
// and the value typed into a property strip.
TEST(MapEditor, TheSessionEditsTheMap)
{
    ipctest::TTestSession session;
    setenv("PLATFORM_BACKEND", "headless", 1);
    ipctest::TPeerProcess mapEditor(MAP_EDITOR_PATH, nullptr);
    EXPECT_EQ(mapEditor.Ask("session", "session"), "session done");
    struct Case {
        int32_t Column, Row;
        const char* Expected; // tile, flags, palette word, the two property values
    };
    const Case cases[] = {
        {2, 2, "6 0 0 0 0"},  {6, 4, "6 0 0 0 0"},  {4, 3, "6 0 0 3 0"},   {7, 4, "15 0 0 0 0"},
        {8, 1, "8 16 0 0 0"}, {9, 1, "8 32 0 0 0"}, {11, 1, "11 0 2 0 0"},
    };
    for (const Case& c : cases) {
        const std::string line =
            mapEditor.Ask("cell " + std::to_string(c.Column) + " " + std::to_string(c.Row), "cell ");
        // After "cell C R X Y W H".
        size_t start = 0;
        for (int32_t i = 0; i < 7 && start != std::string::npos; ++i)
            start = line.find(' ', start + 1);
        ASSERT_NE(start, std::string::npos) << line;
        EXPECT_EQ(line.substr(start + 1), c.Expected) << line;
    }
    EXPECT_EQ(mapEditor.Ask("cell 32 0", "error"), "error: no cell (32, 0) in the 32 x 24 map");
    mapEditor.Command("quit");
    const int status = mapEditor.WaitExit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
