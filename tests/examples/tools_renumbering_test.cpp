// The two editors side by side, each a process of its own, as a person runs them: the map editor
// on the sample map, the tile editor on the sample tile set it refers to. When the tile editor
// inserts or deletes a tile, the map editor's cells are renumbered so that every cell keeps
// showing the picture it showed before; undo in the tile editor renumbers them back.
#include "PeerProcess.h"

#include <platform/graphics/Png.h>
#include <platform/graphics/Surface.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace {

struct TCell {
    int32_t X = 0, Y = 0, Width = 0, Height = 0, Tile = -1;
};

class TEditors {
public:
    TEditors()
        : Map(MAP_EDITOR_PATH, nullptr, {"--settings", Session.Root + "/map-editor.ini", SAMPLE_MAP}),
          Tiles(TILE_EDITOR_PATH, nullptr, {"--commands", SAMPLE_TILES})
    {}
    ~TEditors()
    {
        for (ipctest::TPeerProcess* p : {&Tiles, &Map}) {
            p->Command("quit");
            const int status = p->WaitExit();
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
    }

    // Every cell of the map, with where it shows in the map editor's window.
    std::vector<TCell> Cells()
    {
        std::istringstream size(Map.Ask("map", "map").substr(4));
        int32_t width = 0, height = 0;
        size >> width >> height;
        std::vector<TCell> cells;
        for (int32_t r = 0; r < height; ++r)
            for (int32_t c = 0; c < width; ++c) {
                std::istringstream words(
                    Map.Ask("cell " + std::to_string(c) + " " + std::to_string(r), "cell ").substr(5));
                int32_t column = 0, row = 0;
                TCell cell;
                words >> column >> row >> cell.X >> cell.Y >> cell.Width >> cell.Height >> cell.Tile;
                cells.push_back(cell);
            }
        return cells;
    }
    platform::TSurface Shot(const std::string& name)
    {
        const std::string file = Session.Root + "/" + name + ".png";
        Map.Ask("shot " + file, "shot");
        platform::TSurface shot;
        platform::LoadSurfaceFromPng(shot, file);
        return shot;
    }
    void TileKey(const std::string& keyName) { Tiles.Ask("key " + keyName, "key"); }
    // The tile editor's tile count and selected tile.
    std::pair<int32_t, int32_t> TileCount()
    {
        std::istringstream words(Tiles.Ask("tiles", "tiles").substr(6));
        std::pair<int32_t, int32_t> answer;
        words >> answer.first >> answer.second;
        return answer;
    }

    ipctest::TTestSession Session; // first: both processes live in it
    ipctest::TPeerProcess Map;
    ipctest::TPeerProcess Tiles;
};

// The cells that show whole in both shots show the same pixels in both.
void ExpectSamePictures(const std::vector<TCell>& cells, const platform::TSurface& before,
                        const platform::TSurface& after)
{
    int32_t compared = 0;
    for (const TCell& cell : cells) {
        if (cell.X < 0 || cell.Y < 0 || cell.X + cell.Width > before.Width || cell.Y + cell.Height > before.Height)
            continue;
        ++compared;
        for (int32_t y = 0; y < cell.Height; ++y)
            for (int32_t x = 0; x < cell.Width; ++x)
                ASSERT_EQ(before.Row(cell.Y + y)[cell.X + x], after.Row(cell.Y + y)[cell.X + x])
                    << "the cell at (" << cell.X << ", " << cell.Y << ") changed at (" << x << ", " << y << ")";
    }
    EXPECT_GT(compared, 20);
}

TEST(EditorsSideBySide, CellsKeepTheirPicturesWhenTheTileEditorInsertsOrDeletesTiles)
{
    setenv("PLATFORM_BACKEND", "headless", 1);
    TEditors editors;
    const std::vector<TCell> before = editors.Cells();
    const platform::TSurface shotBefore = editors.Shot("before");
    const int32_t count = editors.TileCount().first;
    editors.TileKey("down");
    ASSERT_EQ(editors.TileCount(), std::pair(count, 1));

    editors.TileKey("insert"); // a blank tile before tile 1
    ASSERT_EQ(editors.TileCount(), std::pair(count + 1, 1));
    const std::vector<TCell> inserted = editors.Cells();
    ASSERT_EQ(inserted.size(), before.size());
    int32_t moved = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(inserted[i].Tile, before[i].Tile + (before[i].Tile >= 1 ? 1 : 0)) << "cell " << i;
        moved += before[i].Tile >= 1;
    }
    EXPECT_GT(moved, 0);
    ExpectSamePictures(before, shotBefore, editors.Shot("inserted"));

    editors.TileKey("ctrl+z"); // undoing the insertion deletes the blank tile again
    const std::vector<TCell> undone = editors.Cells();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(undone[i].Tile, before[i].Tile) << "cell " << i;
    ExpectSamePictures(before, shotBefore, editors.Shot("undone"));

    editors.TileKey("shift+delete"); // tile 1, which cells use: they fall back to tile 0
    const std::vector<TCell> deleted = editors.Cells();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(deleted[i].Tile, before[i].Tile == 1 ? 0 : before[i].Tile - (before[i].Tile > 1 ? 1 : 0))
            << "cell " << i;
}

} // namespace
