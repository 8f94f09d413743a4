/*
 * Relays the bitmap's change notice as the picture's own event.
 */
#include <platform/graphics/Picture.h>

namespace platform {

TPicture::TPicture()
{
    Bitmap.OnChange = [this](TBitmap&) {
        if (OnChange)
            OnChange(*this);
    };
}

} // namespace platform
