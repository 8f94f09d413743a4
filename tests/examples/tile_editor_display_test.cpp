// The tile editor in a real window: the SDL backend on a virtual X display, clicked and typed at
// through the X server as a user would, and its pixels read back from the screen. Skips where
// Xvfb is missing.
#include "PeerProcess.h"

#include <examples/tile-editor/EditorForm.h>
#include <examples/tile-editor/EditorProgram.h>

#include <pixlark/ColorController.h>
#include <pixlark/gbpgrd.h>
#include <platform/base/List.h>
#include <platform/sdl/SdlDisplayTest.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace pixlark;

class TileEditorOnADisplay : public platform::TSdlDisplayTest {
protected:
    void SetUp() override
    {
        TSdlDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Editor = std::make_unique<tile_editor::TEditorProgram>(
            tile_editor::TEditorProgramOptions{"sdl", "tile editor display test"});
        Form().LoadFile(TILE_EDITOR_SAMPLE);
    }
    void TearDown() override
    {
        Editor.reset(); // while the backend still runs
        TSdlDisplayTest::TearDown();
    }

    tile_editor::TEditorForm& Form() const { return Editor->GetForm(); }
    platform::TPoint Square(int32_t x, int32_t y) const
    {
        const int32_t ps = Form().GetGrid().GetPixelSize();
        return {x * ps + ps / 2, y * ps + ps / 2};
    }
    uint8_t Pixel(int32_t x, int32_t y) const
    {
        return static_cast<const TGBTile*>(Form().GetTiles().Get(0))->Pixels[y * 32 + x];
    }
    // The screen shows pixel (x, y) of tile 0 in its Pocket shade.
    bool Shows(int32_t x, int32_t y)
    {
        const platform::TColor shade = GBColorController->GetCurColorSets()[Pixel(x, y)];
        return ScreenPixel(Form().GetGrid(), Square(x, y)) == platform::ColorToPixel(shade);
    }

    ipctest::TTestSession Session;
    std::unique_ptr<tile_editor::TEditorProgram> Editor;
};

TEST_F(TileEditorOnADisplay, PaintsFlipsAndUndoesInTheWindow)
{
    ASSERT_TRUE(platform::PumpUntil([&] { return Shows(0, 0) && Shows(7, 7); })) << "the window shows tile 0";
    // A pixel of row y that is not black, and whose mirror image is not black either.
    int32_t x = 0, y = 0;
    while (y < 8 && (Pixel(x, y) == 3 || Pixel(7 - x, y) == 3))
        if (++x == 4)
            x = 0, ++y;
    ASSERT_LT(y, 8) << "the sample's tile 0 has such a pixel";
    const uint8_t mirrored = Pixel(7 - x, y);
    // The left pen paints value 3 (black).
    ClickOn(Form().GetGrid(), Square(x, y));
    ASSERT_TRUE(platform::PumpUntil([&] { return Pixel(x, y) == 3 && Shows(x, y); }));
    Probe->TypeChord({"Control_L", "l"}); // flip left to right
    ASSERT_TRUE(platform::PumpUntil([&] { return Pixel(7 - x, y) == 3 && Shows(7 - x, y); }));
    Probe->TypeChord({"Control_L", "z"});
    ASSERT_TRUE(
        platform::PumpUntil([&] { return Pixel(7 - x, y) == mirrored && Pixel(x, y) == 3 && Shows(7 - x, y); }));
    EXPECT_NE(Form().GetCaption().find(" *"), std::string::npos) << Form().GetCaption();
}

} // namespace
