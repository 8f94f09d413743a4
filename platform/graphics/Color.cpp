/*
 * Holds one process-wide table of system colours and resolves symbolic TColor values through it. A
 * lookup goes from ColorToRGB to GetSysColor to the shared scheme, which starts out as
 * ClassicColorScheme. Nothing is cached here, so replacing the scheme changes the answer of the
 * next lookup.
 */
#include <platform/graphics/Color.h>

namespace platform {

namespace {

// The scheme ColorToRGB resolves through; the one piece of process-wide state of the colour
// unit, as the desktop's colour settings are for a native application.
TSystemColorScheme& CurrentScheme()
{
    // Built on the first call, so code running during static initialisation already finds a filled
    // scheme.
    static TSystemColorScheme scheme = ClassicColorScheme();
    return scheme;
}

} // namespace

TSystemColorScheme ClassicColorScheme()
{
    TSystemColorScheme s;
    auto& c = s.Colors;
    c[COLOR_SCROLLBAR] = RGB(0xC0, 0xC0, 0xC0);
    c[COLOR_BACKGROUND] = RGB(0x00, 0x80, 0x80);
    c[COLOR_ACTIVECAPTION] = RGB(0x00, 0x00, 0x80);
    c[COLOR_INACTIVECAPTION] = RGB(0x80, 0x80, 0x80);
    c[COLOR_MENU] = RGB(0xC0, 0xC0, 0xC0);
    c[COLOR_WINDOW] = RGB(0xFF, 0xFF, 0xFF);
    c[COLOR_WINDOWFRAME] = RGB(0x00, 0x00, 0x00);
    c[COLOR_MENUTEXT] = RGB(0x00, 0x00, 0x00);
    c[COLOR_WINDOWTEXT] = RGB(0x00, 0x00, 0x00);
    c[COLOR_CAPTIONTEXT] = RGB(0xFF, 0xFF, 0xFF);
    c[COLOR_ACTIVEBORDER] = RGB(0xC0, 0xC0, 0xC0);
    c[COLOR_INACTIVEBORDER] = RGB(0xC0, 0xC0, 0xC0);
    c[COLOR_APPWORKSPACE] = RGB(0x80, 0x80, 0x80);
    c[COLOR_HIGHLIGHT] = RGB(0x00, 0x00, 0x80);
    c[COLOR_HIGHLIGHTTEXT] = RGB(0xFF, 0xFF, 0xFF);
    c[COLOR_BTNFACE] = RGB(0xC0, 0xC0, 0xC0);
    c[COLOR_BTNSHADOW] = RGB(0x80, 0x80, 0x80);
    c[COLOR_GRAYTEXT] = RGB(0x80, 0x80, 0x80);
    c[COLOR_BTNTEXT] = RGB(0x00, 0x00, 0x00);
    c[COLOR_INACTIVECAPTIONTEXT] = RGB(0xC0, 0xC0, 0xC0);
    c[COLOR_BTNHIGHLIGHT] = RGB(0xFF, 0xFF, 0xFF);
    c[COLOR_3DDKSHADOW] = RGB(0x00, 0x00, 0x00);
    c[COLOR_3DLIGHT] = RGB(0xDF, 0xDF, 0xDF);
    c[COLOR_INFOTEXT] = RGB(0x00, 0x00, 0x00);
    c[COLOR_INFOBK] = RGB(0xFF, 0xFF, 0xE1);
    return s;
}

const TSystemColorScheme& GetSystemColorScheme() { return CurrentScheme(); }

void SetSystemColorScheme(const TSystemColorScheme& scheme) { CurrentScheme() = scheme; }

TColor GetSysColor(int32_t index)
{
    // The index may come from the low byte of any system TColor, up to 255, so it is checked
    // before it reaches the array.
    if (index < 0 || index >= SystemColorCount)
        return 0;
    return CurrentScheme().Colors[static_cast<size_t>(index)];
}

// clBtnFace is $8000000F: index 15, $C0C0C0 in the classic scheme. clNone has top byte $1F and
// passes through.
TColor ColorToRGB(TColor c) { return IsSystemColor(c) ? GetSysColor(static_cast<int32_t>(c & 0xFF)) : c; }

} // namespace platform
