// The platform's 8-bit text is Windows-1252 (Latin-1 with printable characters in $80-$9F). These
// convert it to and from the UTF-8 of the window systems and their clipboards.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of an 8-bit character. The five bytes Windows-1252 leaves undefined
// ($81, $8D, $8F, $90, $9D) stand for the control characters of the same number.
char32_t AnsiToCodePoint(uint8_t ch);
std::string AnsiToUtf8(std::string_view text);
// Each character of UTF-8 text that has an 8-bit form becomes that byte; the others, zero
// characters and malformed bytes are dropped.
std::string Utf8ToAnsi(std::string_view text);

} // namespace platform
