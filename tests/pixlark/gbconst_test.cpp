/*
 * Pins the shared tile, colour and palette helpers to fixed values: record offsets, the mapping
 * between pixel dimensions and size codes, and the conversions between pixel values, shades and
 * colours. The tests are independent and share no state. Tables pair inputs with expected results,
 * and out-of-range inputs stand beside ordinary ones because callers see the fallback values.
 */
#include <pixlark/gbconst.h>

#include <gtest/gtest.h>

#include <cstddef>

using namespace pixlark;

TEST(gbconst, RecordLayouts)
{
    // The 1024 bytes before ColorSet are a 32 x 32 grid of one-byte pixels, so a pixel sits at y *
    // 32 + x whatever the tile size.
    EXPECT_EQ(offsetof(TGBTile, ColorSet), 1024u);
    EXPECT_EQ(offsetof(TGBPropDef, Attr), 4u);
    EXPECT_EQ(offsetof(TGBPropDef, Name), 5u);
    EXPECT_EQ(offsetof(TGBPropDef, Extra), 28u);
    EXPECT_EQ(offsetof(TGBMapCell, Palette), 4u);
    EXPECT_EQ(sizeof(TGBPalette), 4u);
    EXPECT_EQ(sizeof(TGBTileSize), 1u);
    EXPECT_EQ(sizeof(TGBColorMode), 1u);
    EXPECT_EQ(gbcmGBCFiltered, 4);
    EXPECT_EQ(gbumMap, 2);
    EXPECT_EQ(QuarrixTitle, "Quarrix");
    EXPECT_EQ(QuarrixVersion, "2.2");

    TGBTile tile{};
    // The low byte goes to slot 0 and the high byte to slot 1, so 0x0705 gives 5 and 7.
    SetColorSetWord(tile, 0x0705);
    EXPECT_EQ(tile.ColorSet[0], 5);
    EXPECT_EQ(tile.ColorSet[1], 7);
    EXPECT_EQ(GetColorSetWord(tile), 0x0705);
}

TEST(gbconst, TileSizes)
{
    struct Case {
        int32_t w, h;
        TGBTileSize size;
    };
    // Both dimensions must match: 16 x 8 is no size of its own and, like zero, negative and
    // oversized input, falls back to 32 x 32.
    const Case cases[] = {
        {8, 8, gbts8x8},    {8, 16, gbts8x16}, {16, 16, gbts16x16}, {32, 32, gbts32x32},
        {16, 8, gbts32x32}, {0, 0, gbts32x32}, {-8, 8, gbts32x32},  {64, 64, gbts32x32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTileSize(c.w, c.h), c.size) << c.w << "x" << c.h;

    const std::tuple<TGBTileSize, int32_t, int32_t> dims[] = {
        {gbts8x8, 8, 8},
        {gbts8x16, 8, 16},
        {gbts16x16, 16, 16},
        {gbts32x32, 32, 32},
        {static_cast<TGBTileSize>(7), 32, 32},
    };
    for (auto [size, w, h] : dims) {
        // Starting from -1 exposes an output that was left unwritten.
        int32_t width = -1, height = -1;
        DetermineTileSize(size, width, height);
        EXPECT_EQ(width, w);
        EXPECT_EQ(height, h);
    }
}

TEST(gbconst, FlipAndNormalizeClipColor)
{
    EXPECT_EQ(FlipColor(0x80000005), 0x00050000u) << "system flag dropped, nothing resolved";
    EXPECT_EQ(FlipColor(0x00112233), 0x00332211u);
    EXPECT_EQ(FlipColor(FlipColor(0x00ABCDEF)), 0x00ABCDEFu);

    // The upper half of the low byte decides here: 0xFFFF8F ends in 8F and becomes 0x808080
    // whatever its other bytes hold, while 0x909090 and 0x7F7F7F fall to white.
    const std::pair<TColor, TColor> clips[] = {
        {0x0F0F0F, 0x000000}, {0xC5C5C5, 0xC0C0C0}, {0x909090, 0xFFFFFF}, {0x7F7F7F, 0xFFFFFF},
        {0xFFFF8F, 0x808080}, {0x000080, 0x808080}, {0xFFFFCF, 0xC0C0C0}, {0xFFFFFF, 0xFFFFFF},
    };
    for (auto [in, out] : clips)
        EXPECT_EQ(NormalizeClipColor(in), out) << std::hex << in;
}

TEST(gbconst, IntToColorAndBack)
{
    const std::array<TColor, 4> colors = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000};
    const TGBPalette reversed = {3, 2, 1, 0};
    EXPECT_EQ(IntToColor(0, reversed, colors), 0x000000u);
    EXPECT_EQ(IntToColor(3, reversed, colors), 0xFFFFFFu);
    EXPECT_EQ(ColorToInt(0x000000, reversed, colors), 0);
    EXPECT_EQ(ColorToInt(0xFFFFFF, reversed, colors), 3);
    EXPECT_EQ(ColorToInt(0x123456, reversed, colors), 0) << "unknown colour is shade 3";

    EXPECT_EQ(IntToColor(1, TGBPalette{0, 7, 0, 0}, colors), colors[3]) << "shade above 2";
    EXPECT_EQ(IntToColor(4, reversed, colors), colors[3]) << "a value outside 0..3";

    EXPECT_EQ(ColorToInt(colors[1], TGBPalette{0, 1, 1, 2}, colors), 1) << "lower pixel value wins";
    // Shades 0 and 1 share a colour. Shade 0 is taken and sits at pixel value 1 in this palette;
    // taking shade 1 would answer 0.
    const std::array<TColor, 4> duplicated = {0x808080, 0x808080, 0, 0};
    EXPECT_EQ(ColorToInt(0x808080, TGBPalette{1, 0, 2, 3}, duplicated), 1) << "lower shade number wins";
    EXPECT_EQ(ColorToInt(0x777777, TGBPalette{0, 1, 2, 2}, colors), 3) << "palette[3] never compared";
}
