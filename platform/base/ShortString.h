// ShortString<N>: a length byte followed by room for N 8-bit characters, the fixed-size string
// that binary records embed. Longer text is cut to N characters on assignment.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

template <uint8_t N>
struct ShortString {
    uint8_t Length = 0;
    char Chars[N] = {};

    ShortString() = default;
    ShortString(std::string_view s) { Assign(s); } // NOLINT: converting, like the text it holds

    void Assign(std::string_view s)
    {
        Length = static_cast<uint8_t>(std::min<size_t>(s.size(), N));
        std::memcpy(Chars, s.data(), Length);
    }
    // The stored text; a length byte above N (damaged data) is read as N.
    std::string_view View() const { return {Chars, std::min<size_t>(Length, N)}; }
    std::string Str() const { return std::string(View()); }

    static constexpr uint8_t Capacity = N;
};

} // namespace platform
