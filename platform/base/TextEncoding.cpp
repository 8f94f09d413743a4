#include <platform/base/TextEncoding.h>

#include <array>

namespace platform {

namespace {

// Bytes $80-$9F of Windows-1252; every other byte is the code point of the same value.
constexpr std::array<char16_t, 32> High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of a code point, 0 when it has none.
uint8_t AnsiOf(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100))
        return static_cast<uint8_t>(cp);
    for (size_t i = 0; i < High.size(); ++i)
        if (High[i] == cp)
            return static_cast<uint8_t>(0x80 + i);
    return 0;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reads one UTF-8 character at `at` and steps past it; a malformed one gives U+FFFD (which has no
// 8-bit form) and steps one byte.
char32_t NextCodePoint(std::string_view text, size_t& at)
{
    const auto lead = static_cast<uint8_t>(text[at++]);
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra < 0)
        return 0xFFFD;
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if (at >= text.size() || (static_cast<uint8_t>(text[at]) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (static_cast<uint8_t>(text[at++]) & 0x3F);
    }
    return cp;
}

} // namespace

char32_t AnsiToCodePoint(uint8_t ch) { return ch >= 0x80 && ch < 0xA0 ? High[ch - 0x80] : ch; }

std::string AnsiToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        AppendUtf8(out, AnsiToCodePoint(static_cast<uint8_t>(c)));
    return out;
}

std::string Utf8ToAnsi(std::string_view text)
{
    std::string out;
    for (size_t at = 0; at < text.size();)
        if (uint8_t b = AnsiOf(NextCodePoint(text, at)); b != 0)
            out += static_cast<char>(b);
    return out;
}

} // namespace platform
