/*
 * Checks that a pointer wrapped for a message can be looked up by a nonzero token while its
 * wrapper lives, and as no type but the one it was wrapped with. Wrappers that live side by side
 * hold different tokens.
 */
#include <platform/base/Types.h>
#include <platform/ui/MessagePointer.h>

#include <gtest/gtest.h>

#include <string>

using namespace platform;

TEST(TMessagePointer, ATokenStandsForItsPointerWhileItLives)
{
    const TRect r = Rect(1, 2, 3, 4);
    uint32_t stale = 0;
    {
        TMessagePointer p(&r);
        EXPECT_NE(p.GetToken(), 0u);
        EXPECT_EQ(MessagePointerOf<TRect>(p.GetToken()), &r);
        const std::string text = "abc";
        TMessagePointer nested(&text);
        EXPECT_NE(nested.GetToken(), p.GetToken());
        EXPECT_EQ(MessagePointerOf<std::string>(nested.GetToken()), &text);
        EXPECT_EQ(MessagePointerOf<TRect>(p.GetToken()), &r) << "tokens nest";
        // Copied out because p is gone after the closing brace, when a lookup of its token must
        // give null.
        stale = p.GetToken();
    }
    EXPECT_EQ(MessagePointerOf<TRect>(stale), nullptr);
}

TEST(TMessagePointer, AnotherTypeOrAMadeUpNumberGivesNothing)
{
    const TRect r;
    TMessagePointer p(&r);
    EXPECT_EQ(MessagePointerOf<std::string>(p.GetToken()), nullptr);
    EXPECT_EQ(MessagePointerOf<TRect>(0), nullptr);
    EXPECT_EQ(MessagePointerOf<TRect>(p.GetToken() + 1), nullptr);
}
