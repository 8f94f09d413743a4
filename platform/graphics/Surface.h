// TSurface: a block of 32-bit pixels, $00RRGGBB, rows top-down without padding. Every top-level
// window draws into one; canvases target a region of one.
#pragma once

#include <platform/base/Exception.h>
#include <platform/base/Types.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

// Sets `count` pixels from `pixels` on to `pixel`. A word-by-word loop is left unvectorised
// at the usual optimisation level, so the run is filled by doubling: a short prefix is
// stored, then copied after itself with memcpy, the source staying in the first-level cache.
inline void FillPixels(uint32_t* pixels, size_t count, uint32_t pixel)
{
    constexpr size_t seed = 16, maxChunk = 2048;
    size_t done = std::min(count, seed);
    std::fill_n(pixels, done, pixel);
    while (done < count) {
        const size_t chunk = std::min({done, count - done, maxChunk});
        std::memcpy(pixels + done, pixels, chunk * sizeof(uint32_t));
        done += chunk;
    }
}

// The largest surface made: 2^20 pixels a side and 2^26 pixels (256 MiB) in all, so that a stored
// form or control of absurd size is refused instead of taking the machine's memory (a tall tile
// sheet or list is long on one side only).
inline constexpr int32_t MaxSurfaceSide = 1 << 20;
inline constexpr int64_t MaxSurfacePixels = int64_t{1} << 26;

// Pixels as a width or height of a surface or control: raises EOutOfResources, naming them, past
// MaxSurfaceSide, so that a size computed from stored values neither overflows nor allocates
// what cannot be shown. Checked before a setter changes anything.
inline int32_t CheckSurfaceExtent(int64_t Pixels)
{
    if (Pixels > MaxSurfaceSide)
        throw EOutOfResources(std::to_string(Pixels) + " pixels are more than a surface side holds (" +
                              std::to_string(MaxSurfaceSide) + ")");
    return static_cast<int32_t>(Pixels);
}

struct TSurface {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint32_t> Pixels; // Width * Height pixels; pixel (x, y) at y * Width + x

    // Resizes to w x h (negative is taken as 0); the contents become `fill`. A size past the
    // bounds above raises EOutOfResources naming it and leaves the surface as it was.
    void Resize(int32_t w, int32_t h, uint32_t fill = 0)
    {
        w = std::max(w, 0);
        h = std::max(h, 0);
        if (w > MaxSurfaceSide || h > MaxSurfaceSide || int64_t{w} * h > MaxSurfacePixels)
            throw EOutOfResources("A surface of " + std::to_string(w) + " x " + std::to_string(h) +
                                  " pixels is larger than the platform makes");
        Width = w;
        Height = h;
        Pixels.assign(static_cast<size_t>(Width) * static_cast<size_t>(Height), fill);
    }
    TRect BoundsRect() const { return {0, 0, Width, Height}; }
    uint32_t* Row(int32_t y) { return Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Width); }
    const uint32_t* Row(int32_t y) const { return Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Width); }
};

} // namespace platform
