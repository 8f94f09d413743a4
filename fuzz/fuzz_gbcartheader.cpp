// The cartridge-header reader on arbitrary images, held to the header's definition counted out
// plainly here: a field is there exactly when the image holds its bytes, the checksums are the
// sums of the bytes they cover, and the printable title is printable and gives the title back.
#include <pixlark/GBCartHeader.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Undoes PrintableTitle's escapes; aborts on anything it would not have written.
std::string Unescape(const std::string& text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        Require(c >= 0x20 && c < 0x7F);
        if (c != '\\') {
            Require(c != '"');
            bytes += static_cast<char>(c);
            continue;
        }
        Require(i + 1 < text.size());
        if (text[i + 1] == '\\' || text[i + 1] == '"') {
            bytes += text[++i];
            continue;
        }
        Require(text[i + 1] == 'x' && i + 3 < text.size());
        bytes += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
        i += 3;
    }
    return bytes;
}

void Check(const std::vector<uint8_t>& image)
{
    const pixlark::TGBCartHeader h = pixlark::ReadGBCartHeader(image);
    const size_t size = image.size();
    Require(h.ImageSize == static_cast<int64_t>(size));
    Require(h.CGBFlag.has_value() == (size > 0x143) && h.Title.has_value() == (size > 0x143));
    Require(h.CartType.has_value() == (size > 0x147) && h.ROMSizeCode.has_value() == (size > 0x148));
    Require(h.RAMSizeCode.has_value() == (size > 0x149));
    if (h.Title) {
        const size_t room = (image[0x143] & 0x80) ? 15 : 16;
        size_t length = 0;
        while (length < room && image[0x134 + length] != 0)
            ++length;
        Require(*h.Title == std::string(image.begin() + 0x134, image.begin() + 0x134 + length));
        Require(Unescape(pixlark::PrintableTitle(*h.Title)) == *h.Title);
        Require(h.IsColorCartridge() == (pixlark::GetColorSupport(*h.CGBFlag) != pixlark::gbcsNone));
    }

    Require((h.HeaderChecksum.Verdict == pixlark::gbcvMissing) == (size <= 0x14D));
    if (size > 0x14D) {
        int x = 0;
        for (size_t i = 0x134; i <= 0x14C; ++i)
            x = (x - image[i] - 1) & 0xFF;
        Require(h.HeaderChecksum.Computed == x && h.HeaderChecksum.Stored == image[0x14D]);
        Require((h.HeaderChecksum.Verdict == pixlark::gbcvMatches) == (x == image[0x14D]));
    }
    Require((h.GlobalChecksum.Verdict == pixlark::gbcvMissing) == (size < 0x150));
    if (size >= 0x150) {
        unsigned long long sum = 0;
        for (size_t i = 0; i < size; ++i)
            if (i != 0x14E && i != 0x14F)
                sum += image[i];
        const unsigned stored = image[0x14E] * 256u + image[0x14F];
        Require(h.GlobalChecksum.Computed == sum % 65536 && h.GlobalChecksum.Stored == stored);
        Require((h.GlobalChecksum.Verdict == pixlark::gbcvMatches) == (sum % 65536 == stored));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Check(std::vector<uint8_t>(data, data + size));
    // The same bytes from the title on, so that short inputs reach the header's fields too.
    std::vector<uint8_t> image(0x134, 0);
    image.insert(image.end(), data, data + size);
    Check(image);
    return 0;
}
