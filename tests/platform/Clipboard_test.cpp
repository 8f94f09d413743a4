/*
 * Exercises the clipboard on the headless backend, where the desktop's text can be read and set
 * directly to play the part of another program. The tests share one clipboard object, so they
 * start from FreshClipboard to be rid of what an earlier test left there. Ownership of the global
 * memory blocks is followed with GlobalSize, which gives 0 for a handle that has been freed. The
 * content is one thing at a time: text and a bitmap push each other out.
 */
#include <platform/graphics/Bitmap.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Clipboard.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace platform;
namespace pt = platform::testing;

namespace {

// The clipboard on the headless backend, emptied first.
TClipboard& FreshClipboard()
{
    pt::Headless();
    Clipboard().Clear();
    return Clipboard();
}

// The block is exactly as long as the bytes, with no zero added, so a test decides itself whether
// the text is terminated. It belongs to the caller until SetAsHandle accepts it.
HGLOBAL BlockHolding(const std::string& bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

} // namespace

TEST(TClipboard, TextGoesOnAndComesOff)
{
    TClipboard& c = FreshClipboard();
    EXPECT_FALSE(c.HasFormat(CF_TEXT));
    EXPECT_EQ(c.GetAsText(), "");
    c.SetAsText("hello");
    EXPECT_TRUE(c.HasFormat(CF_TEXT));
    EXPECT_FALSE(c.HasFormat(CF_BITMAP));
    EXPECT_EQ(c.GetAsText(), "hello");
    EXPECT_EQ(pt::Headless().GetClipboardText(), "hello") << "the text is the desktop's";
    // The length is given so that the zero inside gets into the string; the clipboard's text then
    // ends at it, giving "cut".
    c.SetAsText(std::string("cut\0here", 8));
    EXPECT_EQ(c.GetAsText(), "cut");
    c.SetTextBuf("buffer");
    EXPECT_EQ(c.GetAsText(), "buffer");
    // A null buffer leaves no text format at all.
    c.SetTextBuf(nullptr);
    EXPECT_FALSE(c.HasFormat(CF_TEXT));
}

TEST(TClipboard, GetTextBufCopiesWhatFitsAndEndsWithAZero)
{
    struct Case {
        int32_t Size;
        int32_t Copied;
        std::string Want;
    };
    // Size counts the closing zero: 3 gives "he" and a zero and returns 2, while 0 writes nothing,
    // not even the zero.
    const Case cases[] = {{0, 0, ""}, {1, 0, ""}, {3, 2, "he"}, {6, 5, "hello"}, {50, 5, "hello"}};
    TClipboard& c = FreshClipboard();
    c.SetAsText("hello");
    for (const Case& k : cases) {
        // The filler is longer than the largest size, 50, so a write past the text shows up as a
        // changed '#'.
        std::string buffer(60, '#');
        EXPECT_EQ(c.GetTextBuf(buffer.data(), k.Size), k.Copied) << "size " << k.Size;
        const size_t written = k.Size > 0 ? k.Want.size() + 1 : 0;
        EXPECT_EQ(buffer.substr(0, written), k.Size > 0 ? k.Want + '\0' : "") << "size " << k.Size;
        EXPECT_EQ(buffer.find_first_not_of('#', written), std::string::npos) << "nothing beyond, size " << k.Size;
    }
    EXPECT_EQ(c.GetTextBuf(nullptr, 10), 0);
}

TEST(TClipboard, TheTextIsABlockTheClipboardOwns)
{
    TClipboard& c = FreshClipboard();
    EXPECT_EQ(c.GetAsHandle(CF_TEXT), nullptr);
    c.SetAsText("abc");
    HGLOBAL made = c.GetAsHandle(CF_TEXT);
    ASSERT_NE(made, nullptr);
    // Three letters and the closing zero.
    EXPECT_EQ(GlobalSize(made), 4u);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(made)), "abc");
    GlobalUnlock(made);
    // Asking again hands out the same block, not a new copy.
    EXPECT_EQ(c.GetAsHandle(CF_TEXT), made);
    EXPECT_EQ(c.GetAsHandle(CF_BITMAP), nullptr);

    // A block handed over keeps its slack; the clipboard frees the block it held before.
    HGLOBAL given = BlockHolding(std::string("hello\0slack", 11));
    c.SetAsHandle(CF_TEXT, given);
    EXPECT_EQ(GlobalSize(made), 0u) << "freed";
    EXPECT_EQ(c.GetAsText(), "hello");
    EXPECT_EQ(c.GetAsHandle(CF_TEXT), given);
    EXPECT_EQ(GlobalSize(given), 11u);

    // A block without a zero holds text to its end.
    c.SetAsHandle(CF_TEXT, BlockHolding("xyz"));
    EXPECT_EQ(c.GetAsText(), "xyz");
    EXPECT_EQ(GlobalSize(given), 0u);
}

TEST(TClipboard, SetAsHandleRefusesOtherFormatsAndBadHandles)
{
    TClipboard& c = FreshClipboard();
    c.SetAsText("kept");
    HGLOBAL freed = BlockHolding("gone");
    GlobalFree(freed);
    EXPECT_THROW(c.SetAsHandle(CF_TEXT, freed), EClipboardException);
    EXPECT_THROW(c.SetAsHandle(CF_TEXT, nullptr), EClipboardException);
    HGLOBAL mine = BlockHolding("mine");
    EXPECT_THROW(c.SetAsHandle(CF_BITMAP, mine), EClipboardException);
    // The refusal comes without taking the block over, so the test still has to free it.
    EXPECT_EQ(GlobalSize(mine), 4u) << "a refused block stays the caller's";
    GlobalFree(mine);
    EXPECT_EQ(c.GetAsText(), "kept");
}

TEST(TClipboard, ABitmapReplacesTheTextAndTextReplacesIt)
{
    TClipboard& c = FreshClipboard();
    TBitmap picture;
    picture.SetSize(7, 3);
    // The last pixel of a 7 by 3 picture, so a copy cut short would lose it.
    picture.GetCanvas().SetPixels(6, 2, clRed);
    c.SetAsText("text");
    c.Assign(picture);
    picture.GetCanvas().SetPixels(6, 2, clBlue); // the clipboard holds a copy
    EXPECT_TRUE(c.HasFormat(CF_BITMAP));
    EXPECT_FALSE(c.HasFormat(CF_TEXT));
    TBitmap out;
    c.AssignTo(out);
    EXPECT_EQ(out.GetWidth(), 7);
    EXPECT_EQ(out.GetHeight(), 3);
    EXPECT_EQ(out.GetCanvas().GetPixels(6, 2), clRed);

    c.SetAsText("text");
    EXPECT_FALSE(c.HasFormat(CF_BITMAP));
    EXPECT_THROW(c.AssignTo(out), EClipboardException);
}

TEST(TClipboard, TextAnotherProgramPutsOnTheDesktopReplacesEverything)
{
    TClipboard& c = FreshClipboard();
    c.SetAsText("ours");
    HGLOBAL ours = c.GetAsHandle(CF_TEXT);
    pt::Headless().SetClipboardText("theirs");
    EXPECT_EQ(c.GetAsText(), "theirs");
    // Checked after a read of the text, by which time the clipboard has dropped its own block for
    // the desktop's text.
    EXPECT_EQ(GlobalSize(ours), 0u);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(c.GetAsHandle(CF_TEXT))), "theirs");
    GlobalUnlock(c.GetAsHandle(CF_TEXT));

    TBitmap picture;
    picture.SetSize(2, 2);
    c.Assign(picture);
    pt::Headless().SetClipboardText("again");
    EXPECT_FALSE(c.HasFormat(CF_BITMAP));
    EXPECT_EQ(c.GetAsText(), "again");
    // Clearing reaches the desktop as well, not just the clipboard object.
    c.Clear();
    EXPECT_FALSE(c.HasFormat(CF_TEXT));
    EXPECT_EQ(pt::Headless().GetClipboardText(), "");
}
