#include <corvane/mainlib.h>

#include <platform/base/ScopeExit.h>
#include <platform/base/StrUtils.h>
#include <platform/base/StringList.h>
#include <platform/ui/Application.h>
#include <platform/ui/Edit.h>
#include <platform/ui/MessageBox.h>

#include <cstring>

namespace corvane {

void ClearBuf(void* buf, int32_t count)
{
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
    do {
        n /= 2;
        ++digits;
    } while (n > 0);
    return digits;
}

int32_t CharLocBackWards(const std::string& s, char c)
{
    size_t pos = s.rfind(c);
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
        if (!word.empty())
            list.Add(word);
        word.clear();
    }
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

const std::bitset<256> AlphaSet = MakeAlphaSet();

void ForceNumbers(platform::TCustomEdit& edit)
{
    if (edit.Tag != 0) {
        edit.Tag = 0;
        return;
    }
    edit.Tag = 1;
    platform::TScopeExit clearMark([&edit] { edit.Tag = 0; });
    std::string digits;
    bool removed = false;
    for (char c : edit.GetText()) {
        if (c >= '0' && c <= '9')
            digits += c;
        else
            removed = true;
    }
    // The caret sits after what was typed; a vanished character leaves it one place further
    // left. The edit clamps a position before the start to 0.
    const int32_t caret = edit.GetSelStart() - 1;
    edit.SetText(digits);
    if (removed)
        edit.SetSelStart(caret);
}

int32_t Msg(const std::string& Text, int32_t Kind, int32_t Flags)
{
    if (!platform::Application)
        return 0;
    std::string caption;
    uint32_t flags = static_cast<uint32_t>(Flags);
    if (Kind == MsgConfirm) {
        caption = "Confirm";
        flags += platform::MB_ICONQUESTION;
    } else if (Kind == MsgError) {
        caption = "Error";
        flags += platform::MB_ICONHAND;
    }
    return platform::Application->MessageBox(Text, caption, flags);
}

} // namespace corvane
