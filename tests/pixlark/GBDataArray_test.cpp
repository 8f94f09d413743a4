/*
 * Checks the C, assembler and binary forms that FormatDataArray gives a byte vector, and the names
 * it accepts for the array. Counting supplies bytes whose values show their position, Text turns
 * the result into a string, and whole outputs are compared, so a changed space, comma or line
 * break fails.
 */
#include <pixlark/GBDataArray.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

using namespace pixlark;

namespace {

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Counts up from 0xF0, so the 17th byte wraps to 0x00; that is the lone $00 on the second
// assembler line.
std::vector<uint8_t> Counting(size_t n)
{
    std::vector<uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0xF0});
    return bytes;
}

// Line breaks fall after 12 bytes in C and after 16 in assembler, the last line ends the array.
TEST(FormatDataArray, CAndAssemblerBreakLinesWhereDocumented)
{
    EXPECT_EQ(Text(FormatDataArray(Counting(13), gbdfC, "tiles", "13 bytes")),
              "/* 13 bytes */\n"
              "const unsigned char tiles[13] = {\n"
              "    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB,\n"
              "    0xFC,\n"
              "};\n");
    EXPECT_EQ(Text(FormatDataArray(Counting(17), gbdfAsm, "_Map2", "")),
              "_Map2:\n"
              "    db $F0, $F1, $F2, $F3, $F4, $F5, $F6, $F7, $F8, $F9, $FA, $FB, $FC, $FD, $FE, $FF\n"
              "    db $00\n");
    const std::string full = Text(FormatDataArray(Counting(12), gbdfC, "t", ""));
    EXPECT_TRUE(full.ends_with("0xFB,\n};\n")) << full;
    EXPECT_EQ(std::count(full.begin(), full.end(), '\n'), 3) << "a full last line is followed by no empty one";
    // The binary form is the bytes alone, so the empty name that C and assembler refuse passes
    // here.
    EXPECT_EQ(FormatDataArray(Counting(3), gbdfBinary, "", "not used"), Counting(3));
    // Assembler can hold an empty array: the label stays, with no db line after it.
    EXPECT_EQ(Text(FormatDataArray({}, gbdfAsm, "empty", "none")), "; none\nempty:\n");
}

TEST(FormatDataArray, NamesAndEmptyCArraysAreRefused)
{
    // Refused are the empty name, a leading digit, and characters other than ASCII letters, digits
    // and underscores.
    for (const char* name : {"", "1tiles", "tiles-map", "café", "a b"}) {
        EXPECT_FALSE(IsDataArrayName(name)) << name;
        EXPECT_THROW(FormatDataArray(Counting(1), gbdfC, name, ""), EGBDataArray) << name;
        EXPECT_THROW(FormatDataArray(Counting(1), gbdfAsm, name, ""), EGBDataArray) << name;
    }
    for (const char* name : {"_", "tiles_0", "Z9"})
        EXPECT_TRUE(IsDataArrayName(name)) << name;
    try {
        FormatDataArray({}, gbdfC, "map", "");
        ADD_FAILURE();
    } catch (const EGBDataArray& e) {
        EXPECT_EQ(std::string(e.what()), "the array map would be empty, and C has no empty arrays");
    }
}

} // namespace
