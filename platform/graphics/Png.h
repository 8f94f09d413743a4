// PNG files of surfaces, through libpng. Pictures are written as 8-bit RGB; on reading, every
// PNG colour type is accepted and alpha is dropped (pixels keep their colour).
#pragma once

#include <platform/graphics/Surface.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Writes `surface` to `path`; raises EInvalidGraphic naming the path when it cannot.
void SaveSurfaceToPng(const TSurface& surface, const std::string& path);
// The PNG file of `surface` as bytes, for a caller that writes them itself; raises
// EInvalidGraphic when it cannot be made.
std::vector<uint8_t> EncodeSurfaceToPng(const TSurface& surface);
// Replaces `surface` with the picture in `path`; raises EInvalidGraphic naming the path when
// the file cannot be read or is not a PNG picture (the surface is then unchanged).
void LoadSurfaceFromPng(TSurface& surface, const std::string& path);
// The same for the bytes of a PNG file, which messages call `name`. A picture of more than
// maxPixels pixels is refused from its header, before anything is decoded.
void DecodeSurfaceFromPng(TSurface& surface, std::span<const uint8_t> data, const std::string& name, int64_t maxPixels);

} // namespace platform
