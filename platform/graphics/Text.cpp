#include <platform/base/TextEncoding.h>
#include <platform/graphics/Text.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <map>
#include <memory>

namespace platform {

namespace {

// The largest character height a font is drawn at, in pixels: far above any screen text, small
// enough that a glyph's bitmap stays a few megabytes.
constexpr int64_t MaxEmPixels = 2048;

// The installed faces to try for a face name the libraries ask for, nearest first.
std::vector<std::string> CandidateFamilies(const TFontDescriptor& d)
{
    static const std::map<std::string, std::vector<std::string>> classic = {
        {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
        {"Arial", {"Liberation Sans", "DejaVu Sans"}},
        {"MS Serif", {"Liberation Serif", "DejaVu Serif"}},
        {"Times New Roman", {"Liberation Serif", "DejaVu Serif"}},
        {"Courier New", {"Liberation Mono", "DejaVu Sans Mono"}},
    };
    std::vector<std::string> families{d.Name};
    if (auto it = classic.find(d.Name); it != classic.end())
        families.insert(families.begin(), it->second.begin(), it->second.end());
    families.push_back(d.Pitch == fpFixed ? "monospace" : "sans-serif");
    return families;
}

std::pair<std::string, int> MatchFace(const TFontDescriptor& d)
{
    FcPattern* pattern = FcPatternCreate();
    for (const std::string& family : CandidateFamilies(d))
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, (d.Style & fsBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, (d.Style & fsItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (d.Pitch == fpFixed)
        FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::pair<std::string, int> face{"", 0};
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        face.first = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &face.second);
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return face;
}

// A resolved font: its FreeType face at the requested pixel size and its 256 glyphs, each
// rasterised on first use.
struct TLoadedFont {
    FT_Face Face = nullptr;
    std::string File;
    TFontMetrics Metrics;
    std::array<std::unique_ptr<TGlyph>, 256> Glyphs;
    ~TLoadedFont()
    {
        if (Face)
            FT_Done_Face(Face);
    }
};

class TFontCache {
public:
    TFontCache() { FT_Init_FreeType(&Library); }
    // fontconfig is used by nothing else in the process, so its own caches go with ours.
    ~TFontCache()
    {
        Fonts.clear();
        if (Library)
            FT_Done_FreeType(Library);
        FcFini();
    }

    TLoadedFont& Get(HFONT font)
    {
        std::unique_ptr<TLoadedFont>& slot = Fonts[font];
        if (!slot)
            slot = Load(*font);
        return *slot;
    }

private:
    std::unique_ptr<TLoadedFont> Load(const TFontDescriptor& d)
    {
        auto font = std::make_unique<TLoadedFont>();
        const auto [file, index] = MatchFace(d);
        if (Library && !file.empty() && FT_New_Face(Library, file.c_str(), index, &font->Face) == 0) {
            font->File = file;
            FT_Set_Pixel_Sizes(font->Face, 0, static_cast<FT_UInt>(EmPixels(d, font->Face)));
            const FT_Size_Metrics& m = font->Face->size->metrics;
            font->Metrics = {static_cast<int32_t>((m.ascender + 63) >> 6),
                             static_cast<int32_t>((-m.descender + 63) >> 6)};
        } else {
            font->Face = nullptr;
            const int32_t em = EmPixels(d, nullptr);
            font->Metrics = {em - em / 5, em / 5};
        }
        return font;
    }

    // A negative height is the character (em) height; a positive one the cell height, ascent
    // plus descent; zero means the default of 8 points. Heights from outside (a stored form)
    // can be anything, so the result is held to 1..MaxEmPixels.
    static int32_t EmPixels(const TFontDescriptor& d, FT_Face face)
    {
        int64_t em = d.Height;
        if (d.Height < 0)
            em = -em;
        else if (d.Height == 0)
            em = 11;
        else if (face && face->ascender - face->descender > 0)
            em = em * face->units_per_EM / (face->ascender - face->descender);
        return static_cast<int32_t>(std::clamp<int64_t>(em, 1, MaxEmPixels));
    }

    FT_Library Library = nullptr;
    std::map<HFONT, std::unique_ptr<TLoadedFont>> Fonts;
};

TLoadedFont& Loaded(HFONT font)
{
    static TFontCache cache;
    return cache.Get(font);
}

std::unique_ptr<TGlyph> Rasterise(FT_Face face, uint8_t ch)
{
    auto glyph = std::make_unique<TGlyph>();
    if (!face || FT_Load_Char(face, AnsiToCodePoint(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        return glyph;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bits = slot->bitmap;
    glyph->Width = static_cast<int32_t>(bits.width);
    glyph->Rows = static_cast<int32_t>(bits.rows);
    glyph->Left = slot->bitmap_left;
    glyph->Top = slot->bitmap_top;
    glyph->Advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    glyph->Ink.resize(static_cast<size_t>(glyph->Width) * static_cast<size_t>(glyph->Rows));
    for (int32_t y = 0; y < glyph->Rows; ++y) {
        const uint8_t* row = bits.buffer + static_cast<ptrdiff_t>(y) * bits.pitch;
        for (int32_t x = 0; x < glyph->Width; ++x)
            glyph->Ink[static_cast<size_t>(y * glyph->Width + x)] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
    return glyph;
}

} // namespace

const TGlyph& GetGlyph(HFONT font, uint8_t ch)
{
    TLoadedFont& loaded = Loaded(font);
    std::unique_ptr<TGlyph>& glyph = loaded.Glyphs[ch];
    if (!glyph)
        glyph = Rasterise(loaded.Face, ch);
    return *glyph;
}

TFontMetrics GetFontMetrics(HFONT font) { return Loaded(font).Metrics; }

std::string GetFontFile(HFONT font) { return Loaded(font).File; }

int32_t MeasureTextWidth(HFONT font, const std::string& text)
{
    int32_t width = 0;
    for (char c : text)
        width += GetGlyph(font, static_cast<uint8_t>(c)).Advance;
    return width;
}

} // namespace platform
