/*
 * Converts between text and integers, trims blanks, changes ASCII case and compares strings, byte
 * by byte and without a locale. TryStrToInt peels off blanks, sign and base prefix in that order,
 * then gives the bare digits to ParseDigits with the largest magnitude that sign and base permit.
 * StrToInt turns its empty result into an exception. The two case helpers serve digit parsing,
 * case conversion and CompareText alike.
 */
#include <platform/base/StrUtils.h>

#include <platform/base/Exception.h>

#include <algorithm>

namespace platform {

namespace {

// The cast matters where char is signed: bytes 128 to 255 would be negative there and count as
// blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = ToLower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Above both bases in use, 10 and 16, so the caller's d >= base test rejects the character.
    return 99;
}

// Sign-less digits in the given base, up to `limit`; nullopt on any stray character or overflow.
std::optional<uint64_t> ParseDigits(std::string_view digits, int base, uint64_t limit)
{
    if (digits.empty())
        return std::nullopt;
    uint64_t value = 0;
    for (char c : digits) {
        int d = DigitValue(c);
        if (d >= base)
            return std::nullopt;
        // Cannot wrap: value is at most limit here, and limit is at most 0xFFFFFFFF, so even times
        // 16 plus 15 fits easily in 64 bits.
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

template <char (*Convert)(char)>
std::string MapChars(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), Convert);
    return out;
}

} // namespace

std::optional<int32_t> TryStrToInt(std::string_view s)
{
    size_t start = 0;
    while (start < s.size() && IsBlank(s[start]))
        ++start;
    s.remove_prefix(start);

    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }

    int base = 10;
    if (!s.empty() && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }

    // A hexadecimal literal is a 32-bit pattern ($FFFFFFFF is -1); a decimal one is a value.
    uint64_t limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    auto magnitude = ParseDigits(s, base, limit);
    if (!magnitude)
        return std::nullopt;
    auto bits = static_cast<uint32_t>(*magnitude);
    // Negated as unsigned, since the magnitude 0x80000000 of "-2147483648" has no positive
    // int32_t; it maps to itself and becomes the lowest value. For hexadecimal the pattern is
    // negated: "-$FFFFFFFF" gives 1.
    if (negative)
        bits = 0u - bits;
    return static_cast<int32_t>(bits);
}

int32_t StrToInt(std::string_view s)
{
    if (auto value = TryStrToInt(s))
        return *value;
    throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
}

std::string IntToStr(int64_t value) { return std::to_string(value); }

std::string TrimLeft(std::string_view s)
{
    auto first = std::find_if_not(s.begin(), s.end(), IsBlank);
    return std::string(first, s.end());
}

std::string TrimRight(std::string_view s)
{
    auto last = std::find_if_not(s.rbegin(), s.rend(), IsBlank);
    return std::string(s.begin(), last.base());
}

std::string Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

std::string UpperCase(std::string_view s) { return MapChars<ToUpper>(s); }
std::string LowerCase(std::string_view s) { return MapChars<ToLower>(s); }

int CompareStr(std::string_view a, std::string_view b)
{
    int c = a.compare(b);
    return (c > 0) - (c < 0);
}

int CompareText(std::string_view a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes above 127 sort after ASCII, as they do in CompareStr.
        auto ca = static_cast<unsigned char>(ToUpper(a[i]));
        auto cb = static_cast<unsigned char>(ToUpper(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return (a.size() > b.size()) - (a.size() < b.size());
}

} // namespace platform
