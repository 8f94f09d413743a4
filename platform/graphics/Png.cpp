/*
 * Converts surfaces to and from PNG through libpng's simplified interface. Both writers start with
 * PrepareWrite, which fills in the header and packs the pixels, and then send the result to a file
 * or to memory. Both readers parse the header with a begin call, which must succeed before
 * FinishRead decodes the pixels. Errors leave through Fail with libpng's message, and TPngImage
 * releases the library's state as the exception unwinds.
 */
#include <platform/base/Exception.h>
#include <platform/graphics/Png.h>

#include <png.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// libpng's simplified interface keeps its state in the image; this frees it on every path.
struct TPngImage {
    png_image Image{};
    // libpng expects a zeroed structure with its version set before the first call.
    TPngImage() { Image.version = PNG_IMAGE_VERSION; }
    ~TPngImage() { png_image_free(&Image); }
    // A copy would share the library's state pointer and free it a second time.
    TPngImage(const TPngImage&) = delete;
    TPngImage& operator=(const TPngImage&) = delete;
};

[[noreturn]] void Fail(const std::string& what, const std::string& path, const std::string& reason)
{
    throw EInvalidGraphic(what + " \"" + path + "\": " + reason);
}

// The image header for `surface` and its pixels as 8-bit RGB bytes.
std::vector<uint8_t> PrepareWrite(const TSurface& surface, TPngImage& png)
{
    png.Image.width = static_cast<png_uint_32>(surface.Width);
    png.Image.height = static_cast<png_uint_32>(surface.Height);
    png.Image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb;
    GuardAllocation([&] { rgb.resize(surface.Pixels.size() * 3); });
    for (size_t i = 0; i < surface.Pixels.size(); ++i) {
        const uint32_t p = surface.Pixels[i];
        // The word 0x00112233 becomes the bytes 11, 22, 33; the top byte is not written.
        rgb[i * 3] = static_cast<uint8_t>(p >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(p >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(p);
    }
    return rgb;
}

// Decodes the picture whose header `png` has read into `surface`.
void FinishRead(TPngImage& png, TSurface& surface, const std::string& path)
{
    // BGRA in memory is one little-endian $AARRGGBB word per pixel: the surface layout plus alpha.
    png.Image.format = PNG_FORMAT_BGRA;
    // Decoding goes into a local surface, so a failure leaves the caller's surface untouched.
    TSurface loaded;
    GuardAllocation(
        [&] { loaded.Resize(static_cast<int32_t>(png.Image.width), static_cast<int32_t>(png.Image.height)); });
    static_assert(std::endian::native == std::endian::little, "surface words are read as BGRA bytes");
    // A row stride of 0 means rows packed without gaps. No background colour is needed because
    // BGRA output keeps alpha, and no colour map because the format is not indexed.
    if (!png_image_finish_read(&png.Image, nullptr, loaded.Pixels.data(), 0, nullptr))
        Fail("Cannot read PNG", path, png.Image.message);
    // Clears the alpha byte without blending: 0x80FF0000 becomes 0x00FF0000.
    for (uint32_t& p : loaded.Pixels)
        p &= 0x00FFFFFF;
    surface = std::move(loaded);
}

} // namespace

void SaveSurfaceToPng(const TSurface& surface, const std::string& path)
{
    TPngImage png;
    const std::vector<uint8_t> rgb = PrepareWrite(surface, png);
    if (!png_image_write_to_file(&png.Image, path.c_str(), 0, rgb.data(), 0, nullptr))
        Fail("Cannot write PNG", path, png.Image.message);
}

std::vector<uint8_t> EncodeSurfaceToPng(const TSurface& surface)
{
    TPngImage png;
    const std::vector<uint8_t> rgb = PrepareWrite(surface, png);
    // The first call measures, the second writes.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png.Image, nullptr, &size, 0, rgb.data(), 0, nullptr))
        Fail("Cannot make PNG", "picture", png.Image.message);
    std::vector<uint8_t> bytes;
    GuardAllocation([&] { bytes.resize(size); });
    if (!png_image_write_to_memory(&png.Image, bytes.data(), &size, 0, rgb.data(), 0, nullptr))
        Fail("Cannot make PNG", "picture", png.Image.message);
    // On success libpng sets size to the bytes actually written, so the buffer is cut to that
    // length.
    bytes.resize(size);
    return bytes;
}

void LoadSurfaceFromPng(TSurface& surface, const std::string& path)
{
    TPngImage png;
    if (!png_image_begin_read_from_file(&png.Image, path.c_str()))
        Fail("Cannot read PNG", path, png.Image.message);
    FinishRead(png, surface, path);
}

void DecodeSurfaceFromPng(TSurface& surface, std::span<const uint8_t> data, const std::string& name, int64_t maxPixels)
{
    TPngImage png;
    if (!png_image_begin_read_from_memory(&png.Image, data.data(), data.size()))
        Fail("Cannot read PNG", name, png.Image.message);
    // Widening before multiplying matters: 65536 x 65536 would wrap to 0 in 32 bits and pass the
    // limit. A picture of exactly maxPixels is accepted.
    const int64_t pixels = int64_t{png.Image.width} * png.Image.height;
    if (pixels > maxPixels)
        Fail("Cannot read PNG", name,
             "the picture is " + std::to_string(png.Image.width) + "x" + std::to_string(png.Image.height) +
                 " pixels, more than " + std::to_string(maxPixels));
    FinishRead(png, surface, name);
}

} // namespace platform
