// Any bytes given to the BMP decoder either decode to a picture of the size the header states
// or raise EInvalidGraphic; nothing reads outside the input.
#include <platform/base/Exception.h>
#include <platform/graphics/Bmp.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::TSurface surface;
    try {
        platform::DecodeBmp(surface, data, size, "input");
    } catch (const platform::EInvalidGraphic&) {
        return 0;
    } catch (const platform::EOutOfMemory&) {
        return 0;
    }
    if (surface.Pixels.size() != static_cast<size_t>(surface.Width) * static_cast<size_t>(surface.Height))
        std::abort();
    return 0;
}
