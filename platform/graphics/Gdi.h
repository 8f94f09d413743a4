// Win32-style drawing calls on a device context (HDC, a canvas's Handle): memory contexts and
// 32-bit device-independent bitmap sections, one-to-one blits, nearest colours, 3-D edges,
// frame-control glyphs and formatted text. Flag values are the classic ones.
#pragma once

#include <platform/base/Types.h>
#include <platform/graphics/Canvas.h>
#include <platform/graphics/Color.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Objects DeleteObject frees.
struct TGdiObject {
    virtual ~TGdiObject() = default;
};
using HGDIOBJ = TGdiObject*;

// A device-independent bitmap section: the pixel memory its creator receives, 32 bits per
// pixel, rows without gaps, bottom-up when the header height was positive.
struct TDIBSection : TGdiObject {
    int32_t Width = 0;
    int32_t Height = 0;
    bool BottomUp = true;
    std::vector<uint32_t> Pixels;
};
using HBITMAP = TDIBSection*;

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t DIB_RGB_COLORS = 0;

struct BITMAPINFOHEADER {
    uint32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0; // positive: bottom-up rows; negative: top-down
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    uint8_t rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

// A memory device context with nothing to draw on; `reference` is ignored (0 = the screen).
// Free it with DeleteDC, which is only for contexts made here (a canvas's own Handle is freed
// with its canvas).
HDC CreateCompatibleDC(HDC reference);
bool DeleteDC(HDC dc);
bool DeleteObject(HGDIOBJ object);

// A section for `info`: only 32 bits per pixel, one plane and BI_RGB are supported, and width
// and height must not be 0 (a zero or negative width fails). Pixels start at 0. On success
// `bits` receives the pixel memory, valid until DeleteObject; on failure the result is null,
// and so is `bits`. `section` and `offset` (file mappings) must be null and 0.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, uint32_t usage, void** bits, void* section, uint32_t offset);

// Drawing here is immediate, so there is never anything pending: always succeeds.
bool GdiFlush();

constexpr uint32_t SRCCOPY = 0x00CC0020;
constexpr uint32_t BLACKNESS = 0x00000042;
constexpr uint32_t WHITENESS = 0x00FF0062;
constexpr uint32_t PATCOPY = 0x00F00021;

// Copies the source rectangle of a 32-bit DIB to the destination, one to one with SRCCOPY.
// ySrc counts from the bottom row of a bottom-up DIB, so (0, H - h) is its top h rows.
// Returns the number of rows copied; 0 when the sizes differ, the DIB is not 32-bit, or the
// raster operation is not SRCCOPY (nothing is drawn then).
int32_t StretchDIBits(HDC dc, int32_t xDest, int32_t yDest, int32_t destWidth, int32_t destHeight, int32_t xSrc,
                      int32_t ySrc, int32_t srcWidth, int32_t srcHeight, const void* bits, const BITMAPINFO* info,
                      uint32_t usage, uint32_t rop);

// Fills with black (BLACKNESS), white (WHITENESS) or the brush (PATCOPY); false for others.
bool PatBlt(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop);

// The colour the device shows for `color` at its ColorDepth: itself at 24 and 32 bits, the
// nearest 5-6-5 / 5-5-5 value at 16 / 15 bits, the nearest colour of a 6x6x6 cube at 8, of the
// sixteen VGA colours at 4, black or white at 1. CLR_INVALID for a null context.
TColor GetNearestColor(HDC dc, TColor color);

constexpr int32_t TRANSPARENT = 1;
constexpr int32_t OPAQUE = 2;
// Sets the text background mode of ExtTextOut and DrawText; returns the previous mode, 0 on
// failure (null context or unknown mode).
int32_t SetBkMode(HDC dc, int32_t mode);

constexpr int32_t NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3, REGION_ERROR = 0;
// Removes the rectangle from the clipping region; answers what remains.
int32_t ExcludeClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);

// Edges: an outer and an inner one-pixel border, each raised or sunken.
constexpr uint32_t BDR_RAISEDOUTER = 0x1, BDR_SUNKENOUTER = 0x2, BDR_RAISEDINNER = 0x4, BDR_SUNKENINNER = 0x8;
constexpr uint32_t EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr uint32_t EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr uint32_t EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr uint32_t EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr uint32_t BF_LEFT = 0x1, BF_TOP = 0x2, BF_RIGHT = 0x4, BF_BOTTOM = 0x8;
constexpr uint32_t BF_TOPLEFT = BF_TOP | BF_LEFT, BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
constexpr uint32_t BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr uint32_t BF_MIDDLE = 0x800, BF_ADJUST = 0x2000, BF_FLAT = 0x4000, BF_MONO = 0x8000;
// Draws the borders of `edge` on the sides in `flags`: raised borders are light at the top and
// left and dark at the bottom and right (which own the corners they share), sunken ones the
// other way round; BF_FLAT draws them in the shadow colour (outer) and the face (inner),
// BF_MONO in the window frame colour (outer) and the window colour (inner). BF_MIDDLE fills the
// inside with the button face; BF_ADJUST leaves `r` as that inside.
bool DrawEdge(HDC dc, TRect& r, uint32_t edge, uint32_t flags);

// The dotted frame that marks the focus: every other pixel just inside `r`, starting at its
// top-left corner, inverted. Drawing it twice in the same place takes it away again.
bool DrawFocusRect(HDC dc, const TRect& r);

constexpr uint32_t DFC_SCROLL = 3;
constexpr uint32_t DFCS_SCROLLCOMBOBOX = 0x5;
constexpr uint32_t DFCS_INACTIVE = 0x100, DFCS_PUSHED = 0x200, DFCS_FLAT = 0x4000;
// The drop-down button of a combo box (DFC_SCROLL + DFCS_SCROLLCOMBOBOX): a raised button with
// a downward arrow; pushed it is flat and the arrow moves one pixel down and right; inactive
// the arrow is grey. False for any other control.
bool DrawFrameControl(HDC dc, TRect& r, uint32_t type, uint32_t state);

constexpr uint32_t ETO_OPAQUE = 0x2, ETO_CLIPPED = 0x4;
// Text at (x, y) in the canvas font. ETO_OPAQUE first fills `r` with the brush colour;
// ETO_CLIPPED keeps the glyphs inside `r` (which may be null without these flags).
bool ExtTextOut(HDC dc, int32_t x, int32_t y, uint32_t options, const TRect* r, const std::string& text);

constexpr uint32_t DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8;
constexpr uint32_t DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_NOCLIP = 0x100;
constexpr uint32_t DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800;
// Formatted text in `r`: lines split at line breaks (unless DT_SINGLELINE) and, with
// DT_WORDBREAK, between words that would pass the right edge; aligned left, centred or right;
// tabs expanded to stops of eight average characters with DT_EXPANDTABS; "&x" marks an
// underlined x unless DT_NOPREFIX ("&&" is "&"). DT_VCENTER and DT_BOTTOM place a single line.
// Clipped to `r` unless DT_NOCLIP. DT_CALCRECT draws nothing and sets r's right and bottom to
// the text's extent. Returns the height of the text.
int32_t DrawText(HDC dc, const std::string& text, TRect& r, uint32_t format);

// The sizes and fonts of window frames, as SystemParametersInfoA(SPI_GETNONCLIENTMETRICS)
// reports them; cbSize must be 340.
struct NONCLIENTMETRICSA {
    uint32_t cbSize = 0;
    int32_t iBorderWidth = 0, iScrollWidth = 0, iScrollHeight = 0, iCaptionWidth = 0, iCaptionHeight = 0;
    LOGFONTA lfCaptionFont;
    int32_t iSmCaptionWidth = 0, iSmCaptionHeight = 0;
    LOGFONTA lfSmCaptionFont;
    int32_t iMenuWidth = 0, iMenuHeight = 0;
    LOGFONTA lfMenuFont, lfStatusFont, lfMessageFont;
};
static_assert(sizeof(NONCLIENTMETRICSA) == 340);

constexpr uint32_t SPI_GETNONCLIENTMETRICS = 0x29;
// Only SPI_GETNONCLIENTMETRICS is answered: `param` must point to a NONCLIENTMETRICSA whose
// cbSize and `size` are 340. The fonts are the classic "MS Sans Serif" 8 pt (bold captions).
// False for anything else, leaving `param` unchanged.
bool SystemParametersInfoA(uint32_t action, uint32_t size, void* param, uint32_t winIni);

} // namespace platform
