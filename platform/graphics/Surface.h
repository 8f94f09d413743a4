// TSurface: a block of 32-bit pixels, $00RRGGBB, rows top-down without padding. Every top-level
// window draws into one; canvases target a region of one.
#pragma once

#include <platform/base/Types.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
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

struct TSurface {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint32_t> Pixels; // Width * Height pixels; pixel (x, y) at y * Width + x

    // Resizes to w x h (negative is taken as 0); the contents become `fill`.
    void Resize(int32_t w, int32_t h, uint32_t fill = 0)
    {
        Width = std::max(w, 0);
        Height = std::max(h, 0);
        Pixels.assign(static_cast<size_t>(Width) * static_cast<size_t>(Height), fill);
    }
    TRect BoundsRect() const { return {0, 0, Width, Height}; }
    uint32_t* Row(int32_t y) { return Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Width); }
    const uint32_t* Row(int32_t y) const { return Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Width); }
};

} // namespace platform
