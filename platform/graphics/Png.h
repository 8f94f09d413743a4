// PNG files of surfaces, through libpng. Pictures are written as 8-bit RGB; on reading, every
// PNG colour type is accepted and alpha is dropped (pixels keep their colour).
#pragma once

#include <platform/graphics/Surface.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes `surface` to `path`; raises EInvalidGraphic naming the path when it cannot.
void SaveSurfaceToPng(const TSurface& surface, const std::string& path);
// The PNG file of `surface`, in memory, for a caller that writes it itself; raises
// EInvalidGraphic when it cannot be encoded (an empty surface, say).
std::vector<uint8_t> EncodeSurfaceAsPng(const TSurface& surface);
// Replaces `surface` with the picture in `path`; raises EInvalidGraphic naming the path when
// the file cannot be read or is not a PNG picture (the surface is then unchanged).
void LoadSurfaceFromPng(TSurface& surface, const std::string& path);

} // namespace platform
