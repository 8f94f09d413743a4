/*
 * Calls the corvane helpers with small inputs and checks the exact bytes, text, caret or flags
 * that come back, including what happens on empty, negative or malformed input. Streams are loaded
 * with Fill, passed to a routine and read back with Contents, while clipboard blocks are read with
 * BlockBytes so that zeros inside them count too. The headless clipboard and message box hook
 * outlive a single test, so clipboard tests begin with FreshClipboard and the message test removes
 * its hook. The edit tests depend on Tag, which ForceNumbers uses to recognise the change event
 * raised by its own write.
 */
#include <corvane/mainlib.h>
#include <platform/base/Exception.h>
#include <platform/base/GlobalMemory.h>
#include <platform/base/Stream.h>
#include <platform/base/StringList.h>
#include <platform/graphics/Bitmap.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Application.h>
#include <platform/ui/Clipboard.h>
#include <platform/ui/Edit.h>
#include <platform/ui/MessageBox.h>

#include <XdgTree.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace corvane;

TEST(mainlib, ClearBufTouchesExactlyCountBytes)
{
    // The counts lie on both sides of 4 and 8, where a routine clearing whole words would need a
    // separate tail. The largest, 13, ends at byte 13, so bytes 14 to 19 still catch an overrun.
    for (int32_t count : {-1, 0, 1, 3, 4, 7, 8, 13}) {
        std::array<uint8_t, 20> buf;
        buf.fill(0xAA);
        ClearBuf(buf.data() + 1, count); // an unaligned start
        for (int32_t i = 0; i < 20; ++i) {
            // For count 3 this holds for bytes 1 to 3. For 0 and -1 it holds for none, so the
            // whole buffer must keep 0xAA.
            bool cleared = i >= 1 && i < 1 + count;
            EXPECT_EQ(buf[i], cleared ? 0 : 0xAA) << "count " << count << " byte " << i;
        }
    }
}

TEST(mainlib, CopySetAndCompare)
{
    const uint8_t source[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // One byte longer than the source, so that dest[9] shows a copy running past its count.
    uint8_t dest[10] = {};
    CopyBuf(source, dest, 9);
    EXPECT_TRUE(MemComp(source, dest, 9));
    EXPECT_EQ(dest[9], 0);
    CopyBuf(source, dest, -5);
    EXPECT_EQ(dest[0], 1);

    // The difference sits at index 4: comparing nine bytes must find it, while comparing the first
    // four must not reach it.
    dest[4] = 0;
    EXPECT_FALSE(MemComp(source, dest, 9));
    EXPECT_TRUE(MemComp(source, dest, 4));
    // With a count of zero or less nothing is compared, so even different bytes count as equal.
    EXPECT_TRUE(MemComp(source, "x", 0));
    EXPECT_TRUE(MemComp(source, "x", -3));

    uint8_t fill[8] = {};
    // The two numbers are multiplied: 2 times 3 fills bytes 0 to 5, and fill[6] is the first that
    // must stay zero.
    SetBuffer(fill, 2, 3, 0x5C);
    EXPECT_EQ(std::count(fill, fill + 8, 0x5C), 6);
    EXPECT_EQ(fill[6], 0);
    // A negative or zero factor writes nothing, so no 0x11 may appear.
    SetBuffer(fill, -2, 3, 0x11);
    SetBuffer(fill, 0, 3, 0x11);
    EXPECT_EQ(std::count(fill, fill + 8, 0x11), 0);
}

TEST(mainlib, BitsNeeded)
{
    // The expected value is the length of the number in binary, with 1 as the least: 255 takes 8
    // digits and 256 takes 9. Zero and negative numbers give 1, whatever their bit pattern.
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 1},   {1, 1},   {-7, 1},    {INT32_MIN, 1}, {2, 2},          {3, 2},
        {255, 8}, {256, 9}, {1023, 10}, {1024, 11},     {INT32_MAX, 31},
    };
    for (auto [n, bits] : cases)
        EXPECT_EQ(BitsNeeded(n), bits) << n;
}

TEST(mainlib, CharLocBackWards)
{
    // Positions count from 1 and the last match wins. The literal is the five characters a\b\c,
    // whose second backslash is the fourth. No match gives -1, not 0.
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
    // Comma, semicolon, colon, blank and tab all separate words. A run of them, or one at either
    // end, adds no empty word.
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
    // The sorted list puts a before b and drops the second b, so three words leave two entries.
    SeparateStrData("b a b", sorted);
    EXPECT_EQ(sorted.GetText(), "a\nb\n") << "the list's own Add rules apply";
}

TEST(mainlib, SaveStrToIntAndLoadString)
{
    EXPECT_EQ(SaveStrToInt("12"), 12);
    EXPECT_EQ(SaveStrToInt("-3"), -3);
    // Text that is not entirely a number in the 32-bit range gives 0, with no partial result:
    // "12a" does not become 12. A caller cannot tell this from a real "0".
    for (const char* bad : {"12a", "", " ", "x", "99999999999", "--1"})
        EXPECT_EQ(SaveStrToInt(bad), 0) << '"' << bad << '"';

    // The default is chosen only when the value has no characters at all, and trimming comes after
    // that choice. Three blanks therefore become an empty string and not the default.
    EXPECT_EQ(LoadString("  x  ", "default"), "x");
    EXPECT_EQ(LoadString("", "  d  "), "d");
    EXPECT_EQ(LoadString("   ", "default"), "") << "a blank value is not empty";
}

namespace {

// A focused edit on a shown form, filtered by ForceNumbers as its change handler.
struct TNumericEdit {
    std::unique_ptr<platform::TForm> Form = platform::testing::CreateForm(200, 60);
    // Must stay declared after Form, because members are initialised in that order and this one
    // uses Form.get().
    platform::TEdit* Edit = new platform::TEdit(Form.get());
    int32_t Calls = 0;
    TNumericEdit()
    {
        Edit->SetParent(Form.get());
        Edit->SetBounds(10, 10, 150, 21);
        Edit->SetFocus();
        // The handler captures this, so the struct has to stay at its address for as long as the
        // edit can raise OnChange.
        Edit->OnChange = [this](platform::TObject*) {
            ++Calls;
            ForceNumbers(*Edit);
        };
    }
};

} // namespace

TEST(mainlib, ForceNumbersKeepsTheDigitsAndTheCaret)
{
    TNumericEdit n;
    // Without a handler the setup below can place a letter in the edit without having it filtered
    // or counted.
    n.Edit->OnChange = nullptr;
    n.Edit->SetText("12a3");
    n.Edit->SetSelStart(3); // just after the letter
    n.Edit->OnChange = [&](platform::TObject*) {
        ++n.Calls;
        ForceNumbers(*n.Edit);
    };
    ForceNumbers(*n.Edit);
    EXPECT_EQ(n.Edit->GetText(), "123");
    // The caret stood at 3 and one character went, so it moves one place back.
    EXPECT_EQ(n.Edit->GetSelStart(), 2);
    EXPECT_EQ(n.Edit->Tag, 0);
    // Writing "123" raises OnChange inside the outer call. The nested ForceNumbers finds Tag set,
    // clears it and returns, which stops the recursion and leaves Tag at 0.
    EXPECT_EQ(n.Calls, 1) << "the write-back came round once and did nothing";

    n.Edit->SetSelStart(1);
    ForceNumbers(*n.Edit);
    EXPECT_EQ(n.Edit->GetText(), "123");
    EXPECT_EQ(n.Edit->GetSelStart(), 1) << "nothing removed: the caret stays";
    EXPECT_EQ(n.Edit->Tag, 0);

    n.Edit->OnChange = nullptr;
    n.Edit->SetText("x1 -2.5");
    n.Edit->Tag = 1;
    ForceNumbers(*n.Edit);
    EXPECT_EQ(n.Edit->Tag, 0);
    EXPECT_EQ(n.Edit->GetText(), "x1 -2.5") << "a call finding Tag set only resets it";
    ForceNumbers(*n.Edit);
    EXPECT_EQ(n.Edit->GetText(), "125") << "no sign, no point, no blanks";
}

TEST(mainlib, ForceNumbersFiltersWhatTheUserTypes)
{
    TNumericEdit n;
    // The x makes the text "4x", which is filtered to "4" with the caret at 1, so the 2 lands
    // behind the 4.
    platform::testing::TypeText(*n.Form, "4x2");
    EXPECT_EQ(n.Edit->GetText(), "42");
    EXPECT_EQ(n.Edit->GetSelStart(), 2);
    EXPECT_EQ(n.Edit->Tag, 0);
}

TEST(mainlib, MsgCaptionsAndIconsByKind)
{
    platform::THeadlessBackend& headless = platform::testing::Headless();
    struct TShown {
        std::string Text, Caption;
        uint32_t Flags;
    };
    std::vector<TShown> shown;
    headless.OnMessageBox = [&](const std::string& text, const std::string& caption, uint32_t flags) {
        shown.push_back({text, caption, flags});
        // IDNO comes back even for boxes without a No button, which shows that Msg passes the
        // answer on unchanged.
        return platform::IDNO;
    };
    EXPECT_EQ(Msg("Save?", 0, platform::MB_YESNO), platform::IDNO);
    EXPECT_EQ(Msg("Broken", 1, platform::MB_OK), platform::IDNO);
    EXPECT_EQ(Msg("Plain", 2, platform::MB_OKCANCEL), platform::IDNO);
    EXPECT_EQ(Msg("Added", 1, platform::MB_ICONHAND), platform::IDNO);
    // The hook refers to the local vector, so it must be gone before the test returns.
    headless.OnMessageBox = nullptr;
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].Caption, "Confirm");
    EXPECT_EQ(shown[0].Flags, platform::MB_YESNO + platform::MB_ICONQUESTION);
    EXPECT_EQ(shown[1].Caption, "Error");
    EXPECT_EQ(shown[1].Flags, platform::MB_OK + platform::MB_ICONHAND);
    EXPECT_EQ(shown[2].Text, "Plain");
    EXPECT_EQ(shown[2].Caption, "");
    EXPECT_EQ(shown[2].Flags, platform::MB_OKCANCEL) << "no icon";
    EXPECT_EQ(shown[3].Flags, 2 * platform::MB_ICONHAND) << "the icon is added, not or-ed";
}

TEST(mainlib, AlphaSet)
{
    // The characters from '!' (33) to '~' (126) number 94. Taking out the ten digits leaves 84.
    EXPECT_EQ(AlphaSet.count(), 94u - 10u);
    for (int c : {int('!'), int('A'), int('z'), int('~'), int('/'), int(':')})
        EXPECT_TRUE(AlphaSet.test(static_cast<size_t>(c))) << char(c);
    for (int c : {0, int(' '), int('0'), int('5'), int('9'), 127, 200, 255})
        EXPECT_FALSE(AlphaSet.test(static_cast<size_t>(c))) << c;
}

// ---- Streams, the clipboard and paths ----

namespace {

void Fill(platform::TMemoryStream& stream, const std::string& bytes)
{
    // Emptying the stream first keeps the tail of a longer earlier content from surviving. The
    // final rewind lets a reader start at the first byte.
    stream.SetSize(0);
    stream.SetPosition(0);
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
}

std::string Contents(const platform::TMemoryStream& stream)
{
    const std::vector<uint8_t>& bytes = stream.GetBytes();
    return std::string(bytes.begin(), bytes.end());
}

// The lines a caller gets by reading while the position is below the size.
std::vector<std::string> LinesOf(const std::string& bytes)
{
    platform::TMemoryStream stream;
    Fill(stream, bytes);
    std::vector<std::string> lines;
    while (stream.GetPosition() < stream.GetSize()) {
        // The old content shows up in the result if LineFromStream leaves the string alone on an
        // empty line.
        std::string line = "stale";
        LineFromStream(stream, line);
        lines.push_back(line);
    }
    return lines;
}

// The clipboard on the headless backend, emptied.
platform::TClipboard& FreshClipboard()
{
    platform::testing::Headless();
    platform::Clipboard().Clear();
    return platform::Clipboard();
}

std::string BlockBytes(platform::HGLOBAL block)
{
    // The length comes from the block's size, not from its first zero, so embedded and trailing
    // zeros are kept. The bytes are copied before the unlock, since the pointer is good only while
    // the block is locked.
    const auto* bytes = static_cast<const char*>(platform::GlobalLock(block));
    std::string copy(bytes, platform::GlobalSize(block));
    platform::GlobalUnlock(block);
    return copy;
}

} // namespace

TEST(mainlib, LineFromStreamEndsALineAtOneBreakOfOneOrTwoBytes)
{
    using Lines = std::vector<std::string>;
    const struct {
        std::string Bytes;
        Lines Expected;
    } cases[] = {
        {"ab\r\nc\n\nd", {"ab", "c", "d"}}, // the two LFs are one break
        {"ab\ncd", {"ab", "cd"}},
        {"ab\n", {"ab"}},
        {"a\rb\n\rc\r\rd", {"a", "b", "c", "d"}}, // CR, LF CR, CR CR
        {"a\r\n\r\nb", {"a", "", "b"}}, // two pairs: an empty line between
        {"\nx", {"", "x"}},
        {"\r", {""}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinesOf(c.Bytes), c.Expected) << c.Bytes;

    platform::TMemoryStream stream;
    Fill(stream, "ab\n");
    std::string line;
    LineFromStream(stream, line);
    EXPECT_EQ(stream.GetPosition(), 3);
    LineFromStream(stream, line);
    EXPECT_EQ(line, "") << "at the end the line is emptied";
    Fill(stream, "ab\ncd");
    LineFromStream(stream, line);
    // Looking for a second break byte means looking at the 'c', which must still be there for the
    // next read.
    EXPECT_EQ(stream.GetPosition(), 3) << "the byte after a one-byte break starts the next line";
}

TEST(mainlib, TextClipboardToStreamWritesTheTextOverTheStart)
{
    platform::TClipboard& clipboard = FreshClipboard();
    platform::TMemoryStream stream;
    Fill(stream, "0123456789");
    // A position other than 0 shows that the routine rewinds by itself.
    stream.SetPosition(7);
    clipboard.SetAsText("abc");
    TextClipboardToStream(stream);
    EXPECT_EQ(Contents(stream), "abc3456789") << "written at 0, not cut, no zero";
    EXPECT_EQ(stream.GetPosition(), 3);

    // Texts around the 2 KiB steps of the classic routine come over whole.
    for (size_t size : {2047u, 2048u, 2049u, 4095u, 100000u}) {
        std::string text(size, 'x');
        // The distinct last character reveals a lost or shifted tail.
        text.back() = 'E';
        clipboard.SetAsText(text);
        platform::TMemoryStream whole;
        TextClipboardToStream(whole);
        EXPECT_EQ(Contents(whole), text) << size;
    }

    clipboard.Clear();
    platform::TMemoryStream empty;
    TextClipboardToStream(empty);
    EXPECT_EQ(empty.GetSize(), 0);
}

TEST(mainlib, ClipboardToStreamWritesTheWholeBlock)
{
    platform::TClipboard& clipboard = FreshClipboard();
    platform::TMemoryStream stream;
    Fill(stream, "nothing");
    ClipboardToStream(stream);
    EXPECT_EQ(Contents(stream), "nothing") << "no text, nothing written";

    clipboard.SetAsText("hi");
    ClipboardToStream(stream);
    // Three bytes, the text and its zero, replace "not" and leave "hing" standing.
    EXPECT_EQ(Contents(stream), std::string("hi\0hing", 7)) << "the text and its zero at 0";

    // A block with slack after its zero: all of it.
    platform::HGLOBAL block = platform::GlobalAlloc(platform::GMEM_MOVEABLE | platform::GMEM_DDESHARE, 6);
    std::memcpy(platform::GlobalLock(block), "ok\0zz\0", 6);
    platform::GlobalUnlock(block);
    // From here the block belongs to the clipboard, so the test neither frees nor locks it again.
    clipboard.SetAsHandle(platform::CF_TEXT, block);
    platform::TMemoryStream slack;
    ClipboardToStream(slack);
    EXPECT_EQ(Contents(slack), std::string("ok\0zz\0", 6));
}

TEST(mainlib, StreamToClipboardPutsTheBytesAndAZero)
{
    platform::TClipboard& clipboard = FreshClipboard();
    platform::TMemoryStream stream;
    Fill(stream, "hello");
    stream.SetPosition(4);
    StreamToClipboard(stream);
    EXPECT_EQ(clipboard.GetAsText(), "hello");
    EXPECT_EQ(BlockBytes(clipboard.GetAsHandle(platform::CF_TEXT)), std::string("hello\0", 6));

    // A zero inside ends the text; the block keeps every byte.
    Fill(stream, std::string("ab\0cd", 5));
    StreamToClipboard(stream);
    EXPECT_EQ(clipboard.GetAsText(), "ab");
    EXPECT_EQ(BlockBytes(clipboard.GetAsHandle(platform::CF_TEXT)), std::string("ab\0cd\0", 6));

    platform::TMemoryStream empty;
    StreamToClipboard(empty);
    // An empty stream leaves no text at all, so the earlier "ab" is gone as well.
    EXPECT_FALSE(clipboard.HasFormat(platform::CF_TEXT));
}

namespace {

// A stream that says it is larger than what it yields (a file cut short while it is read).
class TShortStream : public platform::TStream {
public:
    explicit TShortStream(std::string bytes) : Bytes(std::move(bytes)) {}
    int32_t Read(void* buffer, int32_t count) override
    {
        // Position never passes Bytes.size(), because Seek clamps it and Read advances by no more
        // than what is left. The unsigned subtraction therefore cannot wrap.
        const size_t n = std::min(Bytes.size() - Position, static_cast<size_t>(std::max(count, 0)));
        std::memcpy(buffer, Bytes.data() + Position, n);
        Position += n;
        return static_cast<int32_t>(n);
    }
    void Write(const void*, int32_t) override { FAIL() << "nothing writes"; }
    int64_t Seek(int64_t offset, platform::TSeekOrigin) override
    {
        Position = std::min(static_cast<size_t>(offset), Bytes.size());
        return static_cast<int64_t>(Position);
    }
    int64_t GetPosition() override { return static_cast<int64_t>(Position); }
    // For "abc" this reports 1003 while Read yields only 3 bytes.
    int64_t GetSize() override { return static_cast<int64_t>(Bytes.size()) + 1000; }
    void SetSize(int64_t) override { FAIL() << "nothing resizes"; }

private:
    std::string Bytes;
    size_t Position = 0;
};

} // namespace

TEST(mainlib, StreamToClipboardReadsNoMoreThanTheSizeItAskedFor)
{
    platform::TClipboard& clipboard = FreshClipboard();
    TShortStream stream("abc");
    StreamToClipboard(stream);
    const std::string block = BlockBytes(clipboard.GetAsHandle(platform::CF_TEXT));
    // The reported 1003 bytes plus one for the closing zero. Only three are filled, which leaves
    // 1001 zeros.
    EXPECT_EQ(block.size(), 1004u);
    EXPECT_EQ(block.substr(0, 4), std::string("abc\0", 4));
    EXPECT_EQ(std::count(block.begin(), block.end(), '\0'), 1001) << "the rest stays zero";
}

TEST(mainlib, GetClipboardBitmapSize)
{
    platform::TClipboard& clipboard = FreshClipboard();
    // Two different start values show that a failed call leaves both untouched.
    int32_t width = -1, height = -2;
    EXPECT_FALSE(GetClipboardBitmapSize(width, height));
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -2);

    platform::TBitmap picture;
    picture.SetSize(7, 3);
    clipboard.Assign(picture);
    EXPECT_TRUE(GetClipboardBitmapSize(width, height));
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 3);

    clipboard.SetAsText("text replaces the bitmap");
    EXPECT_FALSE(GetClipboardBitmapSize(width, height));
}

TEST(mainlib, ExpandRelativePath)
{
    // Dot components are resolved against the joined path: in x\..\..\y the first .. removes x,
    // the second removes B from C:\A\B, and y follows C:\A.
    const struct {
        const char* Path;
        const char* Base;
        const char* Expected;
    } cases[] = {
        {"..\\Maps\\m.dat", "C:\\Projects\\Tiles", "C:\\Projects\\Maps\\m.dat"},
        {".\\x", "C:\\A", "C:\\A\\x"},
        {"D:\\y", "C:\\A", "D:\\y"},
        {"D:\\y", "", "D:\\y"},
        {"", "C:\\A", "C:\\A"},
        {"x", "C:\\A\\", "C:\\A\\x"}, // a trailing backslash adds nothing
        {"C:", "C:\\A", "C:\\A\\C:"}, // two characters are relative
        {"a\"b\\c\"d", "C:\\A", "C:\\A\\a\"b\\c\"d"}, // quoted backslashes do not split
        {"\\x", "C:\\A", "C:\\A\\\\x"}, // a leading backslash stays in front
        {"a\\\\b", "C:\\A", "C:\\A\\a\\\\b"}, // the second of two stays
        {"\\\\srv\\share", "C:\\A", "C:\\A\\\\\\srv\\share"},
        {"x\\..\\..\\y", "C:\\A\\B", "C:\\A\\y"},
        {"..", "C:\\A", "C:"},
        {".", "C:\\A", "C:\\A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandRelativePath(c.Path, c.Base), c.Expected) << c.Path << " against " << c.Base;
}

TEST(mainlib, ExpandRelativePathRefusesToClimbOutOrJoinNothing)
{
    // C:\A has two components, the drive being one of them. Two steps up use both and leave only
    // x, and a third has nothing to remove and throws.
    EXPECT_EQ(ExpandRelativePath("..\\..\\x", "C:\\A"), "x") << "as many as there are components";
    EXPECT_THROW(ExpandRelativePath("..\\..\\..\\x", "C:\\A"), platform::EListError) << "one more";
    EXPECT_THROW(ExpandRelativePath("..", "C:"), platform::EListError) << "nothing left to join";
    EXPECT_THROW(ExpandRelativePath(".", ""), platform::EListError);
}

TEST(mainlib, ExpandRelativePosixPath)
{
    // Unlike the backslash version, this one drops doubled and trailing slashes and does not throw
    // when climbing too far. From "rel", the first .. of ../../x removes rel and the second stays
    // in the result.
    const struct {
        const char* Path;
        const char* Base;
        const char* Expected;
    } cases[] = {
        {"../Maps/m.dat", "/home/u/Tiles", "/home/u/Maps/m.dat"},
        {"./x", "/a", "/a/x"},
        {"x", "/a/", "/a/x"},
        {"a//b/./c/", "/r", "/r/a/b/c"},
        {"/etc/x", "/a", "/etc/x"}, // absolute: as it is
        {"", "/a", "/a"},
        {"../../..", "/a/b", "/"}, // no climbing above the root
        {"../../x", "/a", "/x"},
        {"../../x", "rel", "../x"}, // a relative base keeps what it cannot take back
        {"../..", "rel/sub", "."},
        {"../y", "", "../y"},
        {"C:\\win", "/a", "/a/C:\\win"}, // a backslash is a plain character here
        {"\"q/x\"", "/a", "/a/\"q/x\""}, // and so are quotes
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandRelativePosixPath(c.Path, c.Base), c.Expected) << c.Path << " against " << c.Base;
}

// The desktop's file types in a crafted XDG tree.
class ProgramPathFromExt : public testfiles::XdgTreeTest {};

TEST_F(ProgramPathFromExt, GivesTheExecLineTheTypeNameOrNothing)
{
    // Each globs2 line holds a weight, a type and a file name pattern.
    Put("sys-data-2/mime/globs2", "50:text/plain:*.txt\n50:image/png:*.png\n50:image/gif:*.gif\n");
    Put("sys-data-2/applications/editor.desktop", "[Desktop Entry]\nType=Application\nExec=editor --new \"%F\"\n");
    Put("sys-data-2/applications/painter.desktop", "[Desktop Entry]\nType=Application\nExec=painter\n");
    // An entry in the user's data directory takes precedence over a system one of the same name,
    // and Hidden=true makes it count as deleted.
    Put("user-data/applications/painter.desktop", "[Desktop Entry]\nHidden=true\n");
    Put("user-config/mimeapps.list", "[Default Applications]\ntext/plain=editor.desktop\nimage/gif=painter.desktop\n");

    // The Exec line comes back as written, with its quotes and the %F field code still in place.
    EXPECT_EQ(GetProgramPathFromExt(".txt"), "editor --new \"%F\"");
    EXPECT_EQ(GetProgramPathFromExt(".TXT"), "editor --new \"%F\"");
    EXPECT_EQ(GetProgramPathFromExt(".png"), "image/png") << "a type without a default application";
    EXPECT_EQ(GetProgramPathFromExt(".gif"), "image/gif") << "its only default is hidden by the user";
    EXPECT_EQ(GetProgramPathFromExt(".zzz"), "");
    // Without its leading dot the extension matches nothing, although .txt is known.
    EXPECT_EQ(GetProgramPathFromExt("txt"), "");
}
