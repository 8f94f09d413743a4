/*
 * Checks how a cartridge header is read from an image in memory, how its codes and title are
 * turned into names, sizes and printable text, and how an image file is loaded within a size
 * limit. The header tests start from one good image and cut it short or change single bytes, then
 * compare each field and both checksum verdicts. A field the image does not reach must read as
 * absent, not as zero. The global checksum is compared with PlainSum, a separate count made here.
 */
#include <pixlark/GBCartHeader.h>

#include <CartImage.h>
#include <TestFiles.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace pixlark;
using cartimage::Bytes;

namespace {

// The base image for the cases below. Its 0x10000 bytes agree with ROM size code 1, which stands
// for 65536, and its title is shorter than the field, so NULs follow it.
const cartimage::TCartFields Good{.Title = "HELLO WORLD",
                                  .CGBFlag = 0x80,
                                  .CartType = 0x03,
                                  .ROMSizeCode = 0x01,
                                  .RAMSizeCode = 0x02,
                                  .Size = 0x10000,
                                  .Tiles = cartimage::PatternTiles(40)};

// Takes the image by value, so the caller's copy stays whole for the next case.
Bytes Cut(Bytes image, size_t size)
{
    image.resize(size);
    return image;
}

// Changes one byte and leaves the stored checksums as they were, so the change must show up in the
// verdicts.
Bytes Poke(Bytes image, size_t at, uint8_t value)
{
    image[at] = value;
    return image;
}

// What a header must read as: nullopt for a field the image does not reach.
struct Expectation {
    std::optional<std::string> title;
    std::optional<uint8_t> flag, type, romCode, ramCode;
    // The verdicts need no optional, because gbcvMissing already says that the checksum is not
    // there.
    TGBChecksumVerdict headerVerdict, globalVerdict;
};

// The sum the global checksum must hold, counted plainly over every byte but its own two.
uint16_t PlainSum(const Bytes& image)
{
    uint64_t sum = 0;
    for (size_t i = 0; i < image.size(); ++i)
        sum += i == 0x14E || i == 0x14F ? 0 : image[i];
    // The remainder keeps the low 16 bits, which is all the two checksum bytes can hold.
    return static_cast<uint16_t>(sum % 65536);
}

TEST(ReadGBCartHeader, ReadsEachFieldTheImageHolds)
{
    const Bytes good = cartimage::MakeImage(Good);
    cartimage::TCartFields old = Good;
    // The sixteenth byte 'P' is 0x50. Its high bit is clear, so it counts as title text and is
    // also reported as the flag.
    old.Title = "ABCDEFGHIJKLMNOP"; // sixteen bytes: the last one stands where a colour flag would
    old.CGBFlag = 0;
    cartimage::TCartFields only = Good;
    only.Title = "ABCDEFGHIJKLMNO";
    only.CGBFlag = 0xC0;
    cartimage::TCartFields odd = Good;
    // The explicit length of 6 covers the raw bytes. Reading the header must return them
    // unescaped; only PrintableTitle escapes.
    odd.Title = std::string("Z\x01\xFFq\"\\", 6);
    // Only 0x150 bytes long by design, so its global checksum matches, unlike that of the larger
    // image cut to the same length.
    const Bytes shortGood = cartimage::MakeImage({.Title = "SHORT", .CGBFlag = 0x80, .CartType = 0x1B, .Size = 0x150});
    struct Case {
        const char* what;
        Bytes image;
        Expectation expected;
    };
    // The title ends at its first NUL, so the 'X' at 0x141 changes both checksums but not the
    // text. The global sum includes the header checksum byte, so damage to 0x14D upsets both
    // verdicts. At a cut of 0x143 all fifteen title bytes are there, yet no title is expected,
    // since the flag byte decides whether the title has fifteen or sixteen. A cut at 0x14F leaves
    // half of the global checksum, which counts as missing.
    const Case cases[] = {
        {"a good image", good, {"HELLO WORLD", 0x80, 0x03, 0x01, 0x02, gbcvMatches, gbcvMatches}},
        {"a sixteen-byte title",
         cartimage::MakeImage(old),
         {"ABCDEFGHIJKLMNOP", 'P', 0x03, 0x01, 0x02, gbcvMatches, gbcvMatches}},
        {"colour only",
         cartimage::MakeImage(only),
         {"ABCDEFGHIJKLMNO", 0xC0, 0x03, 0x01, 0x02, gbcvMatches, gbcvMatches}},
        {"bytes outside ASCII in the title",
         cartimage::MakeImage(odd),
         {std::string("Z\x01\xFFq\"\\", 6), 0x80, 0x03, 0x01, 0x02, gbcvMatches, gbcvMatches}},
        {"a title padded with NULs and a byte after them",
         Poke(good, 0x141, 'X'),
         {"HELLO WORLD", 0x80, 0x03, 0x01, 0x02, gbcvDiffers, gbcvDiffers}},
        {"a damaged header checksum",
         Poke(good, 0x14D, static_cast<uint8_t>(good[0x14D] + 1)),
         {"HELLO WORLD", 0x80, 0x03, 0x01, 0x02, gbcvDiffers, gbcvDiffers}},
        {"a damaged global checksum",
         Poke(good, 0x14F, static_cast<uint8_t>(good[0x14F] ^ 0x10)),
         {"HELLO WORLD", 0x80, 0x03, 0x01, 0x02, gbcvMatches, gbcvDiffers}},
        {"a changed tile byte",
         Poke(good, 0x4000, static_cast<uint8_t>(good[0x4000] + 7)),
         {"HELLO WORLD", 0x80, 0x03, 0x01, 0x02, gbcvMatches, gbcvDiffers}},
        {"every byte $FF",
         Bytes(0x150, 0xFF),
         {std::string(15, '\xFF'), 0xFF, 0xFF, 0xFF, 0xFF, gbcvDiffers, gbcvDiffers}},
        // Short images, cut at each place a field begins or ends.
        {"empty", {}, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, gbcvMissing, gbcvMissing}},
        {"cut at $100", Cut(good, 0x100), {{}, {}, {}, {}, {}, gbcvMissing, gbcvMissing}},
        {"cut inside the title", Cut(good, 0x13A), {{}, {}, {}, {}, {}, gbcvMissing, gbcvMissing}},
        {"cut before the colour flag", Cut(good, 0x143), {{}, {}, {}, {}, {}, gbcvMissing, gbcvMissing}},
        {"cut after the colour flag", Cut(good, 0x144), {"HELLO WORLD", 0x80, {}, {}, {}, gbcvMissing, gbcvMissing}},
        {"cut before the ROM size", Cut(good, 0x148), {"HELLO WORLD", 0x80, 0x03, {}, {}, gbcvMissing, gbcvMissing}},
        {"cut before the RAM size", Cut(good, 0x149), {"HELLO WORLD", 0x80, 0x03, 0x01, {}, gbcvMissing, gbcvMissing}},
        {"cut before the header checksum",
         Cut(good, 0x14D),
         {"HELLO WORLD", 0x80, 0x03, 0x01, 0x02, gbcvMissing, gbcvMissing}},
        {"cut after the header checksum",
         Cut(good, 0x14E),
         {"HELLO WORLD", 0x80, 0x03, 0x01, 0x02, gbcvMatches, gbcvMissing}},
        {"cut inside the global checksum",
         Cut(good, 0x14F),
         {"HELLO WORLD", 0x80, 0x03, 0x01, 0x02, gbcvMatches, gbcvMissing}},
        {"cut after the header", Cut(good, 0x150), {"HELLO WORLD", 0x80, 0x03, 0x01, 0x02, gbcvMatches, gbcvDiffers}},
        {"a whole image of the header alone", shortGood, {"SHORT", 0x80, 0x1B, 0x00, 0x00, gbcvMatches, gbcvMatches}},
    };
    for (const Case& c : cases) {
        const TGBCartHeader h = ReadGBCartHeader(c.image);
        const Expectation& e = c.expected;
        EXPECT_EQ(h.ImageSize, static_cast<int64_t>(c.image.size())) << c.what;
        EXPECT_EQ(h.Title, e.title) << c.what;
        EXPECT_EQ(h.CGBFlag, e.flag) << c.what;
        EXPECT_EQ(h.CartType, e.type) << c.what;
        EXPECT_EQ(h.ROMSizeCode, e.romCode) << c.what;
        EXPECT_EQ(h.RAMSizeCode, e.ramCode) << c.what;
        EXPECT_EQ(h.HeaderChecksum.Verdict, e.headerVerdict) << c.what;
        EXPECT_EQ(h.GlobalChecksum.Verdict, e.globalVerdict) << c.what;
        // An absent flag must give false, and so must 'P', whose high bit is clear.
        EXPECT_EQ(h.IsColorCartridge(), e.flag && (*e.flag & 0x80)) << c.what;
        // The stored and computed values mean something only when the verdict is not gbcvMissing;
        // for the header checksum both must then be 0.
        if (e.headerVerdict != gbcvMissing) {
            EXPECT_EQ(h.HeaderChecksum.Stored, c.image[0x14D]) << c.what;
        } else {
            EXPECT_EQ(h.HeaderChecksum.Stored, 0) << c.what;
            EXPECT_EQ(h.HeaderChecksum.Computed, 0) << c.what;
        }
        if (e.globalVerdict != gbcvMissing) {
            // The high byte comes first in the image.
            EXPECT_EQ(h.GlobalChecksum.Stored, c.image[0x14E] << 8 | c.image[0x14F]) << c.what;
            EXPECT_EQ(h.GlobalChecksum.Computed, PlainSum(c.image)) << c.what;
        }
    }
}

// The header checksum of known bytes, worked by hand: over 25 bytes of 0 it is -25 = $E7, and
// each byte more in the title lowers it by that byte.
TEST(ReadGBCartHeader, HeaderChecksumOfKnownBytes)
{
    Bytes image(0x150, 0);
    EXPECT_EQ(ReadGBCartHeader(image).HeaderChecksum.Computed, 0xE7);
    // These are the first and the last byte of the range 0x134 to 0x14C, so both ends are shown to
    // count.
    image[0x134] = 0x41;
    image[0x14C] = 0x01;
    EXPECT_EQ(ReadGBCartHeader(image).HeaderChecksum.Computed, 0xE7 - 0x41 - 0x01);
    // 0x41 + 0x01 = 0x42, so the matching value is 0xE7 - 0x42 = 0xA5.
    image[0x14D] = 0xE7 - 0x42;
    EXPECT_EQ(ReadGBCartHeader(image).HeaderChecksum.Verdict, gbcvMatches);
    // Bytes outside $134..$14C do not count.
    image[0x133] = 0x55;
    // 0x133 and 0x14E lie directly on either side of the summed range and the checksum byte.
    image[0x14E] = 0x66;
    EXPECT_EQ(ReadGBCartHeader(image).HeaderChecksum.Verdict, gbcvMatches);
}

TEST(ReadGBCartHeader, GlobalChecksumIsBigEndianOverTheWholeImage)
{
    Bytes image(MaxGBCartImageBytes, 0xFF); // the largest image: its sum passes 32 bits of 8-bit adds
    // Two different bytes, so swapping them would read 0x3412.
    image[0x14E] = 0x12;
    image[0x14F] = 0x34;
    const TGBCartHeader h = ReadGBCartHeader(image);
    EXPECT_EQ(h.GlobalChecksum.Stored, 0x1234);
    EXPECT_EQ(h.GlobalChecksum.Computed, PlainSum(image));
    // PlainSum skips these two bytes, so writing the first does not change the sum the second is
    // taken from. With 16777216 bytes in all, the rest add up to 0xFE02 in 16 bits: 0xFE goes here
    // and 0x02 after it.
    image[0x14E] = static_cast<uint8_t>(PlainSum(image) >> 8);
    image[0x14F] = static_cast<uint8_t>(PlainSum(image));
    EXPECT_EQ(ReadGBCartHeader(image).GlobalChecksum.Verdict, gbcvMatches);
}

TEST(GBCartHeaderCodes, NamesAndSizes)
{
    EXPECT_EQ(GBCartTypeName(0x00), "ROM only");
    EXPECT_EQ(GBCartTypeName(0x03), "MBC1 + RAM + battery");
    EXPECT_EQ(GBCartTypeName(0x13), "MBC3 + RAM + battery");
    EXPECT_EQ(GBCartTypeName(0x1B), "MBC5 + RAM + battery");
    EXPECT_EQ(GBCartTypeName(0xFF), "HuC1 + RAM + battery");
    // An unknown type gives an empty name, not an error.
    for (const uint8_t unknown : {0x04, 0x07, 0x0A, 0x0E, 0x14, 0x21, 0x42, 0xFB})
        EXPECT_EQ(GBCartTypeName(unknown), "") << int(unknown);

    // The ROM size doubles with each code, 32768 << code: code 3 gives 262144. The RAM sizes
    // follow no such rule, as code 4 stands for more than code 5, so they cannot be computed by a
    // shift. An unknown code gives -1, which keeps it apart from the 0 that means no RAM.
    const struct {
        uint8_t code;
        int64_t rom;
        int32_t ram;
    } sizes[] = {{0, 32768, 0},       {1, 65536, 2048},    {2, 131072, 8192}, {3, 262144, 32768},
                 {4, 524288, 131072}, {5, 1048576, 65536}, {6, 2097152, -1},  {8, 8388608, -1},
                 {9, -1, -1},         {0x52, -1, -1},      {0xFF, -1, -1}};
    for (const auto& s : sizes) {
        EXPECT_EQ(GBROMSizeBytes(s.code), s.rom) << int(s.code);
        EXPECT_EQ(GBRAMSizeBytes(s.code), s.ram) << int(s.code);
    }

    // Bit 7 decides whether there is colour support at all, and only then does bit 6 make it
    // colour only. That is why 0x41 and 0x7F give none although their bit 6 is set.
    const struct {
        uint8_t flag;
        TGBColorSupport support;
    } flags[] = {{0x00, gbcsNone},     {0x41, gbcsNone}, {0x7F, gbcsNone}, {0x80, gbcsEnhanced},
                 {0x84, gbcsEnhanced}, {0xC0, gbcsOnly}, {0xFF, gbcsOnly}};
    for (const auto& f : flags)
        EXPECT_EQ(GetColorSupport(f.flag), f.support) << int(f.flag);
}

TEST(PrintableTitle, EscapesEverythingButPrintableASCII)
{
    EXPECT_EQ(PrintableTitle("HELLO WORLD"), "HELLO WORLD");
    // The literal is split because a hex escape takes every hex digit after it and would swallow
    // the B. The length of 3 keeps the NUL from ending the string.
    EXPECT_EQ(PrintableTitle(std::string("A\x00"
                                         "B",
                                         3)),
              "A\\x00B");
    // Control bytes, DEL and bytes from 0x80 up become \x with two upper-case digits, so a title
    // cannot send escape sequences to a terminal.
    EXPECT_EQ(PrintableTitle("\x1b[2J\x7f\x80\xff"), "\\x1B[2J\\x7F\\x80\\xFF");
    // Quotes and backslashes are escaped too, so a backslash in the title cannot be taken for the
    // start of an escape.
    EXPECT_EQ(PrintableTitle("say \"hi\" \\o/"), "say \\\"hi\\\" \\\\o/");
    EXPECT_EQ(PrintableTitle(""), "");
}

class LoadGBCartImageTest : public testfiles::ScratchTest {};

TEST_F(LoadGBCartImageTest, ReadsUpToItsLimitAndNamesTheFileBeyondIt)
{
    const std::string name = PathOf("game.gb");
    const Bytes image = cartimage::MakeImage(Good);
    testfiles::WriteBytes(name, image);
    EXPECT_EQ(LoadGBCartImage(name), image);

    // Exactly the limit must still load; one byte more must not.
    testfiles::WriteBytes(name, Bytes(MaxGBCartImageBytes, 1));
    EXPECT_EQ(LoadGBCartImage(name).size(), static_cast<size_t>(MaxGBCartImageBytes));
    testfiles::WriteBytes(name, Bytes(MaxGBCartImageBytes + 1, 1));
    // /dev/zero never ends, so the loader has to stop by itself once it has read past the limit
    // instead of waiting for the end of the file.
    for (const std::string& file : {name, std::string("/dev/zero")}) {
        try {
            LoadGBCartImage(file);
            ADD_FAILURE() << file << " was read";
        } catch (const EGBCartImage& e) {
            EXPECT_EQ(std::string(e.what()),
                      file + ": larger than 16777216 bytes, the most a cartridge image may hold");
        }
    }
    // A file that cannot be opened raises the platform's own exception, so callers that handle
    // EGBCartImage alone do not catch this case here.
    EXPECT_THROW(LoadGBCartImage(PathOf("missing.gb")), platform::EFOpenError);
}

} // namespace
