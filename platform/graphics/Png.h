// PNG files of surfaces, through libpng. Pictures are written as 8-bit RGB; on reading, every
// PNG colour type is accepted and alpha is dropped (pixels keep their colour).
#pragma once

#include <platform/graphics/Surface.h>

#include <string>

namespace platform {

// Writes `surface` to `path`; raises EInvalidGraphic naming the path when it cannot.
void SaveSurfaceToPng(const TSurface& surface, const std::string& path);
// Replaces `surface` with the picture in `path`; raises EInvalidGraphic naming the path when
// the file cannot be read or is not a PNG picture (the surface is then unchanged).
void LoadSurfaceFromPng(TSurface& surface, const std::string& path);

} // namespace platform
