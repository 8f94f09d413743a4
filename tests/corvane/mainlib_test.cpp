#include <corvane/mainlib.h>
#include <platform/base/StringList.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

using namespace corvane;

TEST(mainlib, ClearBufTouchesExactlyCountBytes)
{
    for (int32_t count : {-1, 0, 1, 3, 4, 7, 8, 13}) {
        std::array<uint8_t, 20> buf;
        buf.fill(0xAA);
        ClearBuf(buf.data() + 1, count); // an unaligned start
        for (int32_t i = 0; i < 20; ++i) {
            bool cleared = i >= 1 && i < 1 + count;
            EXPECT_EQ(buf[i], cleared ? 0 : 0xAA) << "count " << count << " byte " << i;
        }
    }
}

TEST(mainlib, CopySetAndCompare)
{
    const uint8_t source[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    uint8_t dest[10] = {};
    CopyBuf(source, dest, 9);
    EXPECT_TRUE(MemComp(source, dest, 9));
    EXPECT_EQ(dest[9], 0);
    CopyBuf(source, dest, -5);
    EXPECT_EQ(dest[0], 1);

    dest[4] = 0;
    EXPECT_FALSE(MemComp(source, dest, 9));
    EXPECT_TRUE(MemComp(source, dest, 4));
    EXPECT_TRUE(MemComp(source, "x", 0));
    EXPECT_TRUE(MemComp(source, "x", -3));

    uint8_t fill[8] = {};
    SetBuffer(fill, 2, 3, 0x5C);
    EXPECT_EQ(std::count(fill, fill + 8, 0x5C), 6);
    EXPECT_EQ(fill[6], 0);
    SetBuffer(fill, -2, 3, 0x11);
    SetBuffer(fill, 0, 3, 0x11);
    EXPECT_EQ(std::count(fill, fill + 8, 0x11), 0);
}

TEST(mainlib, BitsNeeded)
{
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 1},   {1, 1},   {-7, 1},    {INT32_MIN, 1}, {2, 2},          {3, 2},
        {255, 8}, {256, 9}, {1023, 10}, {1024, 11},     {INT32_MAX, 31},
    };
    for (auto [n, bits] : cases)
        EXPECT_EQ(BitsNeeded(n), bits) << n;
}

TEST(mainlib, CharLocBackWards)
{
    EXPECT_EQ(CharLocBackWards("a\\b\\c", '\\'), 4);
    EXPECT_EQ(CharLocBackWards("abc", 'c'), 3);
    EXPECT_EQ(CharLocBackWards("abc", 'a'), 1);
    EXPECT_EQ(CharLocBackWards("abc", 'x'), -1);
    EXPECT_EQ(CharLocBackWards("", 'x'), -1);
}

TEST(mainlib, SeparateStrData)
{
    platform::TStringList words;
    words.Add("kept");
    SeparateStrData(",  alpha;beta:gamma delta\tepsilon,", words);
    EXPECT_EQ(words.GetText(), "kept\nalpha\nbeta\ngamma\ndelta\nepsilon\n") << "appends, no empty words";

    platform::TStringList none;
    SeparateStrData(" ,;:\t ", none);
    EXPECT_EQ(none.GetCount(), 0);

    platform::TStringList lines;
    SeparateStrData("one\ntwo three", lines);
    ASSERT_EQ(lines.GetCount(), 2);
    EXPECT_EQ(lines.Get(0), "one\ntwo") << "a line break stays in its word";

    platform::TStringList sorted;
    sorted.SetSorted(true);
    SeparateStrData("b a b", sorted);
    EXPECT_EQ(sorted.GetText(), "a\nb\n") << "the list's own Add rules apply";
}

TEST(mainlib, SaveStrToIntAndLoadString)
{
    EXPECT_EQ(SaveStrToInt("12"), 12);
    EXPECT_EQ(SaveStrToInt("-3"), -3);
    for (const char* bad : {"12a", "", " ", "x", "99999999999", "--1"})
        EXPECT_EQ(SaveStrToInt(bad), 0) << '"' << bad << '"';

    EXPECT_EQ(LoadString("  x  ", "default"), "x");
    EXPECT_EQ(LoadString("", "  d  "), "d");
    EXPECT_EQ(LoadString("   ", "default"), "") << "a blank value is not empty";
}

TEST(mainlib, AlphaSet)
{
    EXPECT_EQ(AlphaSet.count(), 94u - 10u);
    for (int c : {int('!'), int('A'), int('z'), int('~'), int('/'), int(':')})
        EXPECT_TRUE(AlphaSet.test(static_cast<size_t>(c))) << char(c);
    for (int c : {0, int(' '), int('0'), int('5'), int('9'), 127, 200, 255})
        EXPECT_FALSE(AlphaSet.test(static_cast<size_t>(c))) << c;
}
