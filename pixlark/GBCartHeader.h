// The cartridge header of a Game Boy ROM image (bytes $100 to $14F), read field by field from
// outside data: each field is there only when the image holds all of its bytes, and the two
// checksums are recomputed and judged. The boot logo at $104 is not read or checked.
#pragma once

#include <platform/base/Exception.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pixlark {

// Where the fields lie in the image.
constexpr int32_t GBCartTitleOffset = 0x134; // 16 bytes, or 15 before a colour flag
constexpr int32_t GBCartCGBFlagOffset = 0x143;
constexpr int32_t GBCartTypeOffset = 0x147;
constexpr int32_t GBCartROMSizeOffset = 0x148;
constexpr int32_t GBCartRAMSizeOffset = 0x149;
constexpr int32_t GBCartHeaderChecksumOffset = 0x14D; // over the bytes $134 to $14C
constexpr int32_t GBCartGlobalChecksumOffset = 0x14E; // 2 bytes, big-endian, over all other bytes
constexpr int32_t GBCartHeaderEnd = 0x150; // the first byte after the header

// The most a cartridge image may hold for LoadGBCartImage: twice the largest ROM a header can
// declare (8 MiB, code $08), as for every Game Boy data file the project reads.
constexpr int64_t MaxGBCartImageBytes = 16 << 20;

enum TGBChecksumVerdict : uint8_t {
    gbcvMatches, // the stored value is the one the bytes give
    gbcvDiffers,
    gbcvMissing, // the image ends before the checksum or the bytes it covers
};

// The colour flag's meaning: bit 7 marks a Game Boy Color cartridge, and with bit 6 as well
// ($C0) one that runs on the Game Boy Color only. Without bit 7 the byte is the title's last.
enum TGBColorSupport : uint8_t { gbcsNone, gbcsEnhanced, gbcsOnly };

struct TGBChecksum {
    TGBChecksumVerdict Verdict = gbcvMissing;
    uint16_t Stored = 0; // as the header holds it (0 while missing)
    uint16_t Computed = 0; // as the bytes give it (0 while missing)
};

struct TGBCartHeader {
    int64_t ImageSize = 0; // bytes in the image read
    // The title's bytes up to the first NUL, as stored (not necessarily printable: see
    // PrintableTitle); absent when the image ends before the colour flag, which says how long
    // the title area is.
    std::optional<std::string> Title;
    std::optional<uint8_t> CGBFlag;
    std::optional<uint8_t> CartType;
    std::optional<uint8_t> ROMSizeCode;
    std::optional<uint8_t> RAMSizeCode;
    TGBChecksum HeaderChecksum; // $14D: x := x - byte - 1 over $134..$14C, from 0, in 8 bits
    TGBChecksum GlobalChecksum; // $14E-$14F: the 16-bit sum of every other byte of the image

    // Colour flag present with bit 7 set.
    bool IsColorCartridge() const { return CGBFlag && (*CGBFlag & 0x80) != 0; }
};

// Reads the header of Image, which may be of any length and hold anything; never raises.
TGBCartHeader ReadGBCartHeader(std::span<const uint8_t> Image);

TGBColorSupport GetColorSupport(uint8_t CGBFlag);
// The mapper and extras of a cartridge type code ("MBC1 + RAM + battery"); empty for a code
// no cartridge is known to use.
std::string_view GBCartTypeName(uint8_t Code);
// The ROM size a size code declares (32 KiB << code for codes 0 to 8); -1 for other codes.
int64_t GBROMSizeBytes(uint8_t Code);
// The cartridge RAM a RAM size code declares (0, 2, 8, 32, 128 or 64 KiB for codes 0 to 5); -1
// for other codes.
int32_t GBRAMSizeBytes(uint8_t Code);

// A title as text safe to show, print or put in double quotes: printable ASCII as it is but a
// backslash or double quote escaped with a backslash, and every other byte as \xNN.
std::string PrintableTitle(std::string_view Title);

// A cartridge image beyond MaxGBCartImageBytes; the message names the file.
class EGBCartImage : public platform::Exception {
public:
    using Exception::Exception;
};

// Reads the file whole. One beyond MaxGBCartImageBytes, including an endless device, raises
// EGBCartImage ("NAME: larger than 16777216 bytes, the most a cartridge image may hold")
// without reading further; a file that cannot be opened or read raises the file stream's
// EStreamError, which names it.
std::vector<uint8_t> LoadGBCartImage(const std::string& FileName);

} // namespace pixlark
