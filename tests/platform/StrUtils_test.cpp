/*
 * Checks how text becomes a 32-bit integer, and how text is trimmed, changed in case and compared.
 * One table drives both integer parsers: TryStrToInt must give the listed optional, and StrToInt
 * must give the same number or raise EConvertError where that optional is empty.
 */
#include <platform/base/Exception.h>
#include <platform/base/StrUtils.h>

#include <gtest/gtest.h>

using namespace platform;

TEST(StrToInt, AcceptedAndRejectedText)
{
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // Leading blanks and a sign are accepted, trailing blanks are not. Decimal text must fit
    // int32_t, while hex text may fill all 32 bits: "$FFFFFFFF" becomes -1 and "$100000000" is
    // refused.
    const Case cases[] = {
        {"12", 12},
        {"-12", -12},
        {"+7", 7},
        {"  42", 42},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$FF", 255},
        {"0x10", 16},
        {"$FFFFFFFF", -1},
        {"-$10", -16},
        {"", std::nullopt},
        {"12a", std::nullopt},
        {"a12", std::nullopt},
        {"12 ", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$100000000", std::nullopt},
        {"1.5", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TryStrToInt(c.text), c.value) << '"' << c.text << '"';
        if (c.value)
            EXPECT_EQ(StrToInt(c.text), *c.value);
        else
            EXPECT_THROW(StrToInt(c.text), EConvertError) << '"' << c.text << '"';
    }
    try {
        StrToInt("12a");
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'12a' is not a valid integer value");
    }
}

TEST(StrUtils, TrimCaseAndComparison)
{
    EXPECT_EQ(Trim(" \t\x01x y\r\n "), "x y");
    EXPECT_EQ(TrimLeft("  x "), "x ");
    EXPECT_EQ(TrimRight("  x "), "  x");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(UpperCase("a\\b@z{\xE4"), "A\\B@Z{\xE4") << "only a-z change";
    EXPECT_EQ(LowerCase("ABC@["), "abc@[");
    EXPECT_EQ(IntToStr(-305), "-305");
    EXPECT_TRUE(SameText("GbQvTile", "GBQVTILE"));
    EXPECT_FALSE(SameText("a", "ab"));
    // Without regard to case 'a' comes before 'b'; by character code 'a' (97) comes after 'B'
    // (66), hence the opposite signs.
    EXPECT_LT(CompareText("apple", "BANANA"), 0);
    EXPECT_GT(CompareStr("apple", "BANANA"), 0);
    EXPECT_EQ(CompareText("", ""), 0);
}
