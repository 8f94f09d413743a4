// gbtool rom info / rom tiles: look into a cartridge image without changing it: its header
// field by field with the checksums' verdicts, and the tiles at any offset as a PNG.
#include <tools/gbtool/commands.h>

#include <pixlark/GBCartHeader.h>
#include <pixlark/GBTiles2bpp.h>
#include <pixlark/ROMGrid.h>
#include <platform/base/StrUtils.h>
#include <platform/graphics/Png.h>

#include <array>
#include <climits>
#include <cstdio>
#include <optional>

namespace gbtool {

namespace {

using pixlark::TGBCartHeader;

// The most tiles one picture holds: 256 KiB of tile data, 128 x 8192 pixels.
constexpr int32_t MaxTiles = 16384;
// Used for the picture's size as well as for each tile's place in it, so the two cannot drift
// apart.
constexpr int32_t TilesPerRow = 16;

// Digits is a minimum width filled with zeros: 10 with two digits gives "$0A", while a longer
// value is printed in full. The buffer holds the eight digits of any 32-bit value; a width above
// 14 would be cut.
std::string Hex(uint32_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "$%0*X", digits, value);
    return text;
}

// A field the file does not reach; LastByte is the last byte the field needs.
std::string Missing(int32_t LastByte) { return "missing (the file has no byte " + Hex(LastByte, 3) + ")"; }

// MiB is used only for whole multiples: 2097152 gives "2 MiB", but 1572864 gives "1536 KiB". The
// KiB division drops a remainder. Callers filter out the negative result of an unknown code first.
std::string Size(int64_t bytes)
{
    if (bytes == 0)
        return "none";
    if (bytes >= 1 << 20 && bytes % (1 << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes / 1024) + " KiB";
}

// A missing title is reported with the colour flag's offset, the same last byte that the colour
// flag's own line names.
std::string TitleText(const TGBCartHeader& h)
{
    return h.Title ? "\"" + pixlark::PrintableTitle(*h.Title) + "\"" : Missing(pixlark::GBCartCGBFlagOffset);
}

// GetColorSupport's result indexes the meanings, so their order has to follow its values 0, 1 and
// 2.
std::string ColourText(const TGBCartHeader& h)
{
    if (!h.CGBFlag)
        return Missing(pixlark::GBCartCGBFlagOffset);
    static constexpr std::array<std::string_view, 3> meanings{
        "no Game Boy Color features", "Game Boy Color features, also runs on the Game Boy", "Game Boy Color only"};
    return Hex(*h.CGBFlag, 2) + ", " + std::string(meanings[pixlark::GetColorSupport(*h.CGBFlag)]);
}

// An empty name means the library has none for this code; the code itself is still shown, so an
// unknown type can be looked up.
std::string TypeText(const TGBCartHeader& h)
{
    if (!h.CartType)
        return Missing(pixlark::GBCartTypeOffset);
    const std::string_view name = pixlark::GBCartTypeName(*h.CartType);
    return Hex(*h.CartType, 2) + ", " + std::string(name.empty() ? "unknown" : name);
}

// A negative size marks an unknown code, and then there is nothing to compare with the file. A
// code for 32768 bytes in a file of 40000 gives "32 KiB, but the file holds 40000 bytes".
std::string ROMText(const TGBCartHeader& h)
{
    if (!h.ROMSizeCode)
        return Missing(pixlark::GBCartROMSizeOffset);
    const int64_t declared = pixlark::GBROMSizeBytes(*h.ROMSizeCode);
    std::string text = Hex(*h.ROMSizeCode, 2) + ", " + (declared < 0 ? "unknown" : Size(declared));
    if (declared >= 0 && declared != h.ImageSize)
        text += ", but the file holds " + std::to_string(h.ImageSize) + " bytes";
    return text;
}

// Unlike the ROM size, this is not compared with the file, as cartridge RAM is no part of the
// image. A declared size of 0 reads "none".
std::string RAMText(const TGBCartHeader& h)
{
    if (!h.RAMSizeCode)
        return Missing(pixlark::GBCartRAMSizeOffset);
    const int32_t declared = pixlark::GBRAMSizeBytes(*h.RAMSizeCode);
    return Hex(*h.RAMSizeCode, 2) + ", " + (declared < 0 ? "unknown" : Size(declared));
}

// Digits follows the width of the stored sum, two for the one-byte header checksum and four for
// the two-byte global one. Any verdict other than matches or differs is reported as a field the
// file does not reach.
std::string ChecksumText(const pixlark::TGBChecksum& c, int digits, int32_t LastByte)
{
    switch (c.Verdict) {
    case pixlark::gbcvMatches: return Hex(c.Stored, digits) + ", matches";
    case pixlark::gbcvDiffers: return Hex(c.Stored, digits) + ", differs: the bytes give " + Hex(c.Computed, digits);
    default: return Missing(LastByte);
    }
}

// Each helper words its own missing field, so a file that is too short still gets the full set of
// lines.
std::string HeaderReport(const TGBCartHeader& h, const std::string& name)
{
    const std::pair<const char*, std::string> lines[] = {
        {"title", TitleText(h)},
        {"colour flag", ColourText(h)},
        {"cartridge type", TypeText(h)},
        {"ROM size", ROMText(h)},
        {"RAM size", RAMText(h)},
        {"header checksum", ChecksumText(h.HeaderChecksum, 2, pixlark::GBCartHeaderChecksumOffset)},
        {"global checksum", ChecksumText(h.GlobalChecksum, 4, pixlark::GBCartHeaderEnd - 1)},
        {"logo", "not checked"},
    };
    std::string report = name + ": " + std::to_string(h.ImageSize) + " bytes\n";
    char label[32];
    for (const auto& [field, text] : lines) {
        // The padding to 17 leaves two spaces after the longest label, "header checksum" with 15
        // letters. The buffer cuts a label longer than 29.
        std::snprintf(label, sizeof label, "  %-17s", field);
        report += label + text + "\n";
    }
    return report;
}

// A number of the command line: decimal, $hex or 0xhex, from Least to Most.
int32_t ParseNumber(const std::string& text, const char* option, int32_t least, int32_t most)
{
    // Both limits are accepted values. The empty optional is tested first, as the comparisons
    // dereference it.
    const std::optional<int32_t> value = platform::TryStrToInt(text);
    if (!value || *value < least || *value > most)
        UsageError(std::string(option) + " takes a number from " + std::to_string(least) + " to " +
                   std::to_string(most) + " (decimal, $hex or 0xhex), not '" + text + "'");
    return *value;
}

// Tile n of `tiles` (16 bytes each) with its top-left pixel at ((n % 16) * 8, (n / 16) * 8), in
// the ROM grid's greys; places after the last tile of the last row stay white.
platform::TSurface TilesPicture(std::span<const uint8_t> tiles, int32_t count)
{
    platform::TSurface picture;
    // The row count is rounded up: 20 tiles give 128 x 16 pixels. Fewer than 16 tiles narrow the
    // picture, so 5 tiles give 40 x 8.
    picture.Resize(8 * std::min(count, TilesPerRow), 8 * ((count + TilesPerRow - 1) / TilesPerRow),
                   pixlark::ROMGridShades[0]);
    for (int32_t n = 0; n < count; ++n)
        for (int32_t row = 0; row < 8; ++row) {
            // A pixel row takes two bytes: row 3 of tile 2 is at 2 * 16 + 2 * 3 = 38, its second
            // byte at 39.
            const size_t at = static_cast<size_t>(n) * pixlark::Tile2bppBytes + 2 * static_cast<size_t>(row);
            const std::array<uint8_t, 8> pixels = pixlark::Decode2bppRow(tiles[at], tiles[at + 1]);
            uint32_t* line = picture.Row(n / TilesPerRow * 8 + row) + n % TilesPerRow * 8;
            for (int32_t x = 0; x < 8; ++x)
                line[x] = pixlark::ROMGridShades[pixels[x]];
        }
    return picture;
}

} // namespace

// A short file or a differing checksum is a finding in the report, not a failure: the status stays
// ExitOk, so a script has to read the text.
int RunRomInfo(Args args)
{
    const platform::TProgramArgs parsed = platform::ParseProgramArgs(args, {});
    if (parsed.Positional.size() != 1)
        UsageError("expected one cartridge image (or - for standard input)");
    const std::string& path = parsed.Positional[0];
    // The report goes to standard output, which may be redirected into the very image being read.
    RefuseSameFile(path, "-");
    const std::vector<uint8_t> image = ReadInput(path);
    WriteOutput("-", HeaderReport(pixlark::ReadGBCartHeader(image), DisplayName(path)));
    return ExitOk;
}

// The whole command line is checked before the image is read. --count is required, while a missing
// --offset means the start of the file.
int RunRomTiles(Args args)
{
    static constexpr std::array<std::string_view, 2> valueOptions{"offset", "count"};
    const platform::TProgramArgs parsed = platform::ParseProgramArgs(args, valueOptions);
    if (parsed.Positional.size() != 2)
        UsageError("expected a cartridge image and an output file (- for standard input or output)");
    const std::string* countText = parsed.Find("count");
    if (!countText)
        UsageError("--count K says how many tiles to write");
    const int32_t count = ParseNumber(*countText, "--count", 1, MaxTiles);
    const std::string* offsetText = parsed.Find("offset");
    const int32_t offset = offsetText ? ParseNumber(*offsetText, "--offset", 0, INT32_MAX) : 0;
    const std::string &in = parsed.Positional[0], &out = parsed.Positional[1];
    RefuseSameFile(in, out);

    const std::vector<uint8_t> image = ReadInput(in);
    // Computed in 64 bits, since the largest offset plus 16384 tiles of 16 bytes would overflow
    // 32. End is exclusive: two tiles from offset 32 end at 64, which a file of 64 bytes still
    // satisfies.
    const int64_t end = static_cast<int64_t>(offset) + static_cast<int64_t>(count) * pixlark::Tile2bppBytes;
    if (end > static_cast<int64_t>(image.size()))
        Fail(DisplayName(in) + ": " + std::to_string(count) + " tiles from offset " + std::to_string(offset) +
             " end at byte " + std::to_string(end) + ", past the end of its " + std::to_string(image.size()) +
             " bytes");
    // The span only views image, which has to stay alive until the picture is drawn. The check
    // above keeps the offset and length within it.
    const std::span<const uint8_t> tiles(image.data() + offset, static_cast<size_t>(end - offset));
    WriteOutput(out, platform::EncodeSurfaceToPng(TilesPicture(tiles, count)));
    return ExitOk;
}

} // namespace gbtool
