/*
 * Checks the colour tables a controller builds for its five modes and the helpers that pick or
 * convert single colours. A table holds groups of 32 colours, eight sets of four: group 0 is
 * plain, group 1 tinted red and group 2 tinted green. The setters rebuild tables, while ColorMode
 * just chooses which one the getters return. GameBoyShades is shared by all controllers and
 * rewritten when one is created, so the device tests depend on the order of construction.
 */
#include <pixlark/ColorController.h>

#include <corvane/ShadowCanvas.h>
#include <platform/graphics/Bitmap.h>
#include <platform/graphics/Gdi.h>
#include <platform/ui/Form.h>

#include <gtest/gtest.h>

using namespace pixlark;

namespace {

// A controller built against an off-screen bitmap's device context (true colour: every colour
// is its own nearest).
struct ControllerFixture : ::testing::Test {
    // Must stay declared before controller, whose initialiser takes the device context of this
    // bitmap.
    platform::TBitmap bitmap;
    TGBColorController controller{bitmap.GetCanvas().GetHandle()};

    // Copies one set of four colours out of a mode's table: group 1, set 2 starts at 1 * 32 + 2 *
    // 4 = 40. The pointer belongs to the table of the mode current when it was fetched, so
    // ColorMode can be restored before the colours are read.
    std::array<TColor, 4> Set(TGBColorMode mode, int group, int set) const
    {
        TGBColorController& c = const_cast<TGBColorController&>(controller);
        TGBColorMode saved = c.ColorMode;
        c.ColorMode = mode;
        const TColor* table = c.GetCurColorSets();
        c.ColorMode = saved;
        return {table[group * 32 + set * 4], table[group * 32 + set * 4 + 1], table[group * 32 + set * 4 + 2],
                table[group * 32 + set * 4 + 3]};
    }
};

// TColor keeps red in the lowest byte: 0x29EFE0 is red $E0, green $EF, blue $29.
constexpr std::array<TColor, 4> Greens = {0x29EFE0, 0x42B939, 0x317520, 0x2E3907};

template <class A>
A Reversed(A a)
{
    std::reverse(a.begin(), a.end());
    return a;
}

} // namespace

TEST_F(ControllerFixture, FreshControllerTables)
{
    EXPECT_EQ(controller.ColorMode, gbcmPocket);
    EXPECT_EQ(controller.Palette, (TGBPalette{0, 1, 2, 3}));
    EXPECT_EQ(controller.ColorSetSlot, 0);
    EXPECT_EQ(GameBoyShades, Greens) << "true colour keeps every green";
    for (int s = 0; s < 8; ++s) {
        EXPECT_EQ(Set(gbcmPocket, 0, s), PocketShades) << s;
        EXPECT_EQ(Set(gbcmGameBoy, 0, s), GameBoyShades) << s;
        EXPECT_EQ(Set(gbcmGBC, 0, s), GameBoyShades) << s;
        // Super Game Boy mode fills sets 0 to 3 of the plain group; sets 4 to 7 stay zero.
        EXPECT_EQ(Set(gbcmSGB, 0, s), (s < 4 ? GameBoyShades : std::array<TColor, 4>{})) << s;
    }
}

TEST_F(ControllerFixture, PaletteReordersMonoAndSgbButNotGbc)
{
    // Copies rather than pointers, so a rebuild by SetPalette cannot change the values compared
    // against.
    std::array<TColor, 4> gbcBefore = Set(gbcmGBC, 0, 3);
    std::array<TColor, 4> filteredBefore = Set(gbcmGBCFiltered, 1, 2);
    controller.SetPalette({3, 2, 1, 0});
    EXPECT_EQ(Set(gbcmPocket, 0, 5), Reversed(PocketShades));
    EXPECT_EQ(Set(gbcmGameBoy, 2, 0), Set(gbcmGameBoy, 2, 7));
    EXPECT_EQ(Set(gbcmSGB, 0, 1), Reversed(GameBoyShades));
    EXPECT_EQ(Set(gbcmGBC, 0, 3), gbcBefore);
    EXPECT_EQ(Set(gbcmGBCFiltered, 1, 2), filteredBefore);

    controller.SetPalette({9, 0, 0, 0}); // damaged entry: read as the darkest shade
    EXPECT_EQ(Set(gbcmPocket, 0, 0)[0], PocketShades[3]);
}

TEST_F(ControllerFixture, TintsSelectionAndShadowPixels)
{
    TGBColorSets sets{};
    sets[0] = 0xFFFFFF;
    sets[1] = 0x0000FF;
    sets[2] = 0x000000;
    controller.SetCGBSets(sets);
    controller.ColorMode = gbcmGBC;
    const TColor* plain = controller.GetCurColorSets();
    const TColor* selected = controller.GetCurSelColorSets();
    // Index 32 is colour 0 of the red group and 64 that of the green one. A tint raises its own
    // channel to $FF and lowers the other two, here from $FF to $AA.
    EXPECT_EQ(plain[32], 0xAAAAFFu) << "red tint of white";
    EXPECT_EQ(plain[64], 0xAAFFAAu) << "green tint of white";
    EXPECT_EQ(selected[0], 0xFF7E7Eu) << "selection look of white";
    EXPECT_EQ(selected[32], 0xFF547Eu) << "selection look of the red tint";
    // Black has to stay black in each group, tinted or selected, although the selection look of
    // the lighter colours has blue at $FF.
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(plain[g * 32 + 2], 0u);
        EXPECT_EQ(selected[g * 32 + 2], 0u);
    }
    EXPECT_EQ(controller.GetCurShadowColorSets()[1], 0xFF0000u) << "red is stored red-high";
    controller.ColorMode = gbcmGBCFiltered;
    EXPECT_EQ(controller.GetCurColorSets()[0], 0xEFEFE6u) << "white through the screen translation";
    EXPECT_EQ(controller.GetCurColorSets()[32], 0x9E9EFFu) << "red tint of the translated white";
    // plain and selected still point at the unfiltered tables, so the mode must go back to gbcmGBC
    // before the shadow getters are compared with them.
    controller.ColorMode = gbcmGBC;
    for (int i = 0; i < TGBColorController::TableSize; ++i) {
        EXPECT_EQ(controller.GetCurShadowColorSets()[i], corvane::GetShadowColor(plain[i]));
        EXPECT_EQ(controller.GetCurShadowSelColorSets()[i], corvane::GetShadowColor(selected[i]));
    }
}

TEST_F(ControllerFixture, ModeSwitchNeedsNoRebuild)
{
    const TColor* pocket = controller.GetCurColorSets();
    controller.ColorMode = gbcmGameBoy;
    EXPECT_NE(controller.GetCurColorSets(), pocket);
    EXPECT_EQ(controller.GetCurColorSets()[0], GameBoyShades[0]);
    const std::pair<TGBColorMode, bool> selectedModes[] = {
        {gbcmPocket, false}, {gbcmGameBoy, false}, {gbcmGBC, true}, {gbcmSGB, false}, {gbcmGBCFiltered, true}};
    for (auto [mode, cgb] : selectedModes) {
        controller.ColorMode = mode;
        EXPECT_EQ(controller.GetCGBSelected(), cgb) << int(mode);
    }
    // The loop ended on gbcmGBCFiltered, so this is the filtered table.
    const TColor* filtered = controller.GetCurColorSets();
    controller.ColorMode = static_cast<TGBColorMode>(9); // outside the five: the last table
    EXPECT_EQ(controller.GetCurColorSets(), filtered);
}

TEST(TranslateToGBCColor, KnownColours)
{
    const std::pair<TColor, TColor> cases[] = {
        {0xFFFFFF, 0xEFEFE6}, {0x000000, 0x202020}, {0x0000FF, 0x4646BE}, {0x00FF00, 0x6EBE6E}, {0xFF0000, 0xBE6E20},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(TranslateToGBCColor(in), out) << std::hex << in;
}

TEST(ReadableTextColor, WhiteWhenTwoOfTheThreeBytesAreBelow0x20)
{
    // The limit is strict: 0x1F1F20 has two bytes below $20 and gets white text, 0x20201F has one
    // and gets black. Brightness plays no part, so pure red and pure blue backgrounds get white.
    const std::pair<TColor, TColor> cases[] =
        {
            {0x000000, 0xFFFFFF},
            {0xFF1010, 0xFFFFFF},
            {0x1010FF, 0xFFFFFF},
            {0x800000, 0xFFFFFF},
            {0x000080, 0xFFFFFF},
            {0x1F1F20, 0xFFFFFF}, // two bytes at $1F, the largest below $20
            {0xFFFF10, 0x000000},
            {0x2020FF, 0x000000},
            {0x004040, 0x000000},
            {0x20201F, 0x000000},
            {0xFFFFFF, 0x000000},
            {0xC0C0C0, 0x000000},
            {0x808080, 0x000000},
            {0x8000000F, 0xFFFFFF}, // a system colour judged by its low bytes ($0F, $00, $00), not resolved
        };
    for (auto [background, text] : cases)
        EXPECT_EQ(ReadableTextColor(background), text) << std::hex << background;
}

TEST_F(ControllerFixture, TileColorIndexAndSetStayInsideRecordAndTable)
{
    struct Case {
        uint8_t set0, set1, value;
        int32_t slot, index;
    };
    // The index is set * 4 + value, so set 5 with value 1 gives 21. Sets above 7 and values above
    // 3 are clamped, not masked: 255 and 200 give 7 * 4 + 3 = 31. Slot 5 reads ColorSet[1] and
    // slot -1 reads ColorSet[0].
    const Case cases[] = {
        {5, 2, 1, 0, 21},     {5, 2, 1, 1, 9},  {7, 0, 3, 0, 31}, {8, 0, 0, 0, 28},
        {255, 0, 200, 0, 31}, {0, 9, 4, 1, 31}, {3, 6, 2, 5, 26}, {3, 6, 2, -1, 14},
    };
    TGBTile tile{};
    for (const Case& c : cases) {
        tile.ColorSet[0] = c.set0;
        tile.ColorSet[1] = c.set1;
        // The last pixel of the 32 by 32 record, matching the coordinates 31, 31 asked for below.
        tile.Pixels[31 * 32 + 31] = c.value;
        controller.ColorSetSlot = c.slot;
        EXPECT_EQ(controller.TileColorIndex(tile, 31, 31), c.index)
            << int(c.set0) << "/" << int(c.set1) << " value " << int(c.value) << " slot " << c.slot;
        EXPECT_EQ(controller.TileColorSet(tile), c.index / 4)
            << int(c.set0) << "/" << int(c.set1) << " slot " << c.slot;
    }
}

// The greens are what the device can show; the last controller created decides for all.
TEST(ColorControllerDevice, GreensComeFromTheNearestColoursOfTheDevice)
{
    platform::TBitmap coarse;
    coarse.GetCanvas().ColorDepth = 8;
    TGBColorController first{coarse.GetCanvas().GetHandle()};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(GameBoyShades[k], platform::GetNearestColor(coarse.GetCanvas().GetHandle(), Greens[k])) << k;
        EXPECT_NE(GameBoyShades[k], Greens[k]) << "an 8-bit device cannot show green " << k;
    }
    first.ColorMode = gbcmGameBoy;
    EXPECT_EQ(first.GetCurColorSets()[4 * 6 + 2], GameBoyShades[2]);

    TGBColorController second{platform::HDC(nullptr)}; // no device: the greens themselves
    EXPECT_EQ(GameBoyShades, Greens);
    EXPECT_NE(first.GetCurColorSets()[2], Greens[2]) << "the first controller keeps its tables";
    // Handing back the controller's own sets changes no colour but still triggers the rebuild.
    // ColorMode is still gbcmGameBoy, so the checks read the mono table.
    first.SetCGBSets(first.CGBSets);
    first.SetSGBSets(first.SGBSets);
    EXPECT_NE(first.GetCurColorSets()[2], Greens[2]) << "colour-set changes rebuild only the colour modes";
    // The identity order keeps colour 2 in place, so a changed value can come only from the new
    // GameBoyShades.
    first.SetPalette({0, 1, 2, 3});
    EXPECT_EQ(first.GetCurColorSets()[2], Greens[2]) << "and takes the new greens at its next mono rebuild";
}

TEST(ColorControllerDevice, MainFormShowsEveryGreen)
{
    // Cleared first, so greens left by an earlier test cannot satisfy the check.
    GameBoyShades = {};
    platform::TForm form(nullptr);
    TGBColorController controller(&form);
    EXPECT_EQ(GameBoyShades, Greens);
    controller.ColorMode = gbcmGBC;
    // Set 7, colour 1: a new controller's colour mode starts from the same greens, up to its last
    // set.
    EXPECT_EQ(controller.GetCurColorSets()[4 * 7 + 1], Greens[1]);
}
