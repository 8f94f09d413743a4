// The tile editor and the tile mirror side by side, headless, in a private session: after the
// editor's scripted session the mirror's tile list holds exactly the editor's tile set.
#include "SessionTiles.h"

#include "PeerProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

// A tile as the mirror's dump prints it: the 16 x 16 pixel values, then the colour-set word.
std::string DumpLine(int32_t n, const pixlark::TGBTile& tile)
{
    std::string pixels;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            pixels += static_cast<char>('0' + tile.Pixels[y * 32 + x]);
    return "tile " + std::to_string(n) + " " + pixels + " " + std::to_string(pixlark::GetColorSetWord(tile));
}

} // namespace

TEST(TileMirror, FollowsEveryEditOfTheTileEditor)
{
    ipctest::TTestSession session;
    setenv("PLATFORM_BACKEND", "headless", 1);
    ipctest::TPeerProcess mirror(TILE_MIRROR_PATH, nullptr);

    const std::string editor = std::string("'") + TILE_EDITOR_PATH + "' --screenshot '" + TILE_MIRROR_EDITOR_SHOT + "'";
    const int status = std::system(editor.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << editor;

    tile_editor_test::ExpectedTiles expected;
    EXPECT_EQ(mirror.Ask("dump", "tiles"), "tiles " + std::to_string(expected.Count()) + " 16x16");
    for (int32_t n = 0; n < expected.Count(); ++n)
        EXPECT_EQ(mirror.Expect("tile "), DumpLine(n, expected.Tile(n)));
    EXPECT_EQ(mirror.Expect("end"), "end");
    mirror.Command("quit");
    const int mirrorStatus = mirror.WaitExit();
    EXPECT_TRUE(WIFEXITED(mirrorStatus) && WEXITSTATUS(mirrorStatus) == 0);
}
