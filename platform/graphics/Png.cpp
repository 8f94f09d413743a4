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
    TPngImage() { Image.version = PNG_IMAGE_VERSION; }
    ~TPngImage() { png_image_free(&Image); }
    TPngImage(const TPngImage&) = delete;
    TPngImage& operator=(const TPngImage&) = delete;
};

[[noreturn]] void Fail(const std::string& what, const std::string& path, const png_image& image)
{
    throw EInvalidGraphic(what + " \"" + path + "\": " + image.message);
}

} // namespace

void SaveSurfaceToPng(const TSurface& surface, const std::string& path)
{
    TPngImage png;
    png.Image.width = static_cast<png_uint_32>(surface.Width);
    png.Image.height = static_cast<png_uint_32>(surface.Height);
    png.Image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb;
    GuardAllocation([&] { rgb.resize(surface.Pixels.size() * 3); });
    for (size_t i = 0; i < surface.Pixels.size(); ++i) {
        const uint32_t p = surface.Pixels[i];
        rgb[i * 3] = static_cast<uint8_t>(p >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(p >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(p);
    }
    if (!png_image_write_to_file(&png.Image, path.c_str(), 0, rgb.data(), 0, nullptr))
        Fail("Cannot write PNG", path, png.Image);
}

void LoadSurfaceFromPng(TSurface& surface, const std::string& path)
{
    TPngImage png;
    if (!png_image_begin_read_from_file(&png.Image, path.c_str()))
        Fail("Cannot read PNG", path, png.Image);
    // BGRA in memory is one little-endian $AARRGGBB word per pixel: the surface layout plus alpha.
    png.Image.format = PNG_FORMAT_BGRA;
    TSurface loaded;
    GuardAllocation(
        [&] { loaded.Resize(static_cast<int32_t>(png.Image.width), static_cast<int32_t>(png.Image.height)); });
    static_assert(std::endian::native == std::endian::little, "surface words are read as BGRA bytes");
    if (!png_image_finish_read(&png.Image, nullptr, loaded.Pixels.data(), 0, nullptr))
        Fail("Cannot read PNG", path, png.Image);
    for (uint32_t& p : loaded.Pixels)
        p &= 0x00FFFFFF;
    surface = std::move(loaded);
}

} // namespace platform
