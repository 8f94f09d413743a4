// The map editor in a real window: on the SDL backend under a virtual X display, driven by the
// X server's own input (a probe clicks and types as a user would) and read back from the screen.
// Skips where Xvfb is not installed.
#include "PeerProcess.h"
#include "TestFiles.h"

#include <platform/graphics/Png.h>
#include <platform/graphics/Surface.h>
#include <platform/sdl/XProbe.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string FindXvfb()
{
    std::istringstream dirs(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (access((dir + "/Xvfb").c_str(), X_OK) == 0)
            return dir + "/Xvfb";
    return "";
}

std::vector<int32_t> Numbers(const std::string& line, size_t skip)
{
    std::istringstream words(line);
    std::string word;
    for (size_t i = 0; i < skip; ++i)
        words >> word;
    std::vector<int32_t> numbers;
    for (int32_t n = 0; words >> n;)
        numbers.push_back(n);
    return numbers;
}

// Polls the screen until the pixel is what is expected (the window system shows frames when it
// gets to them); the pixel last seen.
uint32_t SettledPixel(platform::TXProbe& probe, int32_t x, int32_t y, uint32_t expected)
{
    uint32_t seen = probe.ReadPixel(x, y);
    for (int32_t i = 0; i < 200 && seen != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        seen = probe.ReadPixel(x, y);
    }
    return seen;
}

TEST(MapEditorOnADisplay, ShowsItsMapAndTakesTheMouseAndKeysOfARealWindow)
{
    const std::string xvfb = FindXvfb();
    if (xvfb.empty())
        GTEST_SKIP() << "Xvfb is not installed";
    platform::TXvfb server(xvfb);
    if (server.Display.empty())
        GTEST_SKIP() << "Xvfb did not start";
    testfiles::TEnvironment display("DISPLAY", server.Display.c_str());
    testfiles::TEnvironment backend("PLATFORM_BACKEND", "sdl");
    ipctest::TTestSession session;
    // The SDL backend's libraries keep memory for the process's life, so the editor is not
    // leak-checked.
    const std::string sanitizerOptions =
        std::string(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") + ":detect_leaks=0";
    testfiles::TEnvironment sanitizer("ASAN_OPTIONS", sanitizerOptions.c_str());
    ipctest::TPeerProcess editor(MAP_EDITOR_PATH, nullptr,
                                 {"--commands", "--settings", session.Root + "/map-editor.ini", SAMPLE_MAP});
    platform::TXProbe probe(server.Display);
    ASSERT_TRUE(probe.Connected());

    // Where cell (0, 0) is on the screen and in the window's pixels: the window's place.
    const std::vector<int32_t> where = Numbers(editor.Ask("where", "where"), 1);
    const std::vector<int32_t> cell = Numbers(editor.Ask("cell 0 0", "cell"), 3);
    ASSERT_EQ(where.size(), 4u);
    ASSERT_GE(cell.size(), 4u);
    const int32_t originX = where[0] - cell[0], originY = where[1] - cell[1], size = cell[2];

    // The screen shows what the editor drew: its shot, pixel for pixel over the map's corner.
    const std::string shot = session.Root + "/shown.png";
    editor.Ask("shot " + shot, "shot");
    platform::TSurface drawn;
    platform::LoadSurfaceFromPng(drawn, shot);
    for (int32_t y = cell[1]; y < cell[1] + 4 * size; y += 3)
        for (int32_t x = cell[0]; x < cell[0] + 6 * size; x += 3) {
            const uint32_t expected = drawn.Row(y)[x] & 0xFFFFFF;
            ASSERT_EQ(SettledPixel(probe, originX + x, originY + y, expected), expected)
                << "window pixel (" << x << ", " << y << ")";
        }

    // Ctrl+G from the keyboard: grid lines close every cell, in black.
    probe.MoveTo(where[0] + size / 2, where[1] + size / 2);
    probe.TypeChord({"Control_L", "g"});
    EXPECT_EQ(SettledPixel(probe, where[0] + size - 1, where[1] + size / 2, 0), 0u);
    // X over cell (2, 1) mirrors it; a click on tile 1 in the list, then on cell (3, 2), puts
    // tile 1 there.
    const auto cellTail = [&](int32_t c, int32_t r) {
        return Numbers(editor.Ask("cell " + std::to_string(c) + " " + std::to_string(r), "cell"), 7);
    };
    ASSERT_NE(cellTail(3, 2).at(0), 1);
    probe.MoveTo(where[0] + 2 * size + size / 2, where[1] + size + size / 2);
    probe.TypeKey("x");
    probe.Click(where[2], where[3]);
    probe.Click(where[0] + 3 * size + size / 2, where[1] + 2 * size + size / 2);
    for (int32_t i = 0; i < 200 && cellTail(3, 2).at(0) != 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(cellTail(2, 1).at(1), 16); // flags: mirrored left-right
    EXPECT_EQ(cellTail(3, 2).at(0), 1);
    EXPECT_NE(editor.Ask("caption", "caption").find("sample.tilemap * - Map editor"), std::string::npos);
    editor.Ask("shot " + std::string(DISPLAY_SHOT), "shot");

    editor.Command("quit");
    const int status = editor.WaitExit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
