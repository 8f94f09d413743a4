// BMP files of surfaces. Reading accepts uncompressed pictures of 1, 4, 8, 24 and 32 bits per
// pixel (32 also with the standard bit fields), bottom-up or top-down, with a header of 40
// bytes or more. Writing produces bottom-up files of 24 or 32 bits, or 1 bit (black and white).
#pragma once

#include <platform/graphics/Surface.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The file image of `surface` at 1, 24 or 32 bits per pixel (others raise EInvalidGraphic).
// At 1 bit a pixel is white when its grey level is at least 128.
std::vector<uint8_t> EncodeBmp(const TSurface& surface, int32_t bitsPerPixel);
// Replaces `surface` with the picture in `data`; raises EInvalidGraphic naming `name` and the
// offset of the fault for data that is not a supported BMP (the surface is then unchanged).
void DecodeBmp(TSurface& surface, const void* data, size_t size, const std::string& name);

void SaveSurfaceToBmp(const TSurface& surface, const std::string& path, int32_t bitsPerPixel = 24);
void LoadSurfaceFromBmp(TSurface& surface, const std::string& path);

// The whole content of a file; raises EInvalidGraphic naming the path when it cannot be read.
std::vector<uint8_t> ReadGraphicFile(const std::string& path);

} // namespace platform
