// Resources embedded in a library: bitmaps and cursors registered by name in the library's own
// module and made by code when first asked for. A module handle (HINSTANCE) names the library
// whose resources a call means, as LoadFromResourceName(HInstance, "NAME") expects.
#pragma once

#include <platform/base/Exception.h>
#include <platform/base/Types.h>
#include <platform/graphics/Surface.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A bitmap resource: its pixels and the bits per pixel it is stored with.
struct TBitmapResource {
    TSurface Pixels;
    int32_t BitsPerPixel = 24;
};

// A monochrome cursor: per pixel 0 transparent, 1 black, 2 white, rows top-down.
struct TCursorImage {
    int32_t Width = 0;
    int32_t Height = 0;
    TPoint HotSpot;
    std::vector<uint8_t> Pixels;
};
using HCURSOR = const TCursorImage*;

// A resource that is not in the module.
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

// The resources of one library. Names are compared without regard to letter case. A resource
// is made once, on the first Find, and kept as long as the module lives.
class TResourceModule {
public:
    explicit TResourceModule(std::string name) : Name(std::move(name)) {}
    TResourceModule(const TResourceModule&) = delete;
    TResourceModule& operator=(const TResourceModule&) = delete;

    const std::string& GetName() const { return Name; }
    void AddBitmap(const std::string& name, std::function<TBitmapResource()> make);
    void AddCursor(const std::string& name, std::function<TCursorImage()> make);
    // Null when the module has no resource of that name and kind.
    const TBitmapResource* FindBitmap(const std::string& name) const;
    const TCursorImage* FindCursor(const std::string& name) const;

private:
    template <class T>
    struct TEntry {
        std::function<T()> Make;
        mutable std::unique_ptr<T> Made;
    };
    template <class T>
    static const T* Find(const std::map<std::string, TEntry<T>>& entries, const std::string& name);

    std::string Name;
    std::map<std::string, TEntry<TBitmapResource>> Bitmaps;
    std::map<std::string, TEntry<TCursorImage>> Cursors;
};
using HINSTANCE = const TResourceModule*;

// The system's standard cursors, asked for with a null module.
constexpr const char* IDC_ARROW = "IDC_ARROW";

// The cursor resource `name` of `module`, or null when there is none. A null module means the
// system's cursors: IDC_ARROW, the classic arrow with its hot spot at its tip (0, 0).
HCURSOR LoadCursorA(HINSTANCE module, const std::string& name);

} // namespace platform
