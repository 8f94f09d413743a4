// String routines of the platform: integer conversion, trimming and ASCII case handling.
// Strings are 8-bit text; only the letters a-z / A-Z have a case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Accepted syntax: optional leading blanks (code <= 32), an optional sign, then decimal digits,
// or '$' / "0x" / "0X" followed by hexadecimal digits; nothing after the number; the value
// must fit a signed 32-bit integer (a hexadecimal value may use all 32 bits, as a bit pattern).
std::optional<int32_t> TryStrToInt(std::string_view s);
// As TryStrToInt; raises EConvertError ("'12a' is not a valid integer value") on rejection.
int32_t StrToInt(std::string_view s);

std::string IntToStr(int64_t value);

// Remove leading and/or trailing characters of code 32 or less.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

std::string UpperCase(std::string_view s); // a-z become A-Z; every other byte is kept
std::string LowerCase(std::string_view s);

// Ordinal comparisons: < 0, 0 or > 0. CompareText ignores ASCII case.
int CompareStr(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b);
inline bool SameText(std::string_view a, std::string_view b) { return CompareText(a, b) == 0; }

} // namespace platform
