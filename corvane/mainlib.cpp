/*
 * Moves bytes and text between buffers, strings, streams, the clipboard and paths, using free
 * functions that keep no state between calls except a flag in the edit box being filtered. The
 * clipboard transfers share chunked loops for writing and reading, and a scoped lock that keeps a
 * global block addressable while it is copied. Both path resolvers cut base and path into
 * components, apply the dot steps to one growing list and join what remains. Message boxes go
 * through the application object, and nothing is shown while there is none.
 */
#include <corvane/mainlib.h>

#include <platform/base/GlobalMemory.h>
#include <platform/base/StrUtils.h>
#include <platform/base/Stream.h>
#include <platform/base/StringList.h>
#include <platform/graphics/Bitmap.h>
#include <platform/ui/Application.h>
#include <platform/ui/Clipboard.h>
#include <platform/ui/Edit.h>
#include <platform/ui/FileTypes.h>
#include <platform/ui/MessageBox.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace corvane {

void ClearBuf(void* buf, int32_t count)
{
    // The sign is tested before the cast, because -1 converted to size_t would be the largest
    // possible size.
    if (count > 0)
        std::memset(buf, 0, static_cast<size_t>(count));
}

void CopyBuf(const void* source, void* dest, int32_t count)
{
    if (count > 0)
        std::memmove(dest, source, static_cast<size_t>(count));
}

void SetBuffer(void* buf, int32_t a, int32_t b, uint8_t fill)
{
    // Widening one factor makes the multiplication 64-bit: 50000 * 50000 is 2500000000, which an
    // int32_t cannot hold.
    int64_t count = static_cast<int64_t>(a) * b;
    if (count > 0)
        std::memset(buf, fill, static_cast<size_t>(count));
}

bool MemComp(const void* a, const void* b, int32_t count)
{
    return count <= 0 || std::memcmp(a, b, static_cast<size_t>(count)) == 0;
}

int32_t BitsNeeded(int32_t n)
{
    int32_t digits = 0;
    // The body runs once before the test, so 0 and negative numbers count as one digit. For 5 the
    // values go 2, 1, 0, giving 3.
    do {
        n /= 2;
        ++digits;
    } while (n > 0);
    return digits;
}

int32_t CharLocBackWards(const std::string& s, char c)
{
    size_t pos = s.rfind(c);
    // rfind counts from 0, hence the added 1: the last ':' of "a:b:c" is at index 3 and is
    // reported as 4.
    return pos == std::string::npos ? -1 : static_cast<int32_t>(pos) + 1;
}

namespace {

bool IsWordSeparator(char c) { return c == '\t' || c == ' ' || c == ',' || c == ':' || c == ';'; }

} // namespace

void SeparateStrData(const std::string& s, platform::TStrings& list)
{
    std::string word;
    for (char c : s) {
        if (!IsWordSeparator(c)) {
            word += c;
            continue;
        }
        // The word is empty when s starts with a separator or two of them meet: "a, b" adds "a" at
        // the comma and nothing at the space.
        if (!word.empty())
            list.Add(word);
        word.clear();
    }
    // The last word has no separator after it to trigger the Add in the loop.
    if (!word.empty())
        list.Add(word);
}

int32_t SaveStrToInt(const std::string& s) { return platform::TryStrToInt(s).value_or(0); }

std::string LoadString(const std::string& value, const std::string& def)
{
    return platform::Trim(value.empty() ? def : value);
}

namespace {

std::bitset<256> MakeAlphaSet()
{
    std::bitset<256> set;
    for (int c = 33; c <= 126; ++c)
        if (c < '0' || c > '9')
            set.set(static_cast<size_t>(c));
    return set;
}

} // namespace

// Filled by a function call at start-up, so static initialisers in other source files must not
// rely on its contents.
const std::bitset<256> AlphaSet = MakeAlphaSet();

void ForceNumbers(platform::TCustomEdit& Edit)
{
    // This is the nested call raised by SetText below. Returning here stops the filter from
    // calling itself again and again.
    if (Edit.Tag != 0) {
        Edit.Tag = 0;
        return;
    }
    Edit.Tag = 1;
    bool removed = false;
    std::string digits;
    for (char c : Edit.GetText()) {
        if (c >= '0' && c <= '9')
            digits += c;
        else
            removed = true;
    }
    // Read before SetText replaces the text the position refers to. Typing "a" after "12" puts the
    // caret at 3, and it returns to 2 once the letter is gone.
    const int32_t caret = Edit.GetSelStart() - 1;
    Edit.SetText(digits);
    if (removed)
        Edit.SetSelStart(caret);
    // The nested call has normally reset the flag already. If SetText raised no change event, this
    // reset keeps the next real edit from being ignored.
    Edit.Tag = 0;
}

int32_t Msg(const std::string& Text, int32_t Kind, int32_t Flags)
{
    if (!platform::Application)
        return 0;
    const uint32_t flags = static_cast<uint32_t>(Flags);
    switch (Kind) {
    case 0: return platform::Application->MessageBox(Text, "Confirm", flags + platform::MB_ICONQUESTION);
    case 1: return platform::Application->MessageBox(Text, "Error", flags + platform::MB_ICONHAND);
    default: return platform::Application->MessageBox(Text, "", flags);
    }
}

// ---- Streams and the clipboard ----

namespace {

bool IsLineBreak(uint8_t byte) { return byte == '\n' || byte == '\r'; }

// Streams move at most INT32_MAX bytes a call.
int32_t ChunkOf(size_t left) { return static_cast<int32_t>(std::min<size_t>(left, INT32_MAX)); }

void WriteAll(platform::TStream& stream, const void* bytes, size_t count)
{
    const auto* at = static_cast<const uint8_t*>(bytes);
    for (size_t done = 0; done < count;) {
        // A count of 3000000000 goes out as 2147483647 bytes and then 852516353.
        const int32_t n = ChunkOf(count - done);
        stream.Write(at + done, n);
        done += static_cast<size_t>(n);
    }
}

// Reads up to count bytes; fewer only where the stream ends.
void ReadUpTo(platform::TStream& stream, void* bytes, size_t count)
{
    auto* at = static_cast<uint8_t*>(bytes);
    for (size_t done = 0; done < count;) {
        // A short read does not end the loop: 100 bytes arriving as 60 and then 40 still fill the
        // buffer. Only a result of zero or less stops it.
        const int32_t n = stream.Read(at + done, ChunkOf(count - done));
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

// A locked global block, unlocked when it goes.
class TBlockLock {
public:
    // Pairing the lock with the destructor means an exception from a stream in mid-copy still
    // unlocks the block.
    explicit TBlockLock(platform::HGLOBAL block) : Block(block), Bytes(platform::GlobalLock(block)) {}
    ~TBlockLock() { platform::GlobalUnlock(Block); }
    // A copy would unlock the same block a second time for a single lock.
    TBlockLock(const TBlockLock&) = delete;
    TBlockLock& operator=(const TBlockLock&) = delete;
    void* Get() const { return Bytes; }

private:
    platform::HGLOBAL Block;
    void* Bytes;
};

} // namespace

void LineFromStream(platform::TStream& stream, std::string& line)
{
    line.clear();
    while (stream.GetPosition() < stream.GetSize()) {
        uint8_t byte = 0;
        if (stream.Read(&byte, 1) != 1)
            return;
        if (!IsLineBreak(byte)) {
            line += static_cast<char>(byte);
            continue;
        }
        uint8_t next = 0;
        // Telling a two-byte break from a single one takes reading one byte ahead. In "ab\ncd"
        // that byte is "c", which belongs to the next line, so the position steps back. At the end
        // of the stream nothing was read and nothing is put back.
        if (stream.Read(&next, 1) == 1 && !IsLineBreak(next))
            stream.Seek(-1, platform::soCurrent);
        return;
    }
}

// The text is read whole, once: reading it into ever larger buffers would fetch it from the
// desktop again for every 2 KiB it holds.
void TextClipboardToStream(platform::TStream& stream)
{
    const std::string text = platform::Clipboard().GetAsText();
    stream.Seek(0, platform::soBeginning);
    WriteAll(stream, text.data(), text.size());
}

void ClipboardToStream(platform::TStream& stream)
{
    // The handle stays with the clipboard: the block is locked and copied here, not freed.
    const platform::HGLOBAL block = platform::Clipboard().GetAsHandle(platform::CF_TEXT);
    if (!block)
        return;
    const TBlockLock bytes(block);
    stream.Seek(0, platform::soBeginning);
    WriteAll(stream, bytes.Get(), platform::GlobalSize(block));
}

void StreamToClipboard(platform::TStream& stream)
{
    const int64_t size = stream.GetSize();
    // Rejects a negative size, which the cast would turn into a huge one, and a size whose extra
    // byte for the final zero would wrap to 0.
    if (size < 0 || static_cast<uint64_t>(size) >= SIZE_MAX)
        throw platform::EOutOfMemory();
    const platform::HGLOBAL block =
        platform::GlobalAlloc(platform::GMEM_MOVEABLE | platform::GMEM_DDESHARE, static_cast<size_t>(size) + 1);
    try {
        {
            // The inner scope unlocks the block before it is handed to the clipboard, or before
            // the handler below frees it.
            const TBlockLock bytes(block);
            stream.Seek(0, platform::soBeginning);
            // The block is all zeros, so its last byte ends the text whatever the stream yields.
            ReadUpTo(stream, bytes.Get(), static_cast<size_t>(size));
        }
        platform::Clipboard().SetAsHandle(platform::CF_TEXT, block);
    } catch (...) {
        // Without a completed hand-over the block is still owned here. After a successful
        // SetAsHandle it must not be freed, since the clipboard then owns it.
        platform::GlobalFree(block);
        throw;
    }
}

bool GetClipboardBitmapSize(int32_t& width, int32_t& height)
{
    platform::TClipboard& clipboard = platform::Clipboard();
    if (!clipboard.HasFormat(platform::CF_BITMAP))
        return false;
    platform::TBitmap picture;
    clipboard.AssignTo(picture);
    // The outputs are written only after AssignTo returns, so an exception there leaves the
    // caller's values unchanged.
    width = picture.GetWidth();
    height = picture.GetHeight();
    return true;
}

// ---- Paths ----

namespace {

// The components of a classic path (see ExpandRelativePath).
void SplitClassicPath(const std::string& path, platform::TStrings& components)
{
    std::string component;
    bool quoted = false;
    for (char c : path) {
        // The quotes stay in the component; they only switch off splitting, so "a\b" in quotes
        // remains one component.
        if (c == '"')
            quoted = !quoted;
        if (c == '\\' && !quoted && !component.empty()) {
            components.Add(component);
            component.clear();
            continue;
        }
        component += c;
    }
    if (!component.empty())
        components.Add(component);
}

bool HasDrive(const std::string& path) { return path.size() > 2 && path[1] == ':'; }

} // namespace

std::string ExpandRelativePath(const std::string& path, const std::string& base)
{
    if (path.empty())
        return base;
    if (HasDrive(path))
        return path;
    platform::TStringList result, steps;
    SplitClassicPath(base, result);
    SplitClassicPath(path, steps);
    for (int32_t i = 0; i < steps.GetCount(); ++i) {
        const std::string step = steps[i];
        // With base C:\a\b and path ..\c the list goes from C:, a, b to C:, a and then C:, a, c,
        // which joins to C:\a\c.
        if (step == "..")
            result.Delete(result.GetCount() - 1);
        else if (step != ".")
            result.Add(step);
    }
    std::string joined = result[0];
    for (int32_t i = 1; i < result.GetCount(); ++i)
        joined += "\\" + result[i];
    return joined;
}

namespace {

// Appends the components of a POSIX path to parts, resolving "." and ".." as it goes; `rooted`
// parts cannot climb above their root.
void WalkPosixPath(const std::string& path, bool rooted, std::vector<std::string>& parts)
{
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        // npos has to be replaced, because npos + 1 wraps to 0 and the walk would start over. With
        // size() the next start lies past the end and the loop finishes.
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        // A kept ".." must not be cancelled by another one, hence the check of back(). From base
        // "a", the path "../../b" removes a, keeps one ".." and gives "../b"; from "/a" the
        // surplus ".." is dropped and the result is "/b".
        if (part != "..")
            parts.push_back(part);
        else if (!parts.empty() && parts.back() != "..")
            parts.pop_back();
        else if (!rooted)
            parts.push_back(part);
    }
}

} // namespace

std::string ExpandRelativePosixPath(const std::string& path, const std::string& base)
{
    if (path.empty())
        return base;
    if (path[0] == '/')
        return path;
    // The base alone decides this for both walks, since they add to the same list.
    const bool rooted = !base.empty() && base[0] == '/';
    std::vector<std::string> parts;
    WalkPosixPath(base, rooted, parts);
    WalkPosixPath(path, rooted, parts);
    std::string joined;
    // No part is empty, so joined is empty only before the first one. That part gets a "/" only
    // when rooted: a and b become "/a/b" or "a/b".
    for (const std::string& part : parts)
        joined += (joined.empty() && !rooted ? "" : "/") + part;
    if (joined.empty())
        return rooted ? "/" : ".";
    return joined;
}

// ---- File types ----

std::string GetProgramPathFromExt(const std::string& ext)
{
    const std::string type = platform::MimeTypeOfExtension(ext);
    if (type.empty())
        return "";
    const std::string application = platform::DefaultApplicationOf(type);
    // The entry is looked up only when an application was found; either miss leaves exec empty,
    // which selects the type name below.
    const std::string exec = application.empty() ? "" : platform::DesktopEntryExec(application);
    return exec.empty() ? type : exec;
}

} // namespace corvane
