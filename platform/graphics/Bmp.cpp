/*
 * Converts between BMP file images and 32-bit surfaces. Decoding first has ReadLayout check the
 * headers, the palette and the extent of the pixel data through TReader, and then reads pixels
 * without further bounds checks, so those checks must come first. Encoding builds the complete
 * image in memory, which SaveSurfaceToBmp then writes out. RowStride is shared by both directions
 * and fixes the padded length of a file row.
 */
#include <platform/base/Exception.h>
#include <platform/base/LittleEndian.h>
#include <platform/graphics/Bmp.h>

#include <array>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

constexpr size_t FileHeaderSize = 14, InfoHeaderSize = 40;
constexpr uint32_t BiRgb = 0, BiBitfields = 3;

// Little-endian fields of a file image, every read checked against its end.
class TReader {
public:
    TReader(const uint8_t* data, size_t size, const std::string& name) : Data(data), Size(size), Name(name) {}

    [[noreturn]] void Fail(const std::string& what, size_t offset) const
    {
        throw EInvalidGraphic(Name + ": " + what + " at offset " + std::to_string(offset));
    }
    void Need(size_t offset, size_t count, const char* what) const
    {
        // Written as a subtraction because offset + count could wrap around; the first test keeps
        // Size - offset from going below zero. With Size 50, 4 bytes at offset 46 pass and 4 bytes
        // at offset 48 fail.
        if (offset > Size || count > Size - offset)
            Fail(std::string("truncated ") + what, offset);
    }
    uint32_t U32(size_t offset) const
    {
        Need(offset, 4, "header");
        return GetLE32(Data + offset);
    }
    uint16_t U16(size_t offset) const
    {
        Need(offset, 2, "header");
        return GetLE16(Data + offset);
    }
    // Unchecked: the caller must already have covered the range with Need, as ReadLayout does for
    // the pixel data.
    const uint8_t* At(size_t offset) const { return Data + offset; }

private:
    const uint8_t* Data;
    size_t Size;
    // Held by reference, like the data by pointer, so the name must outlive the reader.
    const std::string& Name;
};

// Bytes in a file row, rounded up to a multiple of 4. Five pixels of 24 bits are 120 bits: (120 +
// 31) / 32 * 4 = 16 bytes, of which 15 carry pixels. The 64-bit width keeps the product from
// overflowing.
size_t RowStride(int64_t width, int32_t bits) { return static_cast<size_t>((width * bits + 31) / 32 * 4); }

// What the pixel loop needs from the headers. Height is positive here, with the sign of the file's
// height kept in TopDown, and Palette stays empty for 24 and 32 bits.
struct TBmpLayout {
    int32_t Width = 0, Height = 0, Bits = 0;
    bool TopDown = false;
    size_t PixelOffset = 0;
    std::vector<uint32_t> Palette; // $00RRGGBB
};

TBmpLayout ReadLayout(const TReader& in)
{
    // The letters "BM" read as a little-endian 16-bit value.
    if (in.U16(0) != 0x4D42)
        in.Fail("not a BMP file (no \"BM\")", 0);
    TBmpLayout layout;
    layout.PixelOffset = in.U32(10);
    const uint32_t headerSize = in.U32(14);
    if (headerSize < InfoHeaderSize)
        in.Fail("unsupported header size " + std::to_string(headerSize), 14);
    const int32_t width = static_cast<int32_t>(in.U32(18));
    const int32_t height = static_cast<int32_t>(in.U32(22));
    // INT32_MIN is refused because it has no positive counterpart, and a negative height is
    // negated below.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        in.Fail("bad size " + std::to_string(width) + " x " + std::to_string(height), 18);
    if (in.U16(26) != 1)
        in.Fail("bad plane count", 26);
    layout.Bits = in.U16(28);
    if (layout.Bits != 1 && layout.Bits != 4 && layout.Bits != 8 && layout.Bits != 24 && layout.Bits != 32)
        in.Fail("unsupported bits per pixel " + std::to_string(layout.Bits), 28);
    const uint32_t compression = in.U32(30);
    size_t tableOffset = FileHeaderSize + headerSize;
    if (compression == BiBitfields && layout.Bits == 32) {
        // The masks start at offset 54 either way: right after a 40-byte header, or inside a
        // longer one. Only the masks matching the blue, green, red byte order that ReadPixel
        // assumes are accepted.
        const size_t masks = headerSize == InfoHeaderSize ? tableOffset : FileHeaderSize + InfoHeaderSize;
        if (in.U32(masks) != 0x00FF0000 || in.U32(masks + 4) != 0x0000FF00 || in.U32(masks + 8) != 0x000000FF)
            in.Fail("unsupported bit fields", masks);
        if (headerSize == InfoHeaderSize)
            tableOffset += 12;
    } else if (compression != BiRgb) {
        in.Fail("unsupported compression " + std::to_string(compression), 30);
    }
    layout.Width = width;
    layout.TopDown = height < 0;
    layout.Height = height < 0 ? -height : height;
    if (layout.Bits <= 8) {
        const uint32_t used = in.U32(46);
        // A stored count of 0 means a full palette, so 16 entries at 4 bits. The limit of 256 also
        // keeps count * 4 small enough not to overflow.
        const uint32_t count = used ? used : 1u << layout.Bits;
        if (count > 256)
            in.Fail("palette of " + std::to_string(count) + " colours", 46);
        in.Need(tableOffset, count * 4, "palette");
        for (uint32_t i = 0; i < count; ++i)
            layout.Palette.push_back(in.U32(tableOffset + i * 4) & 0xFFFFFF);
    }
    // The pixels must be in the file, which also bounds what a small file can make us allocate.
    const size_t stride = RowStride(layout.Width, layout.Bits);
    // Dividing first makes sure that the product passed to Need below cannot wrap to a small
    // number and slip past the check.
    if (stride != 0 && static_cast<size_t>(layout.Height) > SIZE_MAX / stride)
        in.Fail("picture too large", 18);
    in.Need(layout.PixelOffset, stride * static_cast<size_t>(layout.Height), "pixel data");
    return layout;
}

uint32_t ReadPixel(const TBmpLayout& layout, const uint8_t* row, int32_t x)
{
    switch (layout.Bits) {
    case 32:
    case 24: {
        // Bytes are stored blue, green, red; at 32 bits the fourth one is ignored.
        const uint8_t* p = row + static_cast<size_t>(x) * static_cast<size_t>(layout.Bits / 8);
        return (static_cast<uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
    }
    default: {
        const int32_t perByte = 8 / layout.Bits;
        const uint8_t byte = row[x / perByte];
        // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 3 lies in byte 1
        // with shift 8 - 4 * 2 = 0, the low half; at 1 bit, x = 10 lies in byte 1 with shift 5.
        const int shift = 8 - layout.Bits * (x % perByte + 1);
        const uint32_t index = (byte >> shift) & ((1u << layout.Bits) - 1);
        return index < layout.Palette.size() ? layout.Palette[index] : 0; // out of the palette: black
    }
    }
}

} // namespace

void DecodeBmp(TSurface& surface, const void* data, size_t size, const std::string& name)
{
    const TReader in(static_cast<const uint8_t*>(data), size, name);
    const TBmpLayout layout = ReadLayout(in);
    // Decoding goes to a local surface, so an exception leaves the caller's surface as it was.
    TSurface decoded;
    GuardAllocation([&] { decoded.Resize(layout.Width, layout.Height); });
    const size_t stride = RowStride(layout.Width, layout.Bits);
    for (int32_t y = 0; y < layout.Height; ++y) {
        // Bottom-up files store the last row first: with a height of 3, output row 0 comes from
        // file row 2.
        const int32_t fileRow = layout.TopDown ? y : layout.Height - 1 - y;
        const uint8_t* row = in.At(layout.PixelOffset + static_cast<size_t>(fileRow) * stride);
        uint32_t* out = decoded.Row(y);
        for (int32_t x = 0; x < layout.Width; ++x)
            out[x] = ReadPixel(layout, row, x);
    }
    surface = std::move(decoded);
}

std::vector<uint8_t> EncodeBmp(const TSurface& surface, int32_t bitsPerPixel)
{
    if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)
        throw EInvalidGraphic("cannot write a BMP of " + std::to_string(bitsPerPixel) + " bits per pixel");
    const size_t stride = RowStride(surface.Width, bitsPerPixel);
    const size_t paletteSize = bitsPerPixel == 1 ? 8 : 0;
    // The pixels start at byte 54, or at 62 when the two palette entries of a 1-bit file come
    // first.
    const size_t offset = FileHeaderSize + InfoHeaderSize + paletteSize;
    const size_t imageSize = stride * static_cast<size_t>(surface.Height);
    // The file size is written as a 32-bit field, so the total must fit in one.
    if (offset + imageSize > UINT32_MAX)
        throw EInvalidGraphic("picture too large for a BMP file");
    std::vector<uint8_t> out;
    // Reserving the full size here makes the one big allocation inside the guard; the appends
    // below then stay within that capacity.
    GuardAllocation([&] { out.reserve(offset + imageSize); });
    AppendLE16(out, 0x4D42);
    AppendLE32(out, static_cast<uint32_t>(offset + imageSize));
    AppendLE32(out, 0);
    AppendLE32(out, static_cast<uint32_t>(offset));
    // A positive height marks the file as bottom-up, which the row loop below must match.
    for (uint32_t v : {static_cast<uint32_t>(InfoHeaderSize), static_cast<uint32_t>(surface.Width),
                       static_cast<uint32_t>(surface.Height)})
        AppendLE32(out, v);
    AppendLE16(out, 1);
    AppendLE16(out, static_cast<uint16_t>(bitsPerPixel));
    // The last two zeros are the colour counts; for a 1-bit file, zero stands for the full two
    // entries.
    for (uint32_t v : {BiRgb, static_cast<uint32_t>(imageSize), 2835u, 2835u, 0u, 0u}) // 72 dpi
        AppendLE32(out, v);
    if (bitsPerPixel == 1) {
        // Index 0 is black and index 1 white, so a set bit below means a white pixel.
        AppendLE32(out, 0x000000);
        AppendLE32(out, 0xFFFFFF);
    }
    for (int32_t y = surface.Height - 1; y >= 0; --y) {
        const size_t start = out.size();
        const uint32_t* row = surface.Row(y);
        for (int32_t x = 0; x < surface.Width; ++x) {
            const uint32_t p = row[x];
            if (bitsPerPixel == 1) {
                if (x % 8 == 0)
                    out.push_back(0);
                // The weights add up to 1000, so grey stays within 0 to 255. Pure green gives 149
                // and becomes white; pure red gives 76 and becomes black.
                const uint32_t grey = (((p >> 16) & 0xFF) * 299 + ((p >> 8) & 0xFF) * 587 + (p & 0xFF) * 114) / 1000;
                if (grey >= 128)
                    out.back() |= static_cast<uint8_t>(0x80 >> (x % 8));
                continue;
            }
            out.insert(out.end(),
                       {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p >> 16)});
            if (bitsPerPixel == 32)
                out.push_back(0);
        }
        // Pads the row with zeros to the stride, for example from 15 to 16 bytes for five 24-bit
        // pixels.
        out.resize(start + stride, 0);
    }
    return out;
}

std::vector<uint8_t> ReadGraphicFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw EInvalidGraphic("Cannot open file \"" + path + "\"");
    std::vector<uint8_t> data;
    // Stream buffer iterators take the raw bytes, whitespace included. An empty file yields an
    // empty vector, which DecodeBmp then rejects as truncated.
    GuardAllocation([&] { data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()); });
    if (file.bad())
        throw EInvalidGraphic("Cannot read file \"" + path + "\"");
    return data;
}

void SaveSurfaceToBmp(const TSurface& surface, const std::string& path, int32_t bitsPerPixel)
{
    // Encoding comes before opening the file, since opening truncates it: a picture that cannot be
    // encoded leaves an existing file intact.
    const std::vector<uint8_t> image = EncodeBmp(surface, bitsPerPixel);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    // Closing flushes the buffered bytes, so a late write error still shows up in the test below.
    file.close();
    if (!file)
        throw EInvalidGraphic("Cannot write file \"" + path + "\"");
}

void LoadSurfaceFromBmp(TSurface& surface, const std::string& path)
{
    const std::vector<uint8_t> data = ReadGraphicFile(path);
    DecodeBmp(surface, data.data(), data.size(), path);
}

} // namespace platform
