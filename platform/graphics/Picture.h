// TPicture: the picture an image control shows. It holds one bitmap and tells its owner when
// that bitmap is replaced, loaded, assigned or resized.
#pragma once

#include <platform/graphics/Bitmap.h>

#include <cstdint>
#include <functional>

namespace platform {

class TPicture {
public:
    TPicture();
    TPicture(const TPicture&) = delete; // copy with Assign
    TPicture& operator=(const TPicture&) = delete;

    // The picture's bitmap, empty at first; it lives as long as the picture. Loading into it,
    // assigning to it and resizing it fire OnChange; drawing on its canvas does not.
    TBitmap& GetBitmap() { return Bitmap; }
    const TBitmap& GetBitmap() const { return Bitmap; }
    // Takes a copy of Value (pixels, format and transparency) and fires OnChange.
    void SetBitmap(const TBitmap& Value) { Bitmap.Assign(Value); }
    // Copies Source's bitmap; fires OnChange.
    void Assign(const TPicture& Source) { SetBitmap(Source.Bitmap); }

    int32_t GetWidth() const { return Bitmap.GetWidth(); }
    int32_t GetHeight() const { return Bitmap.GetHeight(); }

    std::function<void(TPicture& Sender)> OnChange;

private:
    TBitmap Bitmap;
};

} // namespace platform
