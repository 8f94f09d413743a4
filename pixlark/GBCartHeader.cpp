/*
 * Decodes the header of a cartridge image of any length, names or sizes the codes found in it, and
 * loads image files up to a size cap. ReadGBCartHeader collects the fields through helpers that
 * check the image's length before indexing, so a short image yields absent fields instead of a
 * failure. The code lookups work on single bytes and answer unknown codes with an empty name or
 * -1.
 */
#include <pixlark/GBCartHeader.h>

#include <platform/base/Stream.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace pixlark {

namespace {

using TImage = std::span<const uint8_t>;

constexpr int32_t TitleLength = 16;
constexpr int32_t ColorTitleLength = 15; // the colour flag takes the title's last byte

// The byte at Offset, when the image holds it.
std::optional<uint8_t> ByteAt(TImage image, int32_t offset)
{
    if (image.size() <= static_cast<size_t>(offset))
        return std::nullopt;
    return image[static_cast<size_t>(offset)];
}

std::optional<std::string> ReadTitle(TImage image, std::optional<uint8_t> flag)
{
    // The flag at $143 is also the last byte of the 16-byte title area, so its presence proves
    // that the whole area lies in the image and subspan stays in range.
    if (!flag)
        return std::nullopt;
    const int32_t length = (*flag & 0x80) ? ColorTitleLength : TitleLength;
    const auto area = image.subspan(GBCartTitleOffset, static_cast<size_t>(length));
    // Without a NUL, end is the area's end and the title takes all 15 or 16 bytes.
    const auto end = std::find(area.begin(), area.end(), uint8_t{0});
    return std::string(area.begin(), end);
}

TGBChecksum Judge(uint16_t stored, uint16_t computed)
{
    return {stored == computed ? gbcvMatches : gbcvDiffers, stored, computed};
}

TGBChecksum HeaderChecksum(TImage image)
{
    const std::optional<uint8_t> stored = ByteAt(image, GBCartHeaderChecksumOffset);
    // The stored byte lies behind all the bytes it covers, so this one check also covers the
    // loop's indexing.
    if (!stored)
        return {};
    uint8_t x = 0;
    // Covers 25 bytes; if all are zero, x ends at -25 in 8 bits, which is $E7.
    for (int32_t i = GBCartTitleOffset; i < GBCartHeaderChecksumOffset; ++i)
        x = static_cast<uint8_t>(x - image[static_cast<size_t>(i)] - 1);
    return Judge(*stored, x);
}

TGBChecksum GlobalChecksum(TImage image)
{
    if (image.size() < static_cast<size_t>(GBCartHeaderEnd))
        return {};
    const size_t at = GBCartGlobalChecksumOffset;
    uint32_t sum = 0; // wraps harmlessly: only its low 16 bits count
    for (const uint8_t byte : image)
        sum += byte;
    // The loop also added the checksum's own two bytes, which don't count towards it. Unsigned
    // wrapping keeps the low 16 bits right here too.
    sum -= image[at] + image[at + 1];
    return Judge(static_cast<uint16_t>(image[at] << 8 | image[at + 1]), static_cast<uint16_t>(sum));
}

} // namespace

TGBCartHeader ReadGBCartHeader(std::span<const uint8_t> Image)
{
    TGBCartHeader header;
    header.ImageSize = static_cast<int64_t>(Image.size());
    // Must come before the title, whose length depends on the flag.
    header.CGBFlag = ByteAt(Image, GBCartCGBFlagOffset);
    header.Title = ReadTitle(Image, header.CGBFlag);
    header.CartType = ByteAt(Image, GBCartTypeOffset);
    header.ROMSizeCode = ByteAt(Image, GBCartROMSizeOffset);
    header.RAMSizeCode = ByteAt(Image, GBCartRAMSizeOffset);
    header.HeaderChecksum = HeaderChecksum(Image);
    header.GlobalChecksum = GlobalChecksum(Image);
    return header;
}

TGBColorSupport GetColorSupport(uint8_t CGBFlag)
{
    // Bit 6 means nothing without bit 7: $41 is a title's letter A and gives gbcsNone, $80 gives
    // gbcsEnhanced and $C0 gbcsOnly.
    if (!(CGBFlag & 0x80))
        return gbcsNone;
    return (CGBFlag & 0x40) ? gbcsOnly : gbcsEnhanced;
}

std::string_view GBCartTypeName(uint8_t Code)
{
    struct TName {
        uint8_t Code;
        std::string_view Name;
    };
    static constexpr std::array<TName, 28> names{{
        {0x00, "ROM only"},
        {0x01, "MBC1"},
        {0x02, "MBC1 + RAM"},
        {0x03, "MBC1 + RAM + battery"},
        {0x05, "MBC2"},
        {0x06, "MBC2 + battery"},
        {0x08, "ROM + RAM"},
        {0x09, "ROM + RAM + battery"},
        {0x0B, "MMM01"},
        {0x0C, "MMM01 + RAM"},
        {0x0D, "MMM01 + RAM + battery"},
        {0x0F, "MBC3 + timer + battery"},
        {0x10, "MBC3 + timer + RAM + battery"},
        {0x11, "MBC3"},
        {0x12, "MBC3 + RAM"},
        {0x13, "MBC3 + RAM + battery"},
        {0x19, "MBC5"},
        {0x1A, "MBC5 + RAM"},
        {0x1B, "MBC5 + RAM + battery"},
        {0x1C, "MBC5 + rumble"},
        {0x1D, "MBC5 + rumble + RAM"},
        {0x1E, "MBC5 + rumble + RAM + battery"},
        {0x20, "MBC6"},
        {0x22, "MBC7 + sensor + rumble + RAM + battery"},
        {0xFC, "Pocket Camera"},
        {0xFD, "Bandai TAMA5"},
        {0xFE, "HuC3"},
        {0xFF, "HuC1 + RAM + battery"},
    }};
    // The codes have gaps, so they are searched for, not used as an index. The returned view
    // points at a string literal and never expires.
    const auto found = std::find_if(names.begin(), names.end(), [Code](const TName& n) { return n.Code == Code; });
    return found == names.end() ? std::string_view() : found->Name;
}

// The range is tested before shifting, as a large code would shift too far for 64 bits. Code 5
// gives 32768 << 5 = 1 MiB.
int64_t GBROMSizeBytes(uint8_t Code) { return Code <= 8 ? int64_t{32768} << Code : -1; }

int32_t GBRAMSizeBytes(uint8_t Code)
{
    // A table, because the sizes don't rise steadily: code 5 is smaller than code 4.
    static constexpr std::array<int32_t, 6> sizes{0, 2048, 8192, 32768, 131072, 65536};
    return Code < sizes.size() ? sizes[Code] : -1;
}

std::string PrintableTitle(std::string_view Title)
{
    std::string text;
    for (const char c : Title) {
        // Where char is signed, bytes from $80 up would be negative and print as more than two hex
        // digits; as uint8_t, $80 becomes \x80.
        const auto byte = static_cast<uint8_t>(c);
        if (c == '\\' || c == '"') {
            text += '\\';
            text += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            text += c;
        } else {
            // Four characters and the terminating NUL.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            text += escape;
        }
    }
    return text;
}

std::vector<uint8_t> LoadGBCartImage(const std::string& FileName)
{
    std::optional<std::vector<uint8_t>> image = platform::ReadFileUpTo(FileName, MaxGBCartImageBytes);
    if (!image)
        throw EGBCartImage(FileName + ": larger than " + std::to_string(MaxGBCartImageBytes) +
                           " bytes, the most a cartridge image may hold");
    // Moved out of the optional, since returning *image would copy the whole file's bytes.
    return std::move(*image);
}

} // namespace pixlark
