// Bytes for a console program's build: as they are (binary), as a C array or as assembler db
// lines, the forms in which tile data, maps and packed streams reach an assembler or compiler.
#pragma once

#include <platform/base/Exception.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pixlark {

enum TGBDataFormat : uint8_t { gbdfBinary, gbdfC, gbdfAsm };

// Raised for an array that cannot be written in the format asked for.
class EGBDataArray : public platform::Exception {
public:
    using Exception::Exception;
};

// Whether name can name an array in C and in assembler: a letter or '_', then letters, digits
// and '_' (ASCII).
bool IsDataArrayName(std::string_view name);

// data in `format`:
//   gbdfBinary  the bytes as they are (name and comment are not used);
//   gbdfC       "/* COMMENT */", then "const unsigned char NAME[N] = {", the bytes as 0x%02X,
//               12 to a line, each followed by a comma, then "};";
//   gbdfAsm     "; COMMENT", then "NAME:", then lines "    db $%02X, ..." of 16 bytes.
// Lines end with '\n'; comment is one line (without "*/"), its line left out when it is "".
// Raises EGBDataArray for a name that is no IsDataArrayName, and for empty data in C (which has
// no empty arrays).
std::vector<uint8_t> FormatDataArray(std::span<const uint8_t> data, TGBDataFormat format, const std::string& name,
                                     const std::string& comment);

} // namespace pixlark
