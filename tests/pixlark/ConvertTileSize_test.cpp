/*
 * Treats a tile set as one flat run of 8 x 8 blocks, tile after tile, and checks that
 * ConvertTileSize cuts that same run into tiles of another size. BlocksOf reads the run through
 * BlockOrder before and after a conversion, so each expectation comes from these tables and not
 * from the converter. Blocks left over at the end that do not fill a whole tile are dropped.
 * Colour set words follow the tile number, not the pixels. The conversion changes the list in
 * place, so blocks and words must be copied out before the call.
 */
#include <pixlark/gbconst.h>
#include <platform/base/List.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace pixlark;

namespace {

// A tile set owned by the test, freed at the end of each case.
struct TileSet {
    platform::TList Tiles;
    // Whatever records the list holds after a conversion are deleted here, so each must come from
    // new, and a record may stand in the list only once.
    ~TileSet()
    {
        for (void* t : Tiles)
            delete static_cast<TGBTile*>(t);
    }
    TGBTile& operator[](int32_t i) const { return *static_cast<TGBTile*>(Tiles.Get(i)); }
    int32_t Count() const { return Tiles.GetCount(); }
};

using Block = std::array<uint8_t, 64>;
struct Origin {
    int row, col;
};

// Block order written out as tables, independently of the library's bit arithmetic.
std::vector<Origin> BlockOrder(TGBTileSize size)
{
    const std::vector<Origin> order16 = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
    // Blocks run down before they run right: in a 16 x 16 tile block 1 is at row 8, column 0 and
    // block 2 at row 0, column 8.
    switch (size) {
    case gbts8x8: return {{0, 0}};
    case gbts8x16: return {{0, 0}, {8, 0}};
    case gbts16x16: return order16;
    default: {
        std::vector<Origin> order;
        // The 32 x 32 tile repeats that order one level up, quadrant by quadrant. Block 5 is block
        // 1 of the bottom-left quadrant: (16, 0) + (8, 0) = (24, 0).
        for (Origin q : {Origin{0, 0}, Origin{16, 0}, Origin{0, 16}, Origin{16, 16}})
            for (Origin b : order16)
                order.push_back({q.row + b.row, q.col + b.col});
        return order;
    }
    }
}

Block ReadBlock(const TGBTile& tile, Origin o)
{
    Block b;
    // A row is 32 pixels apart from the next whatever the tile size, so the block at (8, 8) starts
    // at index 8 * 32 + 8 = 264.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            b[r * 8 + c] = tile.Pixels[(o.row + r) * 32 + o.col + c];
    return b;
}

std::vector<Block> BlocksOf(const TileSet& set, TGBTileSize size)
{
    std::vector<Block> blocks;
    for (int32_t t = 0; t < set.Count(); ++t)
        for (Origin o : BlockOrder(size))
            blocks.push_back(ReadBlock(set[t], o));
    return blocks;
}

// Fills every pixel of each record, also those outside the size under test, with values 0 to 3. A
// converter that reads beyond the tile's own area therefore picks up noise that the block
// comparison can notice.
void FillRandom(TileSet& set, int32_t count, std::mt19937& rng)
{
    for (int32_t t = 0; t < count; ++t) {
        auto* tile = new TGBTile;
        for (uint8_t& p : tile->Pixels)
            p = static_cast<uint8_t>(rng() & 3);
        SetColorSetWord(*tile, static_cast<uint16_t>(rng()));
        set.Tiles.Add(tile);
    }
}

constexpr TGBTileSize AllSizes[] = {gbts8x8, gbts8x16, gbts16x16, gbts32x32};

} // namespace

TEST(ConvertTileSize, EveryPairRecutsBlocksAndKeepsWordsByNumber)
{
    // The fixed seed gives the same tiles on each run, so a failure can be repeated.
    std::mt19937 rng(2026);
    for (TGBTileSize from : AllSizes)
        for (TGBTileSize to : AllSizes)
            for (int32_t count : {0, 1, 2, 3, 5, 9}) {
                TileSet set;
                FillRandom(set, count, rng);
                std::vector<Block> blocks = BlocksOf(set, from);
                std::vector<uint16_t> words;
                for (int32_t t = 0; t < count; ++t)
                    words.push_back(GetColorSetWord(set[t]));

                ConvertTileSize(from, to, set.Tiles);

                const size_t group = BlockOrder(to).size();
                // The division drops the incomplete tile: 9 tiles of 8 x 16 are 18 blocks, which
                // make 4 tiles of 16 x 16 and leave 2 blocks over; 3 tiles of 16 x 16 are 12
                // blocks and make no 32 x 32 tile at all.
                ASSERT_EQ(static_cast<size_t>(set.Count()), blocks.size() / group)
                    << int(from) << "->" << int(to) << " count " << count;
                std::vector<Block> expected(blocks.begin(), blocks.begin() + set.Count() * group);
                EXPECT_EQ(BlocksOf(set, to), expected) << int(from) << "->" << int(to);
                // One 32 x 32 tile cut into sixteen 8 x 8 tiles leaves its word on tile 0, and
                // tiles 1 to 15 get 0.
                for (int32_t k = 0; k < set.Count(); ++k)
                    EXPECT_EQ(GetColorSetWord(set[k]), k < count ? words[k] : 0) << "tile " << k;
            }
}

TEST(ConvertTileSize, SameSizeKeepsRecordsInPlace)
{
    std::mt19937 rng(1);
    TileSet set;
    FillRandom(set, 4, rng);
    // Compares the pointers themselves: converting to the same size must neither replace nor
    // reorder the records.
    std::vector<void*> before(set.Tiles.begin(), set.Tiles.end());
    uint16_t word2 = GetColorSetWord(set[2]);
    ConvertTileSize(gbts8x8, gbts8x8, set.Tiles);
    EXPECT_EQ(std::vector<void*>(set.Tiles.begin(), set.Tiles.end()), before);
    EXPECT_EQ(GetColorSetWord(set[2]), word2);
}

TEST(ConvertTileSize, FiveSmallTilesMakeOneLargeAndDropTheRest)
{
    TileSet set;
    for (uint8_t t = 0; t < 5; ++t) {
        auto* tile = new TGBTile;
        // Each tile is filled with its own number, so a pixel of the result tells which source
        // tile it came from.
        std::fill(std::begin(tile->Pixels), std::end(tile->Pixels), t);
        SetColorSetWord(*tile, static_cast<uint16_t>(0x100 + t));
        set.Tiles.Add(tile);
    }
    ConvertTileSize(gbts8x8, gbts16x16, set.Tiles);
    ASSERT_EQ(set.Count(), 1);
    EXPECT_EQ(set[0].Pixels[0], 0) << "top-left is block 0";
    EXPECT_EQ(set[0].Pixels[8 * 32], 1) << "bottom-left is block 1";
    EXPECT_EQ(set[0].Pixels[8], 2) << "top-right is block 2";
    EXPECT_EQ(set[0].Pixels[8 * 32 + 8], 3) << "bottom-right is block 3";
    EXPECT_EQ(GetColorSetWord(set[0]), 0x100);
}

TEST(ConvertTileSize, LargeQuadrantsComeTopLeftBottomLeftTopRightBottomRight)
{
    TileSet set;
    auto* tile = new TGBTile;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            tile->Pixels[y * 32 + x] = static_cast<uint8_t>((y / 16) + 2 * (x / 16));
    // The formula numbers the quadrants 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right,
    // which is the number of the tile each must become.
    set.Tiles.Add(tile);
    ConvertTileSize(gbts32x32, gbts16x16, set.Tiles);
    ASSERT_EQ(set.Count(), 4);
    for (int32_t q = 0; q < 4; ++q)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(set[q].Pixels[y * 32 + x], q) << "quadrant " << q;
}

TEST(ConvertTileSize, SetsBeyond768TilesKeepEveryWord)
{
    std::mt19937 rng(768);
    TileSet set;
    FillRandom(set, 1000, rng);
    std::vector<uint16_t> words;
    for (int32_t t = 0; t < 1000; ++t)
        words.push_back(GetColorSetWord(set[t]));
    ConvertTileSize(gbts16x16, gbts8x8, set.Tiles);
    // Each tile yields 4 blocks, so 1000 become 4000; the first 1000 keep their words and the
    // other 3000 hold 0.
    ASSERT_EQ(set.Count(), 4000);
    for (int32_t k = 0; k < 4000; ++k)
        ASSERT_EQ(GetColorSetWord(set[k]), k < 1000 ? words[k] : 0) << k;
}

TEST(ConvertTileSize, SmallerAndBackRestoresWholeTiles)
{
    std::mt19937 rng(7);
    // Going smaller first loses nothing, because the blocks then regroup evenly: 6 tiles of 32 x
    // 32 become 96 small ones and 6 again.
    for (TGBTileSize size : {gbts8x16, gbts16x16, gbts32x32}) {
        TileSet set;
        FillRandom(set, 6, rng);
        std::vector<Block> blocks = BlocksOf(set, size);
        ConvertTileSize(size, gbts8x8, set.Tiles);
        ConvertTileSize(gbts8x8, size, set.Tiles);
        EXPECT_EQ(BlocksOf(set, size), blocks) << int(size);
    }
}
