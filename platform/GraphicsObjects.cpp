#include <platform/GraphicsObjects.h>

#include <set>

namespace platform {

int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t half = (c < 0 ? -static_cast<int64_t>(c) : c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const int64_t magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -static_cast<int64_t>(c) : c);
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

void TFont::Assign(const TFont& source)
{
    Desc = source.Desc;
    Color = source.Color;
    Changed();
}

void TFont::SetName(const std::string& name) { Update(Desc.Name, name); }

int32_t TFont::GetSize() const { return -MulDiv(Desc.Height, 72, FontPixelsPerInch); }

void TFont::SetSize(int32_t points) { SetHeight(-MulDiv(points, FontPixelsPerInch, 72)); }

void TFont::SetHeight(int32_t pixels) { Update(Desc.Height, pixels); }

void TFont::SetPitch(TFontPitch pitch) { Update(Desc.Pitch, pitch); }

void TFont::SetStyle(TFontStyles style) { Update(Desc.Style, style); }

void TFont::SetColor(TColor color) { Update(Color, color); }

// Handles are interned descriptors: a node-based set keeps every element at a fixed address,
// so the pointer to the element is the handle and equal attributes give the same pointer.
HFONT TFont::GetHandle() const
{
    static std::set<TFontDescriptor> table;
    return &*table.insert(Desc).first;
}

void TFont::Changed()
{
    if (OnChange)
        OnChange(*this);
}

} // namespace platform
