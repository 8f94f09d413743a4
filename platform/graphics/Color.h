// Colours: TColor is 32-bit $00BBGGRR (red in the lowest byte); a top byte of $80 names a
// system colour, resolved through the current system colour scheme by ColorToRGB. Surface
// pixels are $00RRGGBB; ColorToPixel and PixelToColor convert between the two.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

using TColor = uint32_t;

constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
constexpr uint8_t GetRValue(TColor c) { return static_cast<uint8_t>(c); }
constexpr uint8_t GetGValue(TColor c) { return static_cast<uint8_t>(c >> 8); }
constexpr uint8_t GetBValue(TColor c) { return static_cast<uint8_t>(c >> 16); }

// What GetPixels and GetNearestColor answer when there is no colour to give.
constexpr TColor CLR_INVALID = 0xFFFFFFFF;

// System colours: $80000000 + the index of the colour in the system colour scheme.
enum : uint8_t {
    COLOR_SCROLLBAR,
    COLOR_BACKGROUND,
    COLOR_ACTIVECAPTION,
    COLOR_INACTIVECAPTION,
    COLOR_MENU,
    COLOR_WINDOW,
    COLOR_WINDOWFRAME,
    COLOR_MENUTEXT,
    COLOR_WINDOWTEXT,
    COLOR_CAPTIONTEXT,
    COLOR_ACTIVEBORDER,
    COLOR_INACTIVEBORDER,
    COLOR_APPWORKSPACE,
    COLOR_HIGHLIGHT,
    COLOR_HIGHLIGHTTEXT,
    COLOR_BTNFACE,
    COLOR_BTNSHADOW,
    COLOR_GRAYTEXT,
    COLOR_BTNTEXT,
    COLOR_INACTIVECAPTIONTEXT,
    COLOR_BTNHIGHLIGHT,
    COLOR_3DDKSHADOW,
    COLOR_3DLIGHT,
    COLOR_INFOTEXT,
    COLOR_INFOBK,
    SystemColorCount
};

constexpr TColor SystemColorFlag = 0x80000000;
constexpr bool IsSystemColor(TColor c) { return (c & 0xFF000000) == SystemColorFlag; }

constexpr TColor clScrollBar = SystemColorFlag | COLOR_SCROLLBAR;
constexpr TColor clBackground = SystemColorFlag | COLOR_BACKGROUND;
constexpr TColor clActiveCaption = SystemColorFlag | COLOR_ACTIVECAPTION;
constexpr TColor clInactiveCaption = SystemColorFlag | COLOR_INACTIVECAPTION;
constexpr TColor clMenu = SystemColorFlag | COLOR_MENU;
constexpr TColor clWindow = SystemColorFlag | COLOR_WINDOW;
constexpr TColor clWindowFrame = SystemColorFlag | COLOR_WINDOWFRAME;
constexpr TColor clMenuText = SystemColorFlag | COLOR_MENUTEXT;
constexpr TColor clWindowText = SystemColorFlag | COLOR_WINDOWTEXT;
constexpr TColor clCaptionText = SystemColorFlag | COLOR_CAPTIONTEXT;
constexpr TColor clActiveBorder = SystemColorFlag | COLOR_ACTIVEBORDER;
constexpr TColor clInactiveBorder = SystemColorFlag | COLOR_INACTIVEBORDER;
constexpr TColor clAppWorkSpace = SystemColorFlag | COLOR_APPWORKSPACE;
constexpr TColor clHighlight = SystemColorFlag | COLOR_HIGHLIGHT;
constexpr TColor clHighlightText = SystemColorFlag | COLOR_HIGHLIGHTTEXT;
constexpr TColor clBtnFace = SystemColorFlag | COLOR_BTNFACE;
constexpr TColor clBtnShadow = SystemColorFlag | COLOR_BTNSHADOW;
constexpr TColor clGrayText = SystemColorFlag | COLOR_GRAYTEXT;
constexpr TColor clBtnText = SystemColorFlag | COLOR_BTNTEXT;
constexpr TColor clInactiveCaptionText = SystemColorFlag | COLOR_INACTIVECAPTIONTEXT;
constexpr TColor clBtnHighlight = SystemColorFlag | COLOR_BTNHIGHLIGHT;
constexpr TColor cl3DDkShadow = SystemColorFlag | COLOR_3DDKSHADOW;
constexpr TColor cl3DLight = SystemColorFlag | COLOR_3DLIGHT;
constexpr TColor clInfoText = SystemColorFlag | COLOR_INFOTEXT;
constexpr TColor clInfoBk = SystemColorFlag | COLOR_INFOBK;

// The plain named colours.
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clLtGray = clSilver;
constexpr TColor clDkGray = clGray;
// "No colour" and "the owner's default": markers, not colours; ColorToRGB leaves them as they are.
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The RGB value of every system colour, indexed by COLOR_*.
struct TSystemColorScheme {
    std::array<TColor, SystemColorCount> Colors{};
};

// The classic grey three-dimensional look: silver faces, grey shadows, white highlights,
// navy selection. This is the scheme in force until SetSystemColorScheme replaces it.
TSystemColorScheme ClassicColorScheme();
const TSystemColorScheme& GetSystemColorScheme();
// Replaces the scheme every later ColorToRGB resolves through (themes, tests of other looks).
void SetSystemColorScheme(const TSystemColorScheme& scheme);

// The RGB value of system colour `index`; 0 (black) for an index the scheme does not have.
TColor GetSysColor(int32_t index);
// A system colour becomes its current RGB value; every other value is returned unchanged.
TColor ColorToRGB(TColor c);

// TColor <-> surface pixel ($00RRGGBB). ColorToPixel resolves system colours first and keeps
// only the colour bytes, so markers such as clNone come out as some colour, never as garbage.
inline uint32_t ColorToPixel(TColor c)
{
    const TColor rgb = ColorToRGB(c);
    return (static_cast<uint32_t>(GetRValue(rgb)) << 16) | (static_cast<uint32_t>(GetGValue(rgb)) << 8) |
           GetBValue(rgb);
}
constexpr TColor PixelToColor(uint32_t pixel)
{
    return RGB(static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel));
}

} // namespace platform
