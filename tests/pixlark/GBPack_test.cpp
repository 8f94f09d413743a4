#include <pixlark/GBPack.h>

#include "GBPackOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace pixlark;
using gbpack_oracle::Bytes;

namespace {

Bytes Fill(size_t n, uint8_t value) { return Bytes(n, value); }

Bytes Counting(uint8_t first, size_t n)
{
    Bytes b(n);
    std::iota(b.begin(), b.end(), first);
    return b;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Calls GBPackBuf with an output buffer of exactly outSize bytes, each preset to `fill`.
struct PackResult {
    bool Raised = false;
    std::string Message;
    int32_t Length = 0;
    Bytes Out;
};
PackResult PackInto(const Bytes& in, int32_t outSize, uint8_t fill = 0xEE)
{
    PackResult r;
    r.Out.assign(static_cast<size_t>(outSize), fill);
    try {
        r.Length = GBPackBuf(in.data(), static_cast<int32_t>(in.size()), r.Out.data(), outSize);
    } catch (const EGBPack& e) {
        r.Raised = true;
        r.Message = e.what();
    }
    return r;
}

// Where each item of a well-formed stream ends (the end marker being the last item).
std::vector<size_t> ItemEnds(const Bytes& stream)
{
    std::vector<size_t> ends;
    for (size_t at = 0; at < stream.size();) {
        const uint8_t code = stream[at];
        const size_t count = (code & 0x3F) + 1;
        const size_t payload = code == 0 ? 0 : (code >> 6) == 0 ? 1 : (code >> 6) == 3 ? count : 2;
        at += 1 + payload;
        ends.push_back(at);
    }
    return ends;
}

// Each worked out by hand from the encoder's rules.
struct Golden {
    const char* Name;
    Bytes In;
    Bytes Stream;
};

const std::vector<Golden>& GoldenVectors()
{
    static const std::vector<Golden> cases = {
        {"empty", {}, {0x00}},
        {"one_byte", {0x5A}, {0xC0, 0x5A, 0x00}},
        {"five_AA", Fill(5, 0xAA), {0x04, 0xAA, 0x00}},
        {"pair_run", {0x41, 0x42, 0x41, 0x42, 0x41, 0x42, 0x41, 0x42}, {0x43, 0x41, 0x42, 0x00}},
        {"copy_after_literals",
         {0x41, 0x42, 0x43, 0x44, 0x41, 0x42, 0x43, 0x44},
         {0xC3, 0x41, 0x42, 0x43, 0x44, 0x83, 0xFC, 0xFF, 0x00}},
        {"three_literals", {0x41, 0x42, 0x43}, {0xC2, 0x41, 0x42, 0x43, 0x00}},
        {"run_then_literal", {0x41, 0x41, 0x41, 0x42}, {0x02, 0x41, 0xC0, 0x42, 0x00}},
        {"run_of_two_is_literal", {0x41, 0x41, 0x42}, {0xC2, 0x41, 0x41, 0x42, 0x00}},
        {"incomplete_third_pair", {0x41, 0x42, 0x41, 0x42, 0x41}, {0xC4, 0x41, 0x42, 0x41, 0x42, 0x41, 0x00}},
        {"64_zeros", Fill(64, 0), {0x3F, 0x00, 0x00}},
        {"65_zeros", Fill(65, 0), {0x3F, 0x00, 0xC0, 0x00, 0x00}},
        {"128_zeros_pair_run_wins_over_byte_run", Fill(128, 0), {0x7F, 0x00, 0x00, 0x00}},
        {"130_zeros", Fill(130, 0), {0x7F, 0x00, 0x00, 0xC1, 0x00, 0x00, 0x00}},
        {"200_zeros", Fill(200, 0), {0x7F, 0x00, 0x00, 0x63, 0x00, 0x00, 0x00}},
        {"70_values_split_literals", Counting(1, 70),
         Concat({{0xFF}, Counting(1, 64), {0xC5}, Counting(65, 6), {0x00}})},
        {"64_literals_then_end", Counting(1, 64), Concat({{0xFF}, Counting(1, 64), {0x00}})},
        // The copy of ABC at position 3 would overlap its source: literals until 6 bytes fit.
        {"source_never_overlaps",
         {0x41, 0x42, 0x43, 0x41, 0x42, 0x43, 0x41, 0x42, 0x43, 0x41, 0x42, 0x43},
         {0xC5, 0x41, 0x42, 0x43, 0x41, 0x42, 0x43, 0x85, 0xFA, 0xFF, 0x00}},
        // The last ABCD matches both earlier ones by 4 bytes: the lower start wins.
        {"lowest_start_among_equals",
         {0x41, 0x42, 0x43, 0x44, 0x58, 0x41, 0x42, 0x43, 0x44, 0x59, 0x41, 0x42, 0x43, 0x44},
         {0xC4, 0x41, 0x42, 0x43, 0x44, 0x58, 0x83, 0xFB, 0xFF, 0xC0, 0x59, 0x83, 0xF6, 0xFF, 0x00}},
        // r = 4 does not beat a copy of m = 4.
        {"run_must_exceed_match",
         {0x41, 0x41, 0x41, 0x41, 0x42, 0x41, 0x41, 0x41, 0x41},
         {0x03, 0x41, 0xC0, 0x42, 0x83, 0xFB, 0xFF, 0x00}},
        // r = 3 does not beat an earlier copy of those 3 bytes (m = 3): literals follow.
        {"run_of_three_loses_to_an_earlier_three",
         {0x41, 0x41, 0x41, 0x42, 0x41, 0x41, 0x41, 0x43},
         {0x02, 0x41, 0xC4, 0x42, 0x41, 0x41, 0x41, 0x43, 0x00}},
        // After a run of 64, the 3 equal bytes left occur earlier: literals, not a run.
        {"67_zeros", Fill(67, 0), {0x3F, 0x00, 0xC2, 0x00, 0x00, 0x00, 0x00}},
        // 2 x k = 6 does not beat a copy of m = 6.
        {"pair_run_must_exceed_match",
         {0x41, 0x42, 0x41, 0x42, 0x41, 0x42, 0x58, 0x41, 0x42, 0x41, 0x42, 0x41, 0x42},
         {0x42, 0x41, 0x42, 0xC0, 0x58, 0x85, 0xF9, 0xFF, 0x00}},
    };
    return cases;
}

class GoldenStream : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenStream, PacksByteForByteAndUnpacks)
{
    const Golden& g = GetParam();
    EXPECT_EQ(GBPack(g.In), g.Stream);
    EXPECT_EQ(gbpack_oracle::Pack(g.In), g.Stream) << "the plain search disagrees with the hand-worked stream";
    EXPECT_EQ(GBUnpack(g.Stream), g.In);
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenStream, ::testing::ValuesIn(GoldenVectors()),
                         [](const auto& info) { return std::string(info.param.Name); });

// The stream must fit in OutSize - 1 bytes; the last byte is never written, and a failed call
// leaves exactly the items that fitted.
TEST(GBPackBuf, OutputCapacityAtEverySize)
{
    std::vector<Bytes> inputs;
    for (const Golden& g : GoldenVectors())
        inputs.push_back(g.In);
    inputs.push_back(gbpack_oracle::TileLike(300, 3));
    for (const Bytes& in : inputs) {
        const Bytes stream = GBPack(in);
        const std::vector<size_t> ends = ItemEnds(stream);
        for (int32_t size = 0; size <= static_cast<int32_t>(stream.size()) + 1; ++size) {
            SCOPED_TRACE("input of " + std::to_string(in.size()) + " bytes, OutSize " + std::to_string(size));
            const PackResult r = PackInto(in, size);
            const bool fits = size > static_cast<int32_t>(stream.size());
            ASSERT_EQ(r.Raised, !fits);
            size_t written = stream.size();
            if (r.Raised) {
                EXPECT_EQ(r.Message, "OutBuf too small");
                written = 0;
                for (size_t end : ends)
                    if (static_cast<int64_t>(end) <= size - 1)
                        written = end;
            } else {
                EXPECT_EQ(r.Length, static_cast<int32_t>(stream.size()));
            }
            EXPECT_TRUE(std::equal(stream.begin(), stream.begin() + written, r.Out.begin()));
            EXPECT_TRUE(std::all_of(r.Out.begin() + written, r.Out.end(), [](uint8_t b) { return b == 0xEE; }));
        }
    }
}

TEST(GBPackBuf, NegativeSizes)
{
    Bytes out(4, 0xEE);
    EXPECT_EQ(GBPackBuf(nullptr, -5, out.data(), 4), 1) << "a negative input size packs nothing";
    EXPECT_EQ(out[0], 0x00);
    const Bytes in = {1, 2, 3};
    EXPECT_THROW(GBPackBuf(in.data(), 3, out.data(), -1), EGBPack);
    EXPECT_THROW(GBUnpackBuf(out.data(), -1, out.data(), 4), EGBPack) << "a negative stream size is empty";
    EXPECT_THROW(GBUnpackBuf(in.data(), 3, out.data(), -1), EGBPack) << "a negative OutSize has no room";
}

TEST(GBPackBound, IsReachedByIncompressibleInputAndNeverExceeded)
{
    for (int32_t n : {0, 1, 63, 64, 65, 128, 1000}) {
        SCOPED_TRACE(n);
        const Bytes random = gbpack_oracle::Random(static_cast<size_t>(n), 7);
        const Bytes stream = GBPack(random);
        EXPECT_EQ(static_cast<int64_t>(stream.size()) + 1, GBPackBound(n)) << "all-literal input is the worst case";
        EXPECT_FALSE(PackInto(random, static_cast<int32_t>(GBPackBound(n))).Raised);
    }
    // A literal byte between items costs two bytes: still within the bound.
    Bytes mixed;
    for (int i = 0; i < 200; ++i)
        mixed.insert(mixed.end(), {static_cast<uint8_t>(i), 0xAA, 0xAA, 0xAA});
    EXPECT_LE(static_cast<int64_t>(GBPack(mixed).size()) + 1, GBPackBound(static_cast<int32_t>(mixed.size())));
    EXPECT_EQ(GBPackBound(-3), 2);
}

// The fast search must make exactly the plain search's choice at every position.
TEST(GBPackBuf, MatchesPlainSearchOnGeneratedInputs)
{
    for (size_t n : {2u, 3u, 17u, 200u, 4096u})
        for (uint32_t seed : {1u, 2u}) {
            for (const gbpack_oracle::NamedInput& input : gbpack_oracle::Kinds(n, seed)) {
                SCOPED_TRACE(input.Name + ", " + std::to_string(n) + " bytes, seed " + std::to_string(seed));
                ASSERT_EQ(GBPack(input.Data), gbpack_oracle::Pack(input.Data));
            }
        }
    for (size_t period = 2; period <= 64; ++period) {
        SCOPED_TRACE("period " + std::to_string(period));
        const Bytes data = gbpack_oracle::Periodic(1000, period, static_cast<uint32_t>(period));
        ASSERT_EQ(GBPack(data), gbpack_oracle::Pack(data));
    }
}

// Inputs over 2 to 4 letters repeat themselves at every distance and length: many candidates of
// equal length, sources that would overlap the position, and the tie rule at every turn.
TEST(GBPackBuf, MatchesPlainSearchOnSmallAlphabets)
{
    std::mt19937 rng(5);
    for (int round = 0; round < 20000; ++round) {
        const uint32_t letters = 2 + rng() % 3;
        Bytes data(1 + rng() % 300);
        for (uint8_t& b : data)
            b = static_cast<uint8_t>('A' + rng() % letters);
        SCOPED_TRACE(std::string(data.begin(), data.end()));
        ASSERT_EQ(GBPack(data), gbpack_oracle::Pack(data));
    }
}

// Past 64 KiB a source must lie in the search window: a block 70000 bytes back is out of reach,
// the same block 30000 bytes back is copied.
TEST(GBPackBuf, MatchesPlainSearchBeyond64KiB)
{
    const Bytes block = gbpack_oracle::Random(200, 11);
    Bytes data = block;
    const Bytes filler = gbpack_oracle::LongRuns(140000, 12);
    data.insert(data.end(), filler.begin(), filler.begin() + 69800);
    data.insert(data.end(), block.begin(), block.end());
    data.insert(data.end(), filler.begin() + 69800, filler.begin() + 99800);
    data.insert(data.end(), block.begin(), block.end());
    data.insert(data.end(), filler.begin() + 99800, filler.end());
    const Bytes stream = GBPack(data);
    EXPECT_EQ(stream, gbpack_oracle::Pack(data));
    EXPECT_EQ(GBUnpack(stream), data);
}

// Where the search's window moves (every 32 KiB block start past 64 KiB) and at the end of the
// input, each choice is the plain search's, for every generated kind and for periods around the
// 64-byte cap. The plain search costs a window's worth per position, so only those stretches are
// checked (ChoicesArePlain, which also decodes the whole stream).
TEST(GBPackBuf, MatchesPlainSearchWhereTheWindowMoves)
{
    constexpr int32_t n = 5 * 32768 + 1000;
    std::vector<gbpack_oracle::NamedInput> inputs = gbpack_oracle::Kinds(n, 3);
    for (size_t period : {2u, 3u, 48u, 63u, 64u, 65u, 100u})
        inputs.push_back({"periodic_" + std::to_string(period), gbpack_oracle::Periodic(n, period, 4)});
    inputs.push_back({"zeros", Fill(n, 0)});
    for (const gbpack_oracle::NamedInput& input : inputs) {
        const Bytes stream = GBPack(input.Data);
        for (int32_t boundary = 32768; boundary <= n; boundary += 32768) {
            const int32_t from = boundary - 200, to = std::min(n, boundary + 200);
            SCOPED_TRACE(input.Name + ", positions " + std::to_string(from) + " to " + std::to_string(to));
            ASSERT_TRUE(gbpack_oracle::ChoicesArePlain(input.Data, stream, from, to));
        }
        SCOPED_TRACE(input.Name + ", the last 200 positions");
        ASSERT_TRUE(gbpack_oracle::ChoicesArePlain(input.Data, stream, n - 200, n));
    }
}

// Sources at the edges of the window past 64 KiB: a block B at 32767 (one byte before the window
// of the block from 64 KiB) and at 32808 (inside it), again at 66536, then every 100 bytes across
// 96 KiB (where the window moves on), and near 128 KiB three copies that differ from B after 63,
// 64 and 65 bytes.
TEST(GBPackBuf, MatchesPlainSearchAtTheWindowsEdges)
{
    const Bytes b = gbpack_oracle::Random(100, 21);
    Bytes data = gbpack_oracle::LongRuns(150000, 22);
    auto put = [&](size_t at, const Bytes& bytes) {
        std::copy(bytes.begin(), bytes.end(), data.begin() + static_cast<ptrdiff_t>(at));
    };
    put(32767, b);
    put(32808, b);
    put(66536, b);
    for (size_t at = 98304 - 150; at < 98304 + 150; at += 100)
        put(at, b);
    Bytes near = b;
    near[63] ^= 0xFF; // matches 63 bytes of b, then differs
    put(131072 - 30, near);
    near = b;
    near[64] ^= 0xFF;
    put(131072 + 300, near);
    near = b;
    near[65] ^= 0xFF;
    put(131072 + 600, near);
    const Bytes stream = GBPack(data);
    for (auto [from, to] : {std::pair{32700, 33000}, {66400, 66700}, {98100, 98600}, {130900, 131800}}) {
        SCOPED_TRACE("positions " + std::to_string(from) + " to " + std::to_string(to));
        EXPECT_TRUE(gbpack_oracle::ChoicesArePlain(data, stream, from, to));
    }
}

// At position 65535 every earlier position is still a candidate: the copy reaches 65535 back,
// the farthest a 16-bit offset can hold.
TEST(GBPackBuf, CopyFromTheFarthestDistance)
{
    const Bytes wxyz = {0x57, 0x58, 0x59, 0x5A};
    const Bytes data = Concat({wxyz, Fill(65531, 0), wxyz});
    const Bytes stream = GBPack(data);
    ASSERT_GE(stream.size(), 4u);
    EXPECT_EQ(Bytes(stream.end() - 4, stream.end()), (Bytes{0x83, 0x01, 0x00, 0x00}));
    EXPECT_EQ(GBUnpack(stream), data);
}

TEST(GBPack, RoundTripsEveryKindAndSize)
{
    for (size_t n : {0u, 1u, 2u, 5u, 64u, 65u, 129u, 5000u, 65536u, 65537u, 300000u}) {
        for (const gbpack_oracle::NamedInput& input : gbpack_oracle::Kinds(n, 5)) {
            SCOPED_TRACE(input.Name + ", " + std::to_string(n) + " bytes");
            const Bytes stream = GBPack(input.Data);
            ASSERT_EQ(GBUnpack(stream), input.Data);
            Bytes exact(n);
            ASSERT_EQ(
                GBUnpackBuf(stream.data(), static_cast<int32_t>(stream.size()), exact.data(), static_cast<int32_t>(n)),
                static_cast<int32_t>(n));
            ASSERT_EQ(exact, input.Data);
        }
    }
}

// Streams the encoder never writes but the console decodes.
TEST(GBUnpack, DecodesWhatTheConsoleDecodes)
{
    struct Case {
        const char* Name;
        Bytes Stream;
        Bytes Out;
    };
    const std::vector<Case> cases = {
        {"byte_run_of_two", {0x01, 0x41, 0x00}, {0x41, 0x41}},
        {"single_pair", {0x40, 0x41, 0x42, 0x00}, {0x41, 0x42}},
        {"overlapping_copy_repeats",
         {0xC1, 0x41, 0x42, 0x85, 0xFE, 0xFF, 0x00},
         {0x41, 0x42, 0x41, 0x42, 0x41, 0x42, 0x41, 0x42}},
        {"short_copy", {0xC0, 0x41, 0x80, 0xFF, 0xFF, 0x00}, {0x41, 0x41}},
        {"bytes_after_end_marker_are_not_read", {0xC0, 0x41, 0x00, 0xC7}, {0x41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(GBUnpack(c.Stream), c.Out);
    }
}

// Every item shape in the bulk of a long stream, where the decoder writes whole blocks: runs and
// pair runs of every count, copies of every count from distances 1 to 40, overlapping or not, both
// in the first 64 KiB of output (where the lowest offset a copy may have depends on the position)
// and after it, there also from the distances at the ends of the 16-bit range.
TEST(GBUnpack, DecodesEveryItemShapeInBulk)
{
    Bytes stream = Concat({{0xFF}, Counting(1, 64), {0xC5}, Counting(65, 6)});
    Bytes expected = Counting(1, 70);
    auto appendShapes = [&](std::initializer_list<size_t> farDistances) {
        for (size_t count = 1; count <= 64; ++count) {
            const auto code = static_cast<uint8_t>(count - 1);
            if (count >= 2) {
                stream.insert(stream.end(), {code, static_cast<uint8_t>(count)});
                expected.insert(expected.end(), count, static_cast<uint8_t>(count));
            }
            stream.insert(stream.end(), {static_cast<uint8_t>(0x40 | code), 0x11, static_cast<uint8_t>(count)});
            for (size_t t = 0; t < count; ++t)
                expected.insert(expected.end(), {0x11, static_cast<uint8_t>(count)});
            auto copy = [&](size_t distance) {
                const auto offset = static_cast<uint16_t>(65536 - distance);
                stream.insert(stream.end(), {static_cast<uint8_t>(0x80 | code), static_cast<uint8_t>(offset & 0xFF),
                                             static_cast<uint8_t>(offset >> 8)});
                for (size_t t = 0; t < count; ++t)
                    expected.push_back(expected[expected.size() - distance]);
            };
            for (size_t distance = 1; distance <= 40; ++distance)
                copy(distance);
            for (size_t distance : farDistances)
                copy(distance);
        }
    };
    appendShapes({});
    // Past 64 KiB of output: literals of varied bytes, then the same shapes again.
    for (size_t n = 0; expected.size() < 70000; n += 64) {
        stream.push_back(0xFF);
        for (size_t t = 0; t < 64; ++t) {
            const auto b = static_cast<uint8_t>((n + t) * 7 + (n >> 6));
            stream.push_back(b);
            expected.push_back(b);
        }
    }
    appendShapes({63, 64, 65, 1000, 32768, 65534, 65535});
    stream.push_back(0x00);
    EXPECT_EQ(GBUnpack(stream), expected);
}

TEST(GBUnpack, RefusesBadStreamsNamingTheOffset)
{
    struct Case {
        Bytes Stream;
        int32_t OutSize;
        const char* Message;
    };
    const std::vector<Case> cases = {
        {{}, 16, "Stream ends before the end marker at offset 0"},
        {{0xC0, 0x41}, 16, "Stream ends before the end marker at offset 2"},
        {{0x02}, 16, "Stream ends before the end marker: the item at offset 0 needs 1 more bytes, 0 left"},
        {{0xC0, 0x41, 0xC3, 0x01, 0x02},
         16,
         "Stream ends before the end marker: the item at offset 2 needs 4 more bytes, 2 left"},
        {{0x83, 0xFF}, 16, "Stream ends before the end marker: the item at offset 0 needs 2 more bytes, 1 left"},
        {{0x83, 0xFF, 0xFF, 0x00},
         16,
         "Copy source before the start of the output: the copy at offset 0 reaches 1 bytes back from output byte 0"},
        {{0xC0, 0x41, 0x83, 0xFE, 0xFF, 0x00},
         16,
         "Copy source before the start of the output: the copy at offset 2 reaches 2 bytes back from output byte 1"},
        {{0xC0, 0x41, 0x83, 0x01, 0x00, 0x00},
         16,
         "Copy source before the start of the output: the copy at offset 2 reaches 65535 bytes back from output byte "
         "1"},
        {{0xC0, 0x41, 0x80, 0x00, 0x00, 0x00},
         16,
         "Copy source not behind the output position: the copy at offset 2 has offset 0"},
        {{0x3F, 0x00, 0x00}, 63, "Output larger than OutSize (63 bytes): the item at offset 0 ends at output byte 64"},
        {{0xC1, 0x41, 0x42, 0x7F, 0x01, 0x02, 0x00},
         100,
         "Output larger than OutSize (100 bytes): the item at offset 3 ends at output byte 130"},
        // The same refusals amid a long stream.
        {Concat({{0xFF}, Counting(0, 64), {0xFF}, Counting(64, 64), {0x80, 0x00, 0x00}, Fill(70, 0xC0), {0x00}}), 1000,
         "Copy source not behind the output position: the copy at offset 130 has offset 0"},
        {Concat({{0xFF}, Counting(0, 64), {0x83, 0xBF, 0xFF}, Fill(70, 0xC0), {0x00}}), 1000,
         "Copy source before the start of the output: the copy at offset 65 reaches 65 bytes back from output byte 64"},
        {Concat({{0xFF}, Counting(0, 64), {0x7F, 0x01, 0x02}, Fill(70, 0xC0), {0x00}}), 150,
         "Output larger than OutSize (150 bytes): the item at offset 65 ends at output byte 192"},
        // And past 64 KiB of output, where every nonzero offset reaches inside the output.
        {Concat({{0xFF}, Counting(0, 64), Fill(2100, 0x3F), {0x9F, 0x00, 0x00}, Fill(70, 0xC0), {0x00}}), 200000,
         "Copy source not behind the output position: the copy at offset 2165 has offset 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        // Guard bytes past OutSize must survive: the decoder writes only inside its buffer.
        Bytes out(static_cast<size_t>(c.OutSize) + 8, 0xEE);
        try {
            GBUnpackBuf(c.Stream.data(), static_cast<int32_t>(c.Stream.size()), out.data(), c.OutSize);
            ADD_FAILURE() << "accepted";
        } catch (const EGBPack& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
        EXPECT_TRUE(std::all_of(out.end() - 8, out.end(), [](uint8_t b) { return b == 0xEE; }));
        if (std::string_view(c.Message).starts_with("Output"))
            EXPECT_NO_THROW(GBUnpack(c.Stream)) << "the vector form has room for any output";
        else
            EXPECT_THROW(GBUnpack(c.Stream), EGBPack) << "the vector form refuses the same stream";
    }
}

TEST(GBUnpackBuf, OutputOfExactlyOutSizeFits)
{
    const Bytes data = gbpack_oracle::TileLike(1000, 9);
    const Bytes stream = GBPack(data);
    Bytes out(data.size() - 1);
    EXPECT_THROW(
        GBUnpackBuf(stream.data(), static_cast<int32_t>(stream.size()), out.data(), static_cast<int32_t>(out.size())),
        EGBPack);
    out.resize(data.size());
    EXPECT_EQ(
        GBUnpackBuf(stream.data(), static_cast<int32_t>(stream.size()), out.data(), static_cast<int32_t>(out.size())),
        1000);
    EXPECT_EQ(out, data);
}

} // namespace
