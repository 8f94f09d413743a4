// The drawing tools a canvas holds: the pen that outlines, the brush that fills and the font
// that writes. A font's Handle identifies its face and size, so text code can cache by it.
#pragma once

#include <platform/base/Persistent.h>
#include <platform/graphics/Color.h>

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

enum TPenStyle : uint8_t { psSolid, psClear };
enum TBrushStyle : uint8_t { bsSolid, bsClear };

// Outlines of rectangles and lines. Width is in pixels; a width below 1 draws as 1.
struct TPen {
    TColor Color = clBlack;
    int32_t Width = 1;
    TPenStyle Style = psSolid;
};

// Fills: rectangle interiors, FillRect, FrameRect and the background of opaque text.
// A clear brush fills nothing and makes text transparent.
struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };
// A set of TFontStyle values.
enum TFontStyle : uint8_t {
    fsBold = 1 << 0,
    fsItalic = 1 << 1,
    fsUnderline = 1 << 2,
    fsStrikeOut = 1 << 3,
};
using TFontStyles = uint8_t;

// Everything that selects glyphs: a font's attributes without its colour.
struct TFontDescriptor {
    std::string Name;
    int32_t Height = 0; // pixels; negative = character height, positive = cell height
    TFontPitch Pitch = fpDefault;
    TFontStyles Style = 0;
    friend auto operator<=>(const TFontDescriptor&, const TFontDescriptor&) = default;
};
// One descriptor per distinct set of attributes, alive for the whole process.
using HFONT = const TFontDescriptor*;

// A font described the Win32 way; CreateFontIndirectA turns it into a handle. Width,
// escapement, orientation, character set, precision and quality are accepted and ignored.
struct LOGFONTA {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0; // 700 and above is bold
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0; // low two bits: 0 default, 1 fixed, 2 variable pitch
    char lfFaceName[32] = {};
};
static_assert(sizeof(LOGFONTA) == 60);
constexpr int32_t FW_NORMAL = 400, FW_BOLD = 700;

// The handle of the font `font` describes (the same handle TFont gives for those attributes).
HFONT CreateFontIndirectA(const LOGFONTA& font);

// Logical pixels per inch: Size in points and Height in pixels convert at this resolution.
constexpr int32_t FontPixelsPerInch = 96;

// A font: face name, size (points at 96 dpi, or Height in pixels), pitch, style and colour.
// The default is "MS Sans Serif" 8 pt (Height -11) in clWindowText. Every setter that changes a
// value fires OnChange; Assign fires it once.
class TFont : public TPersistent {
public:
    // Publishes Name, Height, Pitch, Style and Color, each always stored (Size is Height in
    // points), so a stream holds the whole font.
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    TFont() = default;
    TFont(const TFont&) = delete; // a font is owned by its canvas or control; copy with Assign
    TFont& operator=(const TFont&) = delete;

    // Copies every attribute (OnChange stays as it was) and fires OnChange.
    void Assign(const TFont& source);
    // A TFont source as above; other classes raise EConvertError.
    void Assign(const TPersistent& Source) override;

    const std::string& GetName() const { return Desc.Name; }
    void SetName(const std::string& name);
    // Points, rounded: -Height * 72 / 96 (a positive Height gives a negative Size).
    int32_t GetSize() const;
    void SetSize(int32_t points); // sets Height to -(points * 96 / 72), rounded
    int32_t GetHeight() const { return Desc.Height; }
    void SetHeight(int32_t pixels);
    TFontPitch GetPitch() const { return Desc.Pitch; }
    void SetPitch(TFontPitch pitch);
    TFontStyles GetStyle() const { return Desc.Style; }
    void SetStyle(TFontStyles style);
    TColor GetColor() const { return Color; }
    void SetColor(TColor color);

    // The same handle for two fonts exactly when every attribute but the colour is equal.
    HFONT GetHandle() const;
    // Takes every attribute of `font` but the colour (a null handle changes nothing).
    void SetHandle(HFONT font);
    const TFontDescriptor& GetDescriptor() const { return Desc; }

    std::function<void(TFont& sender)> OnChange;

private:
    void Changed();
    // Sets one attribute, firing OnChange only when its value really changes.
    template <class T>
    void Update(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        Changed();
    }

    TFontDescriptor Desc{"MS Sans Serif", -11, fpDefault, 0};
    TColor Color = clWindowText;
};

// The classic MulDiv: a * b / c computed in 64 bits and rounded half away from zero;
// -1 when c is 0.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

} // namespace platform
