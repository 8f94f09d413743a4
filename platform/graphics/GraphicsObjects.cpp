/*
 * Carries out font attribute changes, the shared table of font handles and the rounding that
 * converts points to pixels. Single-attribute setters pass through Update, which stores a
 * differing value and calls Changed to run OnChange. GetHandle and CreateFontIndirectA both end in
 * Intern, so either route yields one pointer for equal attributes. The colour is kept outside the
 * descriptor and so plays no part in a handle.
 */
#include <platform/graphics/GraphicsObjects.h>

#include <cstring>
#include <set>

namespace platform {

int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    const int64_t product = static_cast<int64_t>(a) * b;
    // Half the divisor is added to the magnitude, with the sign set aside, so the truncating
    // division rounds half away from zero. For 8 points, MulDiv(8, 96, 72) is (768 + 36) / 72 =
    // 11, which SetSize negates to -11.
    const int64_t half = (c < 0 ? -static_cast<int64_t>(c) : c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const int64_t magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -static_cast<int64_t>(c) : c);
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

const TClassInfo TFont::ClassInfo =
    MakeClassInfo<TFont>("TFont", &TPersistent::ClassInfo,
                         {
                             TPublished<TFont>::String("Name", &TFont::GetName, &TFont::SetName),
                             TPublished<TFont>::Integer("Height", &TFont::GetHeight, &TFont::SetHeight),
                             TPublished<TFont>::Enumeration("Pitch", {"fpDefault", "fpVariable", "fpFixed"},
                                                            &TFont::GetPitch, &TFont::SetPitch),
                             TPublished<TFont>::Set("Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"},
                                                    &TFont::GetStyle, &TFont::SetStyle),
                             TPublished<TFont>::Color("Color", &TFont::GetColor, &TFont::SetColor),
                         });

void TFont::Assign(const TFont& source)
{
    // Both fields are written directly, not through the setters, so the handler runs once and sees
    // the complete new font. It runs even when nothing differed.
    Desc = source.Desc;
    Color = source.Color;
    Changed();
}

void TFont::Assign(const TPersistent& Source)
{
    if (const auto* font = dynamic_cast<const TFont*>(&Source))
        Assign(*font);
    else
        TPersistent::Assign(Source);
}

void TFont::SetName(const std::string& name) { Update(Desc.Name, name); }

int32_t TFont::GetSize() const { return -MulDiv(Desc.Height, 72, FontPixelsPerInch); }

void TFont::SetSize(int32_t points) { SetHeight(-MulDiv(points, FontPixelsPerInch, 72)); }

void TFont::SetHeight(int32_t pixels) { Update(Desc.Height, pixels); }

void TFont::SetPitch(TFontPitch pitch) { Update(Desc.Pitch, pitch); }

void TFont::SetStyle(TFontStyles style) { Update(Desc.Style, style); }

void TFont::SetColor(TColor color) { Update(Color, color); }

namespace {

// Handles are interned descriptors: a node-based set keeps every element at a fixed address,
// so the pointer to the element is the handle and equal attributes give the same pointer. Never
// destroyed, so handles stay valid while the program's objects are freed at exit.
HFONT Intern(const TFontDescriptor& d)
{
    static auto* table = new std::set<TFontDescriptor>;
    return &*table->insert(d).first;
}

} // namespace

HFONT TFont::GetHandle() const { return Intern(Desc); }

void TFont::SetHandle(HFONT font)
{
    // Contents are compared, not pointers, so taking a handle with equal attributes stays silent.
    if (font && *font != Desc) {
        Desc = *font;
        Changed();
    }
}

HFONT CreateFontIndirectA(const LOGFONTA& font)
{
    TFontDescriptor d;
    // The length is bounded by the array, so a face name filling all 32 bytes without a terminator
    // is still read correctly.
    d.Name.assign(font.lfFaceName, strnlen(font.lfFaceName, sizeof(font.lfFaceName)));
    d.Height = font.lfHeight;
    const uint8_t pitch = font.lfPitchAndFamily & 3;
    // The mask drops the higher bits; both 0 and 3 end as fpDefault.
    d.Pitch = pitch == 1 ? fpFixed : pitch == 2 ? fpVariable : fpDefault;
    d.Style = static_cast<TFontStyles>((font.lfWeight >= FW_BOLD ? fsBold : 0) | (font.lfItalic ? fsItalic : 0) |
                                       (font.lfUnderline ? fsUnderline : 0) | (font.lfStrikeOut ? fsStrikeOut : 0));
    return Intern(d);
}

void TFont::Changed()
{
    if (OnChange)
        OnChange(*this);
}

} // namespace platform
