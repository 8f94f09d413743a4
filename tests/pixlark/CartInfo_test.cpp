/*
 * Checks how a cartridge entry cleans the strings it is given and how its display name follows
 * from the cartridge title. SetCartName stores the trimmed title and, when the name is empty, also
 * derives the name from it, so the order of SetName and SetCartName calls matters.
 */
#include <pixlark/CartInfo.h>

#include <gtest/gtest.h>

#include <string>

using namespace pixlark;

namespace {

TEST(TCartInfo, StartsEmptyAndNotAColourCartridge)
{
    const TCartInfo info;
    EXPECT_EQ(info.GetName(), "");
    EXPECT_EQ(info.GetCartName(), "");
    EXPECT_EQ(info.GetFileName(), "");
    EXPECT_FALSE(info.GBCCart);
}

TEST(TCartInfo, SettersTrimBlanksAndControlCharacters)
{
    TCartInfo info;
    info.SetName(" \t My Game\r\n");
    info.SetFileName("  roms/game.gb \x01");
    EXPECT_EQ(info.GetName(), "My Game");
    EXPECT_EQ(info.GetFileName(), "roms/game.gb");
    // The literal is split because "\x7fA" would be read as one hex escape. Code 127 stays
    // although it is a control character; 31 at the end goes.
    info.SetName("\x7f"
                 "A\x1f");
    EXPECT_EQ(info.GetName(), "\x7f"
                              "A")
        << "only codes 32 and below are trimmed";
}

TEST(TCartInfo, AnUnnamedItemTakesTheCapitalisedTitle)
{
    struct Case {
        const char* title;
        const char* cartName;
        const char* name;
    };
    const Case cases[] = {
        {"  HELLO WORLD ", "HELLO WORLD", "Hello world"},
        {"MY GAME DX", "MY GAME DX", "My game dx"},
        {"x-WING 2", "x-WING 2", "X-wing 2"},
        {"1ST PLACE", "1ST PLACE", "1st place"},
        {"\x01zELDA\x02", "zELDA", "Zelda"},
        {"\xC9"
         "COLE",
         "\xC9"
         "COLE",
         "\xC9"
         "cole"}, // bytes outside a-z and A-Z are kept
        {"a", "a", "A"},
        {"", "", ""},
        {"   ", "", ""},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, as a name left by the previous title would block the next
        // one.
        TCartInfo info;
        info.SetCartName(c.title);
        EXPECT_EQ(info.GetCartName(), c.cartName) << "title '" << c.title << "'";
        EXPECT_EQ(info.GetName(), c.name) << "title '" << c.title << "'";
    }
}

TEST(TCartInfo, ANamedItemKeepsItsName)
{
    TCartInfo info;
    info.SetName("Favourite");
    info.SetCartName("  HELLO WORLD ");
    EXPECT_EQ(info.GetCartName(), "HELLO WORLD");
    EXPECT_EQ(info.GetName(), "Favourite");

    // A name cleared by the host is filled again by the next title.
    info.SetName("");
    // The name takes "Second", not "Favourite" or the earlier title, so clearing leaves nothing
    // behind to fall back on.
    info.SetCartName("SECOND");
    EXPECT_EQ(info.GetName(), "Second");
}

TEST(THardwareStart, ValuesInTheirOrderInOneByte)
{
    EXPECT_EQ(sizeof(THardwareStart), 1u);
    const THardwareStart values[] = {hsDefault, hsGB, hsSGB, hsGBC};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(values[i], i);
}

} // namespace
