/*
 * Checks the conversion between raw 2bpp bytes and tile records in both directions, and the
 * loading of such files. A tile is 16 bytes, two per row from the top, with the low bit plane
 * first. Decoding appends records to a TGBTileSet's list, encoding reads them back, and the set
 * frees what its list holds. DecodeError and EncodeError turn a refusal into text, so that tests
 * can compare whole messages; refused input must leave the list as it was.
 */
#include <pixlark/GBTileSet.h>
#include <pixlark/GBTiles2bpp.h>
#include <pixlark/gbconst.h>

#include <TestFiles.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace pixlark;
using testfiles::Bytes;

namespace {

// The list stores untyped pointers. The reference is valid only while the set keeps that record,
// so take it anew after a conversion or Clear.
TGBTile& TileAt(const TGBTileSet& set, int32_t n) { return *static_cast<TGBTile*>(set.Tiles.Get(n)); }

// Accepted input returns a text that equals none of the expected messages, so a missing exception
// fails the comparison. The name passed here is fixed because the message begins with it.
std::string DecodeError(const Bytes& data, TGBTileSet& set)
{
    try {
        Decode2bppTiles(data, "tiles.2bpp", set.Tiles);
    } catch (const EGBTiles2bpp& e) {
        return e.what();
    }
    return "(accepted)";
}

std::string EncodeError(const TGBTileSet& set)
{
    try {
        Encode2bppTiles(set.Tiles);
    } catch (const EGBTiles2bpp& e) {
        return e.what();
    }
    return "(accepted)";
}

// Row 0: low plane 1000 0001, high plane 1100 0000 -> values 3 2 0 0 0 0 0 1. Row 7: only the
// high plane's bit 0 -> value 2 at the right edge. The other rows are 0.
TEST(Decode2bppTiles, LowPlaneFirstAndTheLeftmostPixelInBit7)
{
    Bytes data(16, 0);
    data[0] = 0x81;
    data[1] = 0xC0;
    // Row y sits at bytes 2y and 2y + 1, so byte 15 is the high plane of row 7.
    data[15] = 0x01;
    TGBTileSet set;
    Decode2bppTiles(data, "t", set.Tiles);
    ASSERT_EQ(set.Tiles.GetCount(), 1);
    const TGBTile& tile = TileAt(set, 0);
    const uint8_t row0[8] = {3, 2, 0, 0, 0, 0, 0, 1};
    for (int32_t x = 0; x < 8; ++x) {
        EXPECT_EQ(tile.Pixels[x], row0[x]) << "x " << x;
        EXPECT_EQ(tile.Pixels[7 * 32 + x], x == 7 ? 2 : 0) << "row 7, x " << x;
    }
    for (int32_t y = 1; y < 7; ++y)
        for (int32_t x = 0; x < 8; ++x)
            EXPECT_EQ(tile.Pixels[y * 32 + x], 0) << "(" << x << ", " << y << ")";
}

TEST(Decode2bppRow, EachPixelTakesItsBitFromBothBytes)
{
    struct Case {
        uint8_t low, high;
        std::array<uint8_t, 8> row;
    };
    // The last case runs through the four values: 0x55 is 01010101 and 0x33 is 00110011, so the
    // bit pairs from the left, high bit first, are 00, 01, 10 and 11, then the same again.
    const Case cases[] = {
        {0x3C, 0x7E, {0, 2, 3, 3, 3, 3, 2, 0}}, {0xFF, 0x00, {1, 1, 1, 1, 1, 1, 1, 1}},
        {0x00, 0xFF, {2, 2, 2, 2, 2, 2, 2, 2}}, {0x80, 0x01, {1, 0, 0, 0, 0, 0, 0, 2}},
        {0x55, 0x33, {0, 1, 2, 3, 0, 1, 2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode2bppRow(c.low, c.high), c.row) << std::hex << int(c.low) << " " << int(c.high);
}

TEST(Decode2bppTiles, NewRecordsAreZeroBeyondTheirEightByEightPixels)
{
    TGBTileSet set;
    Decode2bppTiles(Bytes(32, 0xFF), "t", set.Tiles);
    ASSERT_EQ(set.Tiles.GetCount(), 2);
    const TGBTile& tile = TileAt(set, 1);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x)
            ASSERT_EQ(tile.Pixels[y * 32 + x], x < 8 && y < 8 ? 3 : 0) << "(" << x << ", " << y << ")";
    EXPECT_EQ(tile.ColorSet[0], 0);
    EXPECT_EQ(tile.ColorSet[1], 0);
}

TEST(Decode2bppTiles, AppendsToWhatTheListHolds)
{
    TGBTileSet set;
    Decode2bppTiles(Bytes(16, 0xFF), "t", set.Tiles);
    Decode2bppTiles(Bytes(32, 0x00), "t", set.Tiles);
    ASSERT_EQ(set.Tiles.GetCount(), 3);
    EXPECT_EQ(TileAt(set, 0).Pixels[0], 3);
    EXPECT_EQ(TileAt(set, 2).Pixels[0], 0);
    Decode2bppTiles(Bytes(), "t", set.Tiles);
    EXPECT_EQ(set.Tiles.GetCount(), 3);
}

TEST(Decode2bppTiles, APartialTileIsRefusedNamingItsOffsetAndNothingIsAdded)
{
    struct Case {
        size_t size;
        const char* message;
    };
    const Case cases[] = {
        {1, "tiles.2bpp: truncated tile at offset 0 (1 of its 16 bytes)"},
        {15, "tiles.2bpp: truncated tile at offset 0 (15 of its 16 bytes)"},
        {17, "tiles.2bpp: truncated tile at offset 16 (1 of its 16 bytes)"},
        {53, "tiles.2bpp: truncated tile at offset 48 (5 of its 16 bytes)"},
    };
    // 53 bytes are three whole tiles and 5 bytes more, so the offset is 48. Even those three must
    // not be added: the count stays at the one tile decoded beforehand.
    for (const Case& c : cases) {
        TGBTileSet set;
        Decode2bppTiles(Bytes(16, 0), "before", set.Tiles);
        EXPECT_EQ(DecodeError(Bytes(c.size, 0xA5), set), c.message) << c.size << " bytes";
        EXPECT_EQ(set.Tiles.GetCount(), 1) << c.size << " bytes";
    }
}

TEST(Encode2bppTiles, EveryByteSurvivesDecodeAndEncode)
{
    // A fixed seed gives the same bytes on each run. 64 pixels of two bits use up the 16 bytes of
    // a tile, so any input comes back exactly.
    std::mt19937 random(2);
    Bytes data(16 * 40);
    for (uint8_t& b : data)
        b = static_cast<uint8_t>(random());
    TGBTileSet set;
    Decode2bppTiles(data, "t", set.Tiles);
    EXPECT_EQ(Encode2bppTiles(set.Tiles), data);
}

TEST(Encode2bppTiles, WritesOnlyTheTopLeftEightByEightPixels)
{
    TGBTileSet set;
    Decode2bppTiles(Bytes(16, 0), "t", set.Tiles);
    TGBTile& tile = TileAt(set, 0);
    tile.Pixels[0 * 32 + 0] = 1; // low plane bit 7 of row 0
    tile.Pixels[3 * 32 + 7] = 2; // high plane bit 0 of row 3
    tile.Pixels[0 * 32 + 8] = 9; // outside 8 x 8: neither written nor checked
    tile.Pixels[8 * 32 + 0] = 9;
    tile.ColorSet[0] = 5;
    // Row 3 has its low byte at 6 and its high byte at 7. Inside the 8 x 8 area the 9s would be
    // refused, as they need four bits.
    Bytes expected(16, 0);
    expected[0] = 0x80;
    expected[7] = 0x01;
    EXPECT_EQ(Encode2bppTiles(set.Tiles), expected);
}

TEST(Encode2bppTiles, RefusesWhatTheFormatCannotHoldNamingTheTileAndPixel)
{
    TGBTileSet set;
    Decode2bppTiles(Bytes(48, 0), "t", set.Tiles);
    TileAt(set, 2).Pixels[5 * 32 + 3] = 7;
    EXPECT_EQ(EncodeError(set), "tile 2: pixel (3, 5) holds 7, more than 2 bits");
    // 4 is the smallest value that needs a third bit.
    TileAt(set, 2).Pixels[5 * 32 + 3] = 4;
    EXPECT_EQ(EncodeError(set), "tile 2: pixel (3, 5) holds 4, more than 2 bits");

    TGBTileSet withHole;
    withHole.Tiles.Add(nullptr);
    EXPECT_EQ(EncodeError(withHole), "tile 0: no tile record");
    withHole.Tiles.Clear();
}

TEST(TGBTileSet, FreesTheRecordsConversionPutInItsList)
{
    TGBTileSet set;
    Decode2bppTiles(Bytes(16 * 8, 0x0F), "t", set.Tiles);
    // Four 8x8 tiles make one of 16x16, so 8 become 2. The new records do not come from the
    // decoder, yet the set has to free them; a leak checker would show if it did not.
    ConvertTileSize(gbts8x8, gbts16x16, set.Tiles); // replaces the records
    EXPECT_EQ(set.Tiles.GetCount(), 2);
    set.Clear();
    EXPECT_EQ(set.Tiles.GetCount(), 0);
    Decode2bppTiles(Bytes(16, 0), "t", set.Tiles); // usable again; freed with the set
}

class Load2bppTilesTest : public testfiles::ScratchTest {};

TEST_F(Load2bppTilesTest, ReadsTheWholeFile)
{
    // Steps of 7 run through the 256 byte values before repeating, so tiles swapped with their
    // neighbours would show.
    Bytes data(16 * 300);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    testfiles::WriteBytes(Dir / "set.2bpp", data);
    TGBTileSet set;
    Load2bppTiles(PathOf("set.2bpp"), set.Tiles);
    EXPECT_EQ(Encode2bppTiles(set.Tiles), data);
}

TEST_F(Load2bppTilesTest, FailuresNameTheFile)
{
    TGBTileSet set;
    const std::string missing = PathOf("missing.2bpp");
    // A file that cannot be opened raises the platform's stream error, while bad content raises
    // EGBTiles2bpp, so callers have to expect both.
    try {
        Load2bppTiles(missing, set.Tiles);
        ADD_FAILURE() << "a missing file was read";
    } catch (const platform::EStreamError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    testfiles::WriteBytes(Dir / "cut.2bpp", Bytes(20, 1));
    try {
        Load2bppTiles(PathOf("cut.2bpp"), set.Tiles);
        ADD_FAILURE() << "a cut file was read";
    } catch (const EGBTiles2bpp& e) {
        EXPECT_EQ(std::string(e.what()), PathOf("cut.2bpp") + ": truncated tile at offset 16 (4 of its 16 bytes)");
    }
    EXPECT_EQ(set.Tiles.GetCount(), 0);
}

// A file just short of the limit is read to its end (and judged by its content); one byte
// beyond it is refused by its size.
TEST_F(Load2bppTilesTest, TheLimitIsOnTheFileSize)
{
    TGBTileSet set;
    const std::string below = PathOf("below.2bpp"), over = PathOf("over.2bpp");
    // 16777215 is 1048575 * 16 + 15, so the file below the limit fails in its last tile, at offset
    // 1048575 * 16 = 16777200.
    testfiles::WriteBytes(below, Bytes(Max2bppFileBytes - 1, 0));
    testfiles::WriteBytes(over, Bytes(Max2bppFileBytes + 1, 0));
    const std::pair<std::string, std::string> cases[] = {
        {below, below + ": truncated tile at offset 16777200 (15 of its 16 bytes)"},
        {over, over + ": larger than 16777216 bytes"},
    };
    for (const auto& [file, message] : cases) {
        try {
            Load2bppTiles(file, set.Tiles);
            ADD_FAILURE() << file << " was read";
        } catch (const EGBTiles2bpp& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    EXPECT_EQ(set.Tiles.GetCount(), 0);
}

TEST(Load2bppTiles, AnEndlessDeviceIsRefusedAtTheLimit)
{
    TGBTileSet set;
    try {
        // The device never reaches an end and reports no size that would give it away, so the
        // limit has to be kept while reading.
        Load2bppTiles("/dev/zero", set.Tiles);
        ADD_FAILURE() << "an endless device was read";
    } catch (const EGBTiles2bpp& e) {
        EXPECT_EQ(std::string(e.what()), "/dev/zero: larger than 16777216 bytes");
    }
}

} // namespace
