#include <platform/base/TextEncoding.h>

#include <gtest/gtest.h>

using namespace platform;

TEST(TextEncoding, EightBitTextAndUtf8ConvertBothWays)
{
    struct Case {
        std::string Ansi;
        std::string Utf8;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"Gr\xFC\xDFt", "Gr\xC3\xBC\xC3\x9Ft"}, // Latin-1 letters
        {"\x80 \x99", "\xE2\x82\xAC \xE2\x84\xA2"}, // the euro and trade mark signs of $80-$9F
        {"\x81\x9D", "\xC2\x81\xC2\x9D"}, // bytes Windows-1252 leaves undefined
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnsiToUtf8(c.Ansi), c.Utf8);
        EXPECT_EQ(Utf8ToAnsi(c.Utf8), c.Ansi);
    }
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(one)), one) << "byte " << b;
    }
    EXPECT_EQ(AnsiToCodePoint(0x80), U'\u20AC');
    EXPECT_EQ(AnsiToCodePoint(0xE9), U'\u00E9');
}

TEST(TextEncoding, CharactersWithoutAnEightBitFormAreDropped)
{
    struct Case {
        std::string Utf8;
        std::string Ansi;
    };
    const Case cases[] = {
        {"a\xE2\x98\x83z", "az"}, // a snowman
        {"\xF0\x9F\x98\x80!", "!"}, // outside the basic plane
        {"x\xC3", "x"}, // cut off in the middle
        {"\xBF\xC3\x28", "("}, // a stray continuation, a lead without one
        {std::string("a\0b", 3), "ab"}, // zero characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToAnsi(c.Utf8), c.Ansi);
}
