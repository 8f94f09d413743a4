#include <pixlark/ROMGrid.h>

#include <platform/testing/Testing.h>
#include <platform/ui/Form.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace pixlark;
using platform::TColor;

namespace {

constexpr TColor White = 0xFFFFFF, Light = 0xC0C0C0, Dark = 0x808080, Black = 0x000000;

// Bytes that differ from tile to tile and row to row, so a tile taken from a wrong offset shows.
std::vector<uint8_t> Varied(size_t count)
{
    std::vector<uint8_t> bytes(count);
    uint32_t seed = 12345;
    for (uint8_t& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
}

// What the grid shows for one set of fields, in the order the console's format and the block
// layout describe it: blocks of BW x BH tiles, the data's consecutive tiles filling a block row
// by row and the blocks filling the control row by row.
struct TGridState {
    int32_t Width, Height, BlockWidth, BlockHeight, Offset, Size;
};

TColor Shade(int32_t value)
{
    static constexpr TColor shades[4] = {White, Light, Dark, Black};
    return shades[value];
}

TColor Expected(const TGridState& s, const std::vector<uint8_t>& data, int32_t x, int32_t y)
{
    if (s.BlockWidth < 1 || s.BlockHeight < 1)
        return White;
    const int64_t columns = s.Width / 8 / s.BlockWidth / 2, rows = s.Height / 8 / s.BlockHeight / 2;
    const int64_t tx = x / 16, ty = y / 16;
    if (tx >= columns * s.BlockWidth || ty >= rows * s.BlockHeight)
        return White;
    const int64_t a = ty / s.BlockHeight, c = ty % s.BlockHeight, b = tx / s.BlockWidth, d = tx % s.BlockWidth;
    const int64_t tile = ((a * columns + b) * s.BlockHeight + c) * s.BlockWidth + d;
    const int64_t i = s.Offset + tile * 16 + 2 * (y % 16 / 2);
    if (i < 0 || i + 1 >= s.Size)
        return White;
    const int32_t bit = 7 - x % 16 / 2;
    return Shade(((data[i + 1] >> bit) & 1) * 2 + ((data[i] >> bit) & 1));
}

class ROMGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = platform::testing::CreateForm(440, 360);
        Snapshot = std::make_unique<platform::testing::TSnapshotOnFailure>(*Form);
        Grid = new TROMGrid(Form.get());
        Grid->SetParent(Form.get());
        Grid->SetBounds(3, 5, TROMGrid::SurfaceWidth, TROMGrid::SurfaceHeight);
    }
    void TearDown() override
    {
        Snapshot.reset();
        Form.reset();
    }

    // Shows `data` (whose size the grid is told, unless Size says otherwise) with the state's
    // fields, through a queued paint as a host's repaint request would.
    void Show(const TGridState& s, const std::vector<uint8_t>& data)
    {
        Grid->SetBounds(3, 5, s.Width, s.Height);
        Grid->ROMData = data.data();
        Grid->ROMSize = s.Size;
        Grid->ROMOffset = s.Offset;
        Grid->BlockWidth = s.BlockWidth;
        Grid->BlockHeight = s.BlockHeight;
        Grid->Invalidate();
        platform::testing::PumpUntilIdle();
    }

    TColor At(int32_t x, int32_t y) const { return platform::testing::PixelAt(*Grid, x, y); }

    void ExpectPicture(const TGridState& s, const std::vector<uint8_t>& data, const std::string& what) const
    {
        const int32_t w = std::min(s.Width, TROMGrid::SurfaceWidth), h = std::min(s.Height, TROMGrid::SurfaceHeight);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (At(x, y) != Expected(s, data, x, y)) {
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex << At(x, y)
                                  << ", expected " << Expected(s, data, x, y);
                    return;
                }
    }

    std::unique_ptr<platform::TForm> Form;
    std::unique_ptr<platform::testing::TSnapshotOnFailure> Snapshot;
    TROMGrid* Grid = nullptr;
};

TEST_F(ROMGridTest, StartsWithOneTileBlocksAndNoData)
{
    EXPECT_EQ(Grid->ROMData, nullptr);
    EXPECT_EQ(Grid->ROMSize, 0);
    EXPECT_EQ(Grid->ROMOffset, 0);
    EXPECT_EQ(Grid->BlockWidth, 1);
    EXPECT_EQ(Grid->BlockHeight, 1);
}

// The console's tile format at an offset: four solid tiles, then the row pair $3C,$7E in every
// row of a fifth tile.
TEST_F(ROMGridTest, DecodesKnownTilesAtAnOffset)
{
    std::vector<uint8_t> data(0x150 + 5 * 16, 0x5A);
    const uint8_t pairs[5][2] = {{0xFF, 0x00}, {0x00, 0xFF}, {0xFF, 0xFF}, {0x00, 0x00}, {0x3C, 0x7E}};
    for (int32_t t = 0; t < 5; ++t)
        for (int32_t row = 0; row < 8; ++row) {
            data[0x150 + 16 * t + 2 * row] = pairs[t][0];
            data[0x150 + 16 * t + 2 * row + 1] = pairs[t][1];
        }
    Show({320, 288, 1, 1, 0x150, static_cast<int32_t>(data.size())}, data);
    const TColor solid[4] = {Light, Dark, Black, White};
    for (int32_t t = 0; t < 4; ++t)
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x)
                ASSERT_EQ(At(16 * t + x, y), solid[t]) << "tile " << t << " at (" << x << ", " << y << ")";
    const int32_t values[8] = {0, 2, 3, 3, 3, 3, 2, 0};
    for (int32_t k = 0; k < 8; ++k)
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t dx = 0; dx < 2; ++dx)
                ASSERT_EQ(At(64 + 2 * k + dx, y), Shade(values[k])) << "column " << k << ", y " << y;
    // The data ends after the fifth tile: the rest of the grid shows empty tiles.
    EXPECT_EQ(At(80, 0), White);
    EXPECT_EQ(At(319, 287), White);
}

TEST_F(ROMGridTest, BlocksTakeConsecutiveTilesRowByRow)
{
    // Tiles 0 to 3 are light, dark, black and white; with 2 x 2 blocks they are the top-left,
    // top-right, bottom-left and bottom-right of the first block.
    std::vector<uint8_t> data = Varied(8000);
    const uint8_t fill[4][2] = {{0xFF, 0x00}, {0x00, 0xFF}, {0xFF, 0xFF}, {0x00, 0x00}};
    for (int32_t t = 0; t < 4; ++t)
        for (int32_t i = 0; i < 16; ++i)
            data[16 * t + i] = fill[t][i % 2];
    Show({320, 288, 2, 2, 0, 8000}, data);
    EXPECT_EQ(At(5, 5), Light);
    EXPECT_EQ(At(21, 5), Dark);
    EXPECT_EQ(At(5, 21), Black);
    EXPECT_EQ(At(21, 21), White);

    const TGridState cases[] = {
        {320, 288, 1, 1, 0, 8000}, // 20 x 18 tiles: 360 tiles, 5760 bytes
        {320, 288, 2, 2, 16, 8000}, {320, 288, 1, 2, 0, 8000}, // 8 x 16 sprites
        {320, 288, 3, 2, 48, 8000}, // 6 blocks across (96 px each), 32 columns of white
        {100, 100, 1, 1, 0, 8000}, // 100 div 8 = 12, div 2 = 6 tile columns
        {120, 120, 2, 2, 0, 8000}, // 3 blocks across and down; what 1 x 1 showed there goes
        {318, 286, 1, 1, 32, 8000}, // whole tiles only: 19 x 17
    };
    for (const TGridState& s : cases) {
        Show(s, data);
        ExpectPicture(s, data,
                      std::to_string(s.Width) + " x " + std::to_string(s.Height) + ", blocks " +
                          std::to_string(s.BlockWidth) + " x " + std::to_string(s.BlockHeight));
    }
}

TEST_F(ROMGridTest, RowsOutsideTheDataShowEmpty)
{
    const std::vector<uint8_t> data = Varied(1000);
    const int32_t size = static_cast<int32_t>(data.size());
    const TGridState cases[] = {
        // The first five rows of the first tile, the last from the final two bytes.
        {320, 288, 1, 1, size - 10, size}, {320, 288, 1, 1, size - 9, size}, // an odd start: four rows
        {320, 288, 1, 1, -24, size}, // a tile and a half before the data
        {320, 288, 2, 2, size, size},      {320, 288, 1, 1, INT_MAX, size},
        {320, 288, 1, 1, INT_MIN, size},   {320, 288, 1, 1, 0, 0},
        {320, 288, 1, 1, 0, -5},           {320, 288, 1, 1, 0, 1}, // one byte is no row
        {320, 288, 2, 1, 100, 500}, // the host says fewer bytes than there are
    };
    // Each case follows a full picture, which must not stay where the data is missing.
    const TGridState full{320, 288, 1, 1, 0, size};
    for (const TGridState& s : cases) {
        Show(full, data);
        Show(s, data);
        ExpectPicture(s, data, "offset " + std::to_string(s.Offset) + ", size " + std::to_string(s.Size));
    }
    Show({320, 288, 1, 1, size - 10, size}, data);
    EXPECT_NE(At(0, 8), White) << "row 4 of the data's last tile is drawn";
    EXPECT_EQ(At(0, 10), White);
}

// Blocks that cannot be laid out, or are larger than the surface, show no tiles or only the
// part of a block that falls on the surface, and never reach past the data (the sanitizers of
// the test run check each read) or the surface.
TEST_F(ROMGridTest, AnyBlockSizeStaysInsideTheDataAndTheSurface)
{
    const std::vector<uint8_t> data = Varied(4096);
    const TGridState cases[] = {
        {320, 288, 0, 1, 0, 4096},    {320, 288, 1, 0, 0, 4096},
        {320, 288, -1, -1, 0, 4096},  {320, 288, INT_MIN, 1, 0, 4096},
        {320, 288, 21, 1, 0, 4096}, // wider than the control
        {320, 288, 1, 19, 0, 4096},   {320, 288, INT_MAX, INT_MAX, 0, 4096},
        {320, 288, 20, 18, 64, 4096}, // one block, the whole surface
    };
    for (const TGridState& s : cases) {
        Show(s, data);
        ExpectPicture(s, data, "blocks " + std::to_string(s.BlockWidth) + " x " + std::to_string(s.BlockHeight));
    }
}

// A control larger than the surface lays out its blocks over its whole size, so a block row
// holds more tiles than the surface shows; what lies beyond the surface is the control's
// background.
TEST_F(ROMGridTest, ALargerControlShowsTheSurfaceOnItsBackground)
{
    Form->SetBounds(0, 0, 1100, 700);
    platform::testing::PumpUntilIdle();
    const std::vector<uint8_t> data = Varied(20000);
    const TGridState s{1000, 600, 1, 1, 0, 20000};
    Show(s, data);
    ExpectPicture(s, data, "1000 x 600");
    const TColor background = platform::ColorToRGB(Grid->GetColor());
    EXPECT_EQ(At(TROMGrid::SurfaceWidth, 0), background);
    EXPECT_EQ(At(999, 599), background);
    EXPECT_EQ(At(0, TROMGrid::SurfaceHeight), background);

    const TGridState huge{INT_MAX / 2, INT_MAX / 2, 1, 1, 0, 20000};
    Grid->SetBounds(3, 5, huge.Width, huge.Height);
    Grid->Paint();
    ExpectPicture(huge, data, "a control of a billion pixels each way");
}

TEST_F(ROMGridTest, WithoutDataNothingIsDrawn)
{
    const std::vector<uint8_t> data = Varied(6000);
    Show({320, 288, 1, 1, 0, 6000}, data);
    Grid->ROMData = nullptr;
    Grid->ROMOffset = 16;
    Grid->Paint();
    ExpectPicture({320, 288, 1, 1, 0, 6000}, data, "the picture before");
}

} // namespace
